// A small reader of uncompressed Windows bitmaps: the program's own sound picture and the
// plain .bmp files a user may import.
#include <array>

#include "imaging/Decoders.h"
#include "imaging/ImageFormat.h"

namespace pelio {

namespace {

// Reads low byte first, whatever the machine's own order. There is no bounds check here, so
// callers must have tested the length.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // OS/2 1.x header, 16-bit sizes, 3-byte palette
constexpr std::uint32_t kInfoHeaderSize = 40;  // and its longer successors
constexpr std::uint32_t kBiRgb = 0;

}  // namespace

// Checks the headers, loads the palette if there is one, then writes one frame of four bytes per
// pixel, top row first. Every size is tested against the data before the bytes it covers are read.
std::optional<DecodedPicture> DecodeBmp(std::span<const std::uint8_t> b) {
  // These 26 bytes cover every field of the short header, whose last one ends at offset 25.
  if (b.size() < kFileHeaderSize + kCoreHeaderSize || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint64_t pixelsAt = U32(b, 10);
  const std::uint32_t headerSize = U32(b, 14);
  // Once this holds, the fields of a 40-byte header, read up to offset 49, lie within the data.
  if (headerSize > b.size() - kFileHeaderSize) return std::nullopt;

  // 64 bits wide, so that negating the lowest 32-bit height does not overflow.
  std::int64_t width = 0, height = 0;
  std::uint32_t planes = 0, bits = 0, compression = kBiRgb, coloursUsed = 0;
  std::size_t entrySize = 4;
  if (headerSize == kCoreHeaderSize) {
    // These sizes are unsigned, so such a picture is never top-down; its colour count stays 0,
    // which means a full palette.
    width = U16(b, 18);
    height = U16(b, 20);
    planes = U16(b, 22);
    bits = U16(b, 24);
    entrySize = 3;
  } else if (headerSize >= kInfoHeaderSize) {
    width = I32(b, 18);
    height = I32(b, 22);
    planes = U16(b, 26);
    bits = U16(b, 28);
    compression = U32(b, 30);
    coloursUsed = U32(b, 46);
  } else {
    return std::nullopt;
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
  if (planes != 1 || compression != kBiRgb) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

  // Palette entries are B, G, R (and one unused byte).
  std::array<std::array<std::uint8_t, 3>, 256> palette{};
  std::uint32_t paletteSize = 0;
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    // With 4 bits, a count of 5 gives 5 entries, while 0 or 300 gives 16.
    paletteSize = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
    const std::uint64_t at = kFileHeaderSize + headerSize;
    if (at + static_cast<std::uint64_t>(paletteSize) * entrySize > b.size()) return std::nullopt;
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
      const std::size_t e = static_cast<std::size_t>(at + i * entrySize);
      palette[i] = {b[e + 2], b[e + 1], b[e]};
    }
  }

  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits take 9 bytes and fill 12.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  // The first test keeps the subtraction in the second from wrapping.
  if (pixelsAt > b.size() || stride * static_cast<std::uint64_t>(height) > b.size() - pixelsAt)
    return std::nullopt;

  DecodedPicture out;
  out.width = out.nominalWidth = static_cast<int>(width);
  out.height = out.nominalHeight = static_cast<int>(height);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
  for (std::int64_t y = 0; y < height; ++y) {
    // Rows are stored bottom-up unless the height was negative: of 3 rows, output row 0 is file
    // row 2.
    const std::int64_t fileRow = topDown ? y : height - 1 - y;
    const std::uint8_t* src = b.data() + pixelsAt + stride * static_cast<std::uint64_t>(fileRow);
    std::uint8_t* dest = pixels.data() + static_cast<std::size_t>(y * width * 4);
    for (std::int64_t x = 0; x < width; ++x, dest += 4) {
      if (bits <= 8) {
        const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
        // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
        const unsigned index = (src[bit / 8] >> shift) & ((1u << bits) - 1);
        // An index past the palette shows black, as the platform draws it.
        if (index < paletteSize) {
          dest[0] = palette[index][0];
          dest[1] = palette[index][1];
          dest[2] = palette[index][2];
        }
      } else {
        // Steps 3 or 4 bytes per pixel; the fourth byte of a 32-bit pixel is ignored.
        const std::uint8_t* p = src + x * (bits / 8);
        dest[0] = p[2];
        dest[1] = p[1];
        dest[2] = p[0];
      }
      // Set for every pixel, so one whose index is past the palette is opaque black.
      dest[3] = 255;
    }
  }
  // A still picture: one frame, with one delay of 0 to match it.
  out.delays.assign(1, 0);
  out.frames.push_back(std::move(pixels));
  return out;
}

}  // namespace pelio
