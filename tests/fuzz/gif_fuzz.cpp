// GIF bytes of any kind must load or fail cleanly, as a still picture and as an animation
// stepped through all its frames.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"
#include "imaging/ImageFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  pelio::CGdipImage image;
  const bool still = image.LoadFromMemory(pelio::kFormatGif, bytes);
  auto animation = pelio::CGifAnimation::CreateFromMemory(pelio::kFormatGif, bytes);
  if (still != (animation != nullptr)) __builtin_trap();  // both decoders take the same files
  if (animation) {
    if (static_cast<int>(animation->GetFrameCount()) != image.GetFrameCount()) __builtin_trap();
    const std::size_t frameBytes =
        static_cast<std::size_t>(animation->GetWidth()) * animation->GetHeight() * 4;
    for (unsigned tick = 0; tick < 2 * animation->GetFrameCount() && tick < 64; ++tick) {
      animation->Step();
      const std::uint8_t* p = animation->GetSelectedPixels();
      volatile std::uint8_t sink = static_cast<std::uint8_t>(p[0] ^ p[frameBytes - 1]);
      (void)sink;
    }
  }
  return 0;
}
