#pragma once
// The property pages of the current selection.
#include <QFrame>

namespace pelio {

class CPropertyView : public QFrame {
  Q_OBJECT
 public:
  explicit CPropertyView(QWidget* parent = nullptr);
};

}  // namespace pelio
