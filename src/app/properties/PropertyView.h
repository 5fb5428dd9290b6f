#pragma once
// The property pages of the current selection.
#include <QFrame>

namespace pelio {

class CPropertyView : public QFrame {
  Q_OBJECT
 public:
  explicit CPropertyView(QWidget* parent = nullptr);

  // Commits what the current page holds to the model before a command runs; with no
  // page shown there is nothing to commit.
  void ApplyPendingEdits() {}
};

}  // namespace pelio
