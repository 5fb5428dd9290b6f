#pragma once
// The pictures of the timeline's two buttons, at the density of the screen they are shown
// on; magenta marks what the buttons leave out.
#include <QPixmap>

#include "timeline/TimelineCommands.h"

namespace pelio {

QPixmap TimelinePicture(ButtonPicture picture, qreal devicePixelRatio);

}  // namespace pelio
