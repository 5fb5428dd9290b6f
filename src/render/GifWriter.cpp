/*
 * Streams an animated GIF into file_ through giflib, which hands its bytes to WriteToStream. Open
 * writes the header, AddFrame reduces one picture to indexed colours and writes it with its own
 * palette, and Close ends the file. ok_ carries a failure forward: once it is false, AddFrame
 * refuses further pictures and Close returns false. file_ has to stay open until giflib has closed
 * gif_, since closing still writes.
 */
#include "render/GifWriter.h"

#include <gif_lib.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "env/Paths.h"

namespace pelio::render {

namespace {

struct IndexedFrame {
  std::vector<GifColorType> palette;
  std::vector<GifByteType> pixels;
};

// Exact colours when there are few enough; empty when there are more than 256.
bool ExactPalette(const QImage& rgb, IndexedFrame& out) {
  std::unordered_map<QRgb, GifByteType> index;
  out.pixels.resize(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
  size_t k = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = line[x] & 0xFFFFFFu;
      auto it = index.find(c);
      if (it == index.end()) {
        // Tested before inserting: 256 colours fill the indices 0 to 255, and the next new one
        // gives up with out only partly filled.
        if (index.size() == 256) return false;
        // The size before insertion is the new colour's index, which matches its place in the
        // palette because both grow together.
        it = index.emplace(c, static_cast<GifByteType>(index.size())).first;
        out.palette.push_back({static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                               static_cast<GifByteType>(qBlue(c))});
      }
      out.pixels[k++] = it->second;
    }
  }
  return true;
}

bool Quantized(const QImage& rgb, IndexedFrame& out) {
  const size_t n = static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height());
  std::vector<GifByteType> r(n), g(n), b(n);
  size_t k = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x, ++k) {
      r[k] = static_cast<GifByteType>(qRed(line[x]));
      g[k] = static_cast<GifByteType>(qGreen(line[x]));
      b[k] = static_cast<GifByteType>(qBlue(line[x]));
    }
  }
  int size = 256;
  // The table keeps 256 entries whatever size the quantizer reports, so PadPalette leaves it
  // unchanged.
  out.palette.assign(256, GifColorType{0, 0, 0});
  out.pixels.assign(n, 0);
  if (GifQuantizeBuffer(static_cast<unsigned>(rgb.width()), static_cast<unsigned>(rgb.height()), &size,
                        r.data(), g.data(), b.data(), out.pixels.data(), out.palette.data()) != GIF_OK)
    return false;
  return true;
}

int WriteToStream(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::ofstream*>(gif->UserData);
  out->write(reinterpret_cast<const char*>(data), length);
  // giflib takes a count other than length as a write error, so a bad stream surfaces as GIF_ERROR
  // in the calls above it.
  return out->good() ? length : 0;
}

// giflib wants a power of two colours from 2 to 256.
void PadPalette(std::vector<GifColorType>& palette) {
  // 1 colour becomes 2 and 5 become 8, while 256 stay 256; no pixel refers to the added black
  // entries.
  size_t size = 2;
  while (size < palette.size()) size *= 2;
  palette.resize(size, GifColorType{0, 0, 0});
}

}  // namespace

// The body runs before the members are destroyed, so file_ is still there for the last bytes.
// Errors are lost here; only Close reports them.
CGifWriter::~CGifWriter() {
  if (gif_) {
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
}

bool CGifWriter::Open(const std::string& path, int width, int height, bool loop) {
  // GIF stores width and height in 16 bits. A writer that is already open is refused until Close.
  if (gif_ || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  file_.open(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  if (!file_) return false;
  int error = 0;
  gif_ = EGifOpen(&file_, WriteToStream, &error);
  if (!gif_) return false;
  width_ = width;
  height_ = height;
  // Selects GIF89a, which the loop and delay extensions need; it has to come before the screen
  // descriptor, which writes the signature.
  EGifSetGifVersion(gif_, true);
  ok_ = EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_OK;
  if (ok_ && loop) {
    // The application extension that viewers read as "repeat for ever".
    static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block 1 with a 16-bit loop count, low byte first, where 0 means no limit.
    static const GifByteType kRepeat[] = {1, 0, 0};
    ok_ = EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
          EGifPutExtensionBlock(gif_, sizeof kApp, kApp) == GIF_OK &&
          EGifPutExtensionBlock(gif_, sizeof kRepeat, kRepeat) == GIF_OK &&
          EGifPutExtensionTrailer(gif_) == GIF_OK;
  }
  return ok_;
}

bool CGifWriter::AddFrame(const QImage& frame, int delay) {
  if (!gif_ || !ok_) return false;
  // A picture of the wrong size fails the whole file, not just this frame.
  if (frame.width() != width_ || frame.height() != height_) return ok_ = false;
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
  IndexedFrame indexed;
  if (!ExactPalette(rgb, indexed)) {
    indexed = {};
    if (!Quantized(rgb, indexed)) return ok_ = false;
  }
  PadPalette(indexed.palette);
  GraphicsControlBlock gcb{};
  // Each frame covers the full screen, so nothing has to be cleared between frames.
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.DelayTime = delay;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  // Returns null unless the count is a power of two, hence the padding above. EGifPutImageDesc
  // takes its own copy, so the map is freed whether or not the writes succeeded.
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(indexed.palette.size()), indexed.palette.data());
  if (!map) return ok_ = false;
  ok_ = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) == GIF_OK &&
        EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map) == GIF_OK;
  GifFreeMapObject(map);
  for (int y = 0; ok_ && y < height_; ++y)
    ok_ = EGifPutLine(gif_, indexed.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                      width_) == GIF_OK;
  return ok_;
}

bool CGifWriter::Close() {
  if (!gif_) {
    file_.close();
    return false;
  }
  int error = 0;
  const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  // Keeps the destructor from closing the same handle again.
  gif_ = nullptr;
  file_.close();
  // Closing the stream flushes it, so a full disk may show only in fail() after close().
  return ok_ && closed && !file_.fail();
}

}  // namespace pelio::render
