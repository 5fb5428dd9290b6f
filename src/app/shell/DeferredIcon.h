#pragma once
// Icons whose pictures are decoded the first time one of them is drawn or measured, not
// when the icon is made: the window icon and the toolbar buttons cost nothing at start
// until something paints them. Each picture set is a plain QIcon built by a function on
// first use, so what the icon draws is exactly what that QIcon would draw.
#include <QIcon>
#include <functional>

namespace pelio {

struct DeferredPictures {
  // Builds the icon that answers for every mode but Disabled (and for Disabled too when
  // disabled is empty).
  std::function<QIcon()> normal;
  // Builds the icon that answers for the Disabled mode, when it has a picture of its own.
  std::function<QIcon()> disabled;
};

QIcon DeferredIcon(DeferredPictures pictures);

}  // namespace pelio
