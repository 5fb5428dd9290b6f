#pragma once
// The operation toolbar of the main frame.
#include <map>
#include <span>

#include "shell/ImageToolBar.h"

namespace pelio {

class COperationBar : public CImageToolBar {
  Q_OBJECT
 public:
  explicit COperationBar(QWidget* parent);
  // Its buttons, in order; 0 is a separator.
  static std::span<const int> Rows();
};

}  // namespace pelio
