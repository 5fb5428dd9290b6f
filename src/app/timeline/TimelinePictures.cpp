/*
 * Loads a button picture from the compiled-in resources, choosing between a plain and an "@2x"
 * file by the screen's pixel ratio.
 */
#include "timeline/TimelinePictures.h"

#include <QString>

// The pictures live in the editor's static library; their registration is pulled in by name.
static void InitTimelinePictures() {
  // Stays outside the namespace because the macro declares a function that must be found at global
  // scope.
  Q_INIT_RESOURCE(timeline_pictures);
}

namespace pelio {

namespace {

const char* BaseName(ButtonPicture picture) {
  switch (picture) {
    case ButtonPicture::KeyFrameAdd:
      return "keyframe_add";
    case ButtonPicture::KeyFrameGrey:
      return "keyframe_grey";
    case ButtonPicture::KeyFrameDelete:
      return "keyframe_delete";
    case ButtonPicture::TweenAdd:
      return "tween_add";
    case ButtonPicture::TweenGrey:
      return "tween_grey";
    case ButtonPicture::TweenDelete:
      return "tween_delete";
  }
  return "keyframe_grey";
}

}  // namespace

QPixmap TimelinePicture(ButtonPicture picture, qreal devicePixelRatio) {
  // The static's initialiser runs once, on the first call, before any resource path is looked up.
  static const bool registered = (InitTimelinePictures(), true);
  (void)registered;
  const bool dense = devicePixelRatio > 1.0;
  QPixmap pixmap(QStringLiteral(":/timeline/%1%2.png")
                     .arg(QLatin1String(BaseName(picture)), dense ? QStringLiteral("@2x") : QString()));
  // A ratio of 1.25 also takes the "@2x" file; marking it 2.0, not 1.25, makes 48 pixels span 24
  // logical ones.
  if (dense) pixmap.setDevicePixelRatio(2.0);
  return pixmap;
}

}  // namespace pelio
