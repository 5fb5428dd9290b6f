#pragma once
// Decoded pixels of the core as QImages: the one conversion that every view drawing
// pictures goes through. The result owns its pixels (a deep copy), so it outlives the
// picture it came from and can be cached.
#include <QImage>

namespace pelio {

class CGdipImage;
class CGifAnimation;

// The still picture (first frame); a null QImage when the picture is not valid.
QImage PictureToQImage(const CGdipImage& picture);
// The frame an animation currently shows.
QImage AnimationFrameToQImage(const CGifAnimation& animation);

}  // namespace pelio
