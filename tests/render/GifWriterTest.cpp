// Animated GIFs written frame by frame, read back by the core's own GIF decoder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "imaging/Decoders.h"
#include "imaging/ImageFormat.h"
#include "render/GifWriter.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

// Writes pictures with CGifWriter to a temporary folder, then decodes the file and compares pixels
// and delays with what went in. A written file follows the order Open, AddFrame for each picture,
// Close, and is read only after Close has succeeded. This helper finds a pixel in a decoded frame,
// stored row by row at four bytes a pixel: in a picture 6 wide, (5, 3) starts at byte (3 * 6 + 5)
// * 4 = 92. It checks no bounds, so callers must pass a frame and position that exist.
const std::uint8_t* Pixel(const DecodedPicture& p, int frame, int x, int y) {
  return p.frames[static_cast<size_t>(frame)].data() + (static_cast<size_t>(y) * p.width + x) * 4;
}

TEST(GifWriter, FramesComeBackWithTheirDelaysAndExactColours) {
  test::TempDir dir;
  const std::string path = dir.File("a.gif");
  render::CGifWriter gif;
  ASSERT_TRUE(gif.Open(path, 6, 4, true));
  QImage first(6, 4, QImage::Format_RGB32);
  first.fill(qRgb(10, 20, 30));
  // One odd pixel in the last column of the last row shows up any slip in row or column order.
  first.setPixel(5, 3, qRgb(250, 128, 1));
  QImage second(6, 4, QImage::Format_RGB32);
  second.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(gif.AddFrame(first, 7));
  ASSERT_TRUE(gif.AddFrame(second, 120));
  EXPECT_FALSE(gif.AddFrame(QImage(5, 4, QImage::Format_RGB32), 7));  // not the file's size
  EXPECT_FALSE(gif.Close());  // the refused frame fails the whole file

  // Opening the same object on the same path again also checks that the earlier failure does not
  // stick to the writer.
  ASSERT_TRUE(gif.Open(path, 6, 4, false));
  ASSERT_TRUE(gif.AddFrame(first, 7));
  ASSERT_TRUE(gif.AddFrame(second, 120));
  ASSERT_TRUE(gif.Close());
  auto bytes = ReadPictureFile(path);
  ASSERT_TRUE(bytes);
  auto decoded = DecodeGif(*bytes, GifFrames::kAll);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->FrameCount(), 2);
  EXPECT_EQ(decoded->delays, (std::vector<int>{7, 120}));
  const std::uint8_t* p = Pixel(*decoded, 0, 0, 0);
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{10, 20, 30, 255}));
  p = Pixel(*decoded, 0, 5, 3);
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{250, 128, 1}));
  p = Pixel(*decoded, 1, 5, 3);
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{1, 2, 3}));
}

// More than 256 colours go through the quantizer: close, not exact.
TEST(GifWriter, ManyColoursAreQuantized) {
  test::TempDir dir;
  const std::string path = dir.File("g.gif");
  QImage ramp(64, 64, QImage::Format_RGB32);
  // Steps of 4 give 64 * 64 = 4096 different colours, far above the 256 a GIF palette holds.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ramp.setPixel(x, y, qRgb(x * 4, y * 4, 128));
  render::CGifWriter gif;
  ASSERT_TRUE(gif.Open(path, 64, 64, false));
  ASSERT_TRUE(gif.AddFrame(ramp, 10));
  ASSERT_TRUE(gif.Close());
  auto bytes = ReadPictureFile(path);
  ASSERT_TRUE(bytes);
  auto decoded = DecodeGif(*bytes, GifFrames::kAll);
  ASSERT_TRUE(decoded);
  // Steps of 9 run from 0 to 63, so the edges are sampled too. The limit of 48 is for the three
  // channel errors added together.
  for (int y = 0; y < 64; y += 9)
    for (int x = 0; x < 64; x += 9) {
      const std::uint8_t* p = Pixel(*decoded, 0, x, y);
      EXPECT_LE(std::abs(p[0] - x * 4) + std::abs(p[1] - y * 4) + std::abs(p[2] - 128), 48) << x << "," << y;
    }
}

TEST(GifWriter, UnwritablePlaceFails) {
  test::TempDir dir;
  render::CGifWriter gif;
  // Nothing creates the folders in this path, so Open must fail, and Close after it must report
  // failure too.
  EXPECT_FALSE(gif.Open(dir.File("no/such/folder/a.gif"), 2, 2, false));
  EXPECT_FALSE(gif.Close());
  EXPECT_FALSE(gif.Open(dir.File("a.gif"), 0, 2, false));
}

}  // namespace
}  // namespace pelio
