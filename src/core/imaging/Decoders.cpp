/*
 * Routes a whole file in memory to the decoder its format code names; of the three, just the GIF
 * decoder is told which frames to keep.
 */
#include "imaging/Decoders.h"

#include "imaging/ImageFormat.h"

namespace pelio {

std::optional<DecodedPicture> DecodePicture(int format, std::span<const std::uint8_t> bytes,
                                            GifFrames frames) {
  switch (format) {
    case kFormatBmp:
      return DecodeBmp(bytes);
    case kFormatJpeg:
      return DecodeJpeg(bytes);
    case kFormatGif:
      return DecodeGif(bytes, frames);
    default:
      return std::nullopt;
  }
}

}  // namespace pelio
