/*
 * Converts RGBA bytes to premultiplied ARGB; the first QImage only borrows them, and the
 * conversion makes the owned copy.
 */
#include "render/FrameImage.h"

namespace pelio::render {

QImage DecodedFrameToQImage(const std::uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  const QImage view(pixels, width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGBA8888);
  return view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace pelio::render
