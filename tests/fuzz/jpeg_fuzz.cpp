// JPEG bytes of any kind must load or fail cleanly, within the size limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/GdipImage.h"
#include "imaging/ImageFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pelio::CGdipImage image;
  if (image.LoadFromMemory(pelio::kFormatJpeg, std::span(data, size))) {
    // Touch the corners so that a buffer shorter than the size claims shows.
    const std::uint8_t* p = image.GetPixels();
    const std::size_t bytes =
        static_cast<std::size_t>(image.GetDecodedWidth()) * image.GetDecodedHeight() * 4;
    volatile std::uint8_t sink = static_cast<std::uint8_t>(p[0] ^ p[bytes - 1]);
    (void)sink;
  }
  return 0;
}
