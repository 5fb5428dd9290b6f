#pragma once
// The docking bar that hosts the components tree.
#include "shell/SizingBar.h"

namespace pelio {

class CComponentsView;

class CComponentsBar : public CSizingBar {
  Q_OBJECT
 public:
  explicit CComponentsBar(QWidget* parent);
  CComponentsView* View() const;
};

}  // namespace pelio
