// GIF through giflib's record-by-record interface rather than DGifSlurp, so that every
// frame's size is checked against our budget before its pixels are decoded.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "imaging/Decoders.h"
#include "imaging/ImageFormat.h"

namespace pelio {

namespace {

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= bytes.size(); }
};

int ReadBytes(GifFileType* gif, GifByteType* buf, int len) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  if (len <= 0) return 0;
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), r->bytes.size() - r->pos);
  std::memcpy(buf, r->bytes.data() + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Skips the compressed data of a frame without pixels.
bool SkipImageData(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block != nullptr)
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// Reads the graphic control extension's fields; a malformed one is ignored, as if absent.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock& gcb, bool& haveGcb) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock parsed;
    if (DGifExtensionToGCB(block[0], block + 1, &parsed) == GIF_OK) {
      gcb = parsed;
      haveGcb = true;
    }
  }
  while (block != nullptr)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA, transparent where nothing was painted
};

// The frame rectangle clipped to the canvas.
struct Clip {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

Clip ClipFrame(const GifImageDesc& d, const Canvas& c) {
  Clip r;
  r.left = std::min(d.Left, c.width);
  r.top = std::min(d.Top, c.height);
  r.right = static_cast<int>(std::min<long>(static_cast<long>(d.Left) + d.Width, c.width));
  r.bottom = static_cast<int>(std::min<long>(static_cast<long>(d.Top) + d.Height, c.height));
  return r;
}

std::vector<std::uint8_t> SaveRect(const Canvas& c, const Clip& r) {
  std::vector<std::uint8_t> saved;
  if (r.Empty()) return saved;
  const std::size_t rowBytes = static_cast<std::size_t>(r.right - r.left) * 4;
  saved.resize(rowBytes * static_cast<std::size_t>(r.bottom - r.top));
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(saved.data() + rowBytes * static_cast<std::size_t>(y - r.top),
                c.pixels.data() + (static_cast<std::size_t>(y) * c.width + r.left) * 4, rowBytes);
  return saved;
}

void RestoreRect(Canvas& c, const Clip& r, const std::vector<std::uint8_t>& saved) {
  if (r.Empty()) return;
  const std::size_t rowBytes = static_cast<std::size_t>(r.right - r.left) * 4;
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(c.pixels.data() + (static_cast<std::size_t>(y) * c.width + r.left) * 4,
                saved.data() + rowBytes * static_cast<std::size_t>(y - r.top), rowBytes);
}

void ClearRect(Canvas& c, const Clip& r) {
  if (r.Empty()) return;
  const std::size_t rowBytes = static_cast<std::size_t>(r.right - r.left) * 4;
  for (int y = r.top; y < r.bottom; ++y)
    std::memset(c.pixels.data() + (static_cast<std::size_t>(y) * c.width + r.left) * 4, 0, rowBytes);
}

// Paints one decoded row of a frame; the transparent index and indexes past the colour
// map leave the canvas as it is.
void PaintRow(Canvas& c, const GifImageDesc& d, int row, const GifPixelType* line, const ColorMapObject& map,
              int transparent) {
  const long y = static_cast<long>(d.Top) + row;
  if (y >= c.height) return;
  std::uint8_t* dest = c.pixels.data() + static_cast<std::size_t>(y) * c.width * 4;
  const int count = std::min(d.Width, c.width - std::min(d.Left, c.width));
  for (int x = 0; x < count; ++x) {
    const int index = line[x];
    if (index == transparent || index >= map.ColorCount) continue;
    const GifColorType& colour = map.Colors[index];
    std::uint8_t* p = dest + static_cast<std::size_t>(d.Left + x) * 4;
    p[0] = colour.Red;
    p[1] = colour.Green;
    p[2] = colour.Blue;
    p[3] = 255;
  }
}

// Decodes every row of the current frame, in the file's (possibly interlaced) order.
bool ReadFrame(GifFileType* gif, Canvas* canvas, const ColorMapObject& map, int transparent,
               std::vector<GifPixelType>& line) {
  const GifImageDesc& d = gif->Image;
  line.resize(static_cast<std::size_t>(d.Width));
  auto readRow = [&](int row) {
    if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return false;
    if (canvas != nullptr) PaintRow(*canvas, d, row, line.data(), map, transparent);
    return true;
  };
  if (d.Interlace) {
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int row = kStart[pass]; row < d.Height; row += kStep[pass])
        if (!readRow(row)) return false;
  } else {
    for (int row = 0; row < d.Height; ++row)
      if (!readRow(row)) return false;
  }
  return true;
}

}  // namespace

