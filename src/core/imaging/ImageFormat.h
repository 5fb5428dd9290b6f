#pragma once
// Format codes of picture files and the limits every decoder enforces.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "env/ByteBuffer.h"

namespace pelio {

// Format codes as the project and the runtime description use them.
inline constexpr int kFormatUnknown = -1;
inline constexpr int kFormatBmp = 0;
inline constexpr int kFormatJpeg = 100;
inline constexpr int kFormatGif = 101;

// The client shows JPEG and GIF pictures only; the editor decodes BMP for its own bitmaps.
constexpr bool IsClientPictureFormat(int format) {
  return format == kFormatJpeg || format == kFormatGif;
}

// A picture wider or taller than this is refused from its header, before any pixel
// memory is taken, so that a hostile file cannot make us allocate gigabytes.
inline constexpr int kMaxPictureSide = 16384;

// Budget for all frames of one GIF: the sum over its frames of what each really costs,
// 4 * max(screen area, frame area) for its pixels plus kGifFrameOverheadBytes and its own
// colour table. Bounds both the memory of an animation and the work of decoding a file of
// many large, highly compressed frames.
inline constexpr std::uint64_t kMaxGifFrameBytes = 512ull * 1024 * 1024;
// What a frame takes besides its pixels: its buffer's bookkeeping and allocation, its
// delay, and the decoder library's record of it.
inline constexpr std::uint64_t kGifFrameOverheadBytes = 256;
// More frames than any animation shows; tiny frames cannot add up to millions.
inline constexpr std::size_t kMaxGifFrames = 16384;

// No picture within the limits above needs a bigger file; larger files are not read.
inline constexpr std::uint64_t kMaxPictureFileBytes = 1024ull * 1024 * 1024;

// Format code from the extension of path: the text from its last "." to the end, compared
// ignoring ASCII letter case (".bmp", ".jpg", ".jpeg", ".gif"); kFormatUnknown otherwise.
int FormatFromPath(std::string_view path);

// The whole file at path (UTF-8), read once; nothing when it cannot be opened or read, is
// empty, or is larger than kMaxPictureFileBytes. The buffer is not zeroed before the read.
std::optional<ByteBuffer> ReadPictureFile(const std::string& path);

}  // namespace pelio
