#pragma once
// Decoders of the picture files the editor accepts. Each takes the whole file in memory
// and returns nothing for a file that is corrupt, truncated or beyond the limits of
// ImageFormat.h; none of them keeps state between calls.
#include <cstdint>
#include <optional>
#include <span>

#include "imaging/DecodedPicture.h"

namespace pelio {

enum class GifFrames {
  kFirst,  // keep the first composed frame only (every frame is still checked and counted)
  kAll,    // keep every composed frame
};

// Baseline and progressive JPEG (grey, YCbCr, RGB, CMYK). Damaged entropy data and a
// premature end of the file are failures, not grey filler.
std::optional<DecodedPicture> DecodeJpeg(std::span<const std::uint8_t> bytes);

// GIF87a and GIF89a. Frames are composed onto the logical screen with their transparency
// and disposal modes (background disposal clears to transparent). The screen grows when
// the first frame is larger than it; later frames are clipped to it.
std::optional<DecodedPicture> DecodeGif(std::span<const std::uint8_t> bytes, GifFrames frames);

// Uncompressed Windows bitmaps: 1, 4 and 8 bits with a palette, 24 and 32 bits (the
// fourth byte is ignored, as the platform's own drawing does), bottom-up or top-down.
std::optional<DecodedPicture> DecodeBmp(std::span<const std::uint8_t> bytes);

// The decoder of the format code; nothing for kFormatUnknown.
std::optional<DecodedPicture> DecodePicture(int format, std::span<const std::uint8_t> bytes,
                                            GifFrames frames = GifFrames::kFirst);

}  // namespace pelio
