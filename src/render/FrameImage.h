#pragma once
// Decoded pixels of the core as a QImage that owns them, in the format QPainter draws
// fastest.
#include <QImage>
#include <cstdint>

namespace pelio::render {

// pixels laid out as DecodedPicture says (RGBA, straight alpha, no row padding); a null
// QImage for no pixels or no size.
QImage DecodedFrameToQImage(const std::uint8_t* pixels, int width, int height);

}  // namespace pelio::render
