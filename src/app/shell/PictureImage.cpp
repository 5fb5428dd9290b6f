#include "shell/PictureImage.h"

#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"
#include "render/FrameImage.h"

namespace pelio {

namespace {

// The renderer's conversion, so the editor's views and the client's picture agree.
QImage CopyPixels(const std::uint8_t* pixels, int width, int height) {
  return render::DecodedFrameToQImage(pixels, width, height);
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