std::optional<DecodedPicture> DecodeGif(std::span<const std::uint8_t> bytes, GifFrames which) {
  MemoryReader reader{bytes, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadBytes, &error));
  if (!gif) return std::nullopt;
  if (gif->SWidth < 0 || gif->SHeight < 0 || gif->SWidth > kMaxPictureSide || gif->SHeight > kMaxPictureSide)
    return std::nullopt;

  DecodedPicture out;
  Canvas canvas;
  std::vector<GifPixelType> line;
  std::uint64_t budget = 0;
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  bool haveGcb = false;
  struct {
    int disposal = DISPOSAL_UNSPECIFIED;
    Clip clip;
    std::vector<std::uint8_t> saved;
  } previous;

  for (;;) {
    // A file that ends right after a complete frame cannot be told from one that lacks
    // only its trailer byte (some encoders omit it); its frames are whole, so it is taken.
    if (reader.AtEnd() && !out.delays.empty()) break;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return std::nullopt;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif.get(), gcb, haveGcb)) return std::nullopt;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return std::nullopt;

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;
    const GifImageDesc d = gif->Image;
    if (d.Left < 0 || d.Top < 0 || d.Width < 0 || d.Height < 0 || d.Width > kMaxPictureSide ||
        d.Height > kMaxPictureSide)
      return std::nullopt;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    if (map == nullptr) return std::nullopt;

    const bool first = out.delays.empty();
    if (first) {
      canvas.width = std::max(gif->SWidth, d.Width);
      canvas.height = std::max(gif->SHeight, d.Height);
      if (canvas.width == 0 || canvas.height == 0) return std::nullopt;
    }
    const std::uint64_t canvasArea = static_cast<std::uint64_t>(canvas.width) * canvas.height;
    const std::uint64_t frameArea = static_cast<std::uint64_t>(d.Width) * d.Height;
    const std::uint64_t ownMap =
        d.ColorMap != nullptr ? sizeof(ColorMapObject) + 3ull * static_cast<unsigned>(d.ColorMap->ColorCount)
                              : 0;
    budget += std::max(canvasArea, frameArea) * 4 + kGifFrameOverheadBytes + ownMap;
    if (budget > kMaxGifFrameBytes || out.delays.size() >= kMaxGifFrames) return std::nullopt;
    const bool compose = first || which == GifFrames::kAll;
    // Each frame starts from the one before it with that one's disposal applied; no canvas
    // is kept beside the frames, so the budget is the whole memory taken.
    if (first) {
      canvas.pixels.assign(canvasArea * 4, 0);
    } else if (compose) {
      canvas.pixels = out.frames.back();
      if (previous.disposal == DISPOSE_BACKGROUND) ClearRect(canvas, previous.clip);
      if (previous.disposal == DISPOSE_PREVIOUS) RestoreRect(canvas, previous.clip, previous.saved);
    }

    const int transparent = haveGcb ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
    const int disposal = haveGcb ? gcb.DisposalMode : DISPOSAL_UNSPECIFIED;
    const Clip clip = ClipFrame(d, canvas);
    std::vector<std::uint8_t> saved;
    if (compose && which == GifFrames::kAll && disposal == DISPOSE_PREVIOUS) saved = SaveRect(canvas, clip);

    if (frameArea == 0) {
      if (!SkipImageData(gif.get())) return std::nullopt;
    } else if (!ReadFrame(gif.get(), compose ? &canvas : nullptr, *map, transparent, line)) {
      return std::nullopt;
    }

    out.delays.push_back(haveGcb ? gcb.DelayTime : 0);
    if (compose) {
      // With only the first frame wanted, later frames are decoded just to check them.
      out.frames.push_back(std::move(canvas.pixels));
      previous = {disposal, clip, std::move(saved)};
    }
    // A control extension governs the one frame after it.
    haveGcb = false;
  }
  if (out.delays.empty()) return std::nullopt;

  out.width = canvas.width;
  out.height = canvas.height;
  out.nominalWidth = gif->SWidth;
  out.nominalHeight = gif->SHeight;
  return out;
}

}  // namespace pelio
