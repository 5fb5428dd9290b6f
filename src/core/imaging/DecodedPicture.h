#pragma once
// The pixels of one picture file after decoding.
#include <cstdint>
#include <vector>

namespace pelio {

// Every frame is a full picture of width x height pixels, 4 bytes each in the order R, G,
// B, A (Qt's QImage::Format_RGBA8888) with straight, not premultiplied, alpha; rows run
// top to bottom with no padding (width * 4 bytes a row). JPEG and BMP pixels are opaque;
// GIF pixels that no frame has painted, or that a frame left transparent, have alpha 0.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  // The size the file declares for the whole picture (a GIF's logical screen, the
  // header's size for JPEG and BMP). 0 when the file declares none; the decoded size then
  // stands in for it.
  int nominalWidth = 0;
  int nominalHeight = 0;
  // Delay of every frame of the file in hundredths of a second (0 without one); its
  // size is the file's frame count.
  std::vector<int> delays;
  // The composed frames kept: all of them, or only the first when just the still picture
  // was asked for.
  std::vector<std::vector<std::uint8_t>> frames;

  int FrameCount() const { return static_cast<int>(delays.size()); }
  bool HasNominalSize() const { return nominalWidth > 0 && nominalHeight > 0; }
};

}  // namespace pelio
