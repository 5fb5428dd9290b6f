#pragma once
// The elements library of the open project: its pictures and sounds.
#include <QFrame>

namespace pelio {

class CElementsView : public QFrame {
  Q_OBJECT
 public:
  explicit CElementsView(QWidget* parent = nullptr);
};

}  // namespace pelio
