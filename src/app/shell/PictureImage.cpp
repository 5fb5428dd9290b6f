#include "shell/PictureImage.h"

#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"

namespace pelio {

namespace {

// The core's layout is Format_RGBA8888 with straight alpha and no row padding. The
// premultiplied copy is what QPainter draws fastest.
QImage CopyPixels(const std::uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  const QImage view(pixels, width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGBA8888);
  return view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage PictureToQImage(const CGdipImage& picture) {
  return CopyPixels(picture.GetPixels(), picture.GetDecodedWidth(), picture.GetDecodedHeight());
}

QImage AnimationFrameToQImage(const CGifAnimation& animation) {
  if (animation.GetFrameCount() == 0) return {};
  return CopyPixels(animation.GetSelectedPixels(), animation.GetWidth(), animation.GetHeight());
}

}  // namespace pelio
