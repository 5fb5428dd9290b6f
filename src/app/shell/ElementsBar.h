#pragma once
// The docking bar that hosts the elements library view.
#include "shell/SizingBar.h"

namespace pelio {

class CElementsView;

class CElementsBar : public CSizingBar {
  Q_OBJECT
 public:
  explicit CElementsBar(QWidget* parent);
  CElementsView* View() const;
};

}  // namespace pelio
