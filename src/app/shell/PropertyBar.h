#pragma once
// The docking bar that hosts the property view.
#include "shell/SizingBar.h"

namespace pelio {

class CPropertyView;

class CPropertyBar : public CSizingBar {
  Q_OBJECT
 public:
  // The width the bar docks at until the user sizes it; every page fits it in either
  // language with the desktop's usual font.
  static constexpr int kDefaultWidth = 290;

  explicit CPropertyBar(QWidget* parent);
  CPropertyView* View() const;
};

}  // namespace pelio
