#pragma once
// The docking bar that hosts the property view.
#include "shell/SizingBar.h"

namespace pelio {

class CPropertyView;

class CPropertyBar : public CSizingBar {
  Q_OBJECT
 public:
  explicit CPropertyBar(QWidget* parent);
  CPropertyView* View() const;
};

}  // namespace pelio
