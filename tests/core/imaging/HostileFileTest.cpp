// Damaged and oversized files must fail to load, cleanly and without taking the memory
// their headers ask for.
#include <gtest/gtest.h>

#include "PixelHelpers.h"
#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"
#include "imaging/ImageFormat.h"
#include "support/MediaFixtures.h"

namespace pelio {
namespace {

using test::GifRecipe;
using test::SolidGifFrame;

const std::vector<test::Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}};

bool Loads(int format, const std::string& bytes) {
  CGdipImage image;
  const bool still = image.LoadFromMemory(format, test::AsBytes(bytes));
  const bool animated = CGifAnimation::CreateFromMemory(format, test::AsBytes(bytes)) != nullptr;
  EXPECT_EQ(still, animated) << "the still picture and the animation disagree";
  EXPECT_EQ(image.IsValid(), still);
  return still;
}

void Put16Le(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void Put32Le(std::string& s, std::size_t at, std::uint32_t v) {
  Put16Le(s, at, v & 0xFFFF);
  Put16Le(s, at + 2, v >> 16);
}

// The size fields of a JPEG's frame header (SOF0), stored big-endian.
std::string WithJpegSize(std::string jpeg, unsigned width, unsigned height) {
  const auto sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

std::string SmallGif() {
  GifRecipe layout{.width = 6, .height = 5, .palette = kPalette};
  layout.frames = {SolidGifFrame(0, 0, 6, 5, 0, 10), SolidGifFrame(1, 1, 3, 3, 1, 10, test::kGifBackground)};
  return test::MakeGif(layout);
}

TEST(HostileFileTest, EveryTruncationFails) {
  const std::string jpeg = test::MakeJpeg(17, 9, {90, 120, 200});
  ASSERT_TRUE(Loads(kFormatJpeg, jpeg));
  for (std::size_t n = 0; n < jpeg.size(); ++n)
    EXPECT_FALSE(Loads(kFormatJpeg, jpeg.substr(0, n))) << n << " bytes";

  // A GIF cut inside a frame fails; one cut between frames cannot be told from one that
  // lacks only its trailer byte, and keeps the frames it has.
  const std::string gif = SmallGif();
  ASSERT_TRUE(Loads(kFormatGif, gif));
  const std::size_t firstDesc = gif.find(',');
  const std::size_t secondFrame = gif.find("\x21\xF9", firstDesc);
  const std::size_t secondDesc = gif.find(',', secondFrame);
  ASSERT_NE(secondDesc, std::string::npos);
  for (std::size_t n = 0; n < gif.size(); ++n) {
    const bool loads = Loads(kFormatGif, gif.substr(0, n));
    // Up to the first frame's first data byte, and inside the second frame's start.
    if (n <= firstDesc + 12 || (n > secondDesc && n <= secondDesc + 12)) {
      EXPECT_FALSE(loads) << n << " bytes";
    }
    CGdipImage image;
    if (image.LoadFromMemory(kFormatGif, test::AsBytes(gif.substr(0, n)))) {
      EXPECT_EQ(image.GetFrameCount(), n + 1 == gif.size() ? 2 : 1) << n << " bytes";
    }
  }
  CGdipImage cut;
  ASSERT_TRUE(cut.LoadFromMemory(kFormatGif, test::AsBytes(gif.substr(0, secondFrame))));
  EXPECT_EQ(cut.GetFrameCount(), 1);

  const std::string bmp = test::MakeBmp(5, 3, test::Rgb{1, 2, 3}, 24);
  ASSERT_TRUE(Loads(kFormatBmp, bmp));
  for (std::size_t n = 0; n < bmp.size(); ++n)
    EXPECT_FALSE(Loads(kFormatBmp, bmp.substr(0, n))) << n << " bytes";
}

TEST(HostileFileTest, CorruptFilesFail) {
  const std::string jpeg = test::MakeJpeg(16, 16, {200, 10, 10});
  const std::string gif = SmallGif();
  const std::string bmp = test::MakeBmp(4, 4, test::Rgb{1, 2, 3}, 8);

  std::string jpegBadMagic = jpeg;
  jpegBadMagic[1] = 'X';
  // Scan data replaced by a restart marker where none is due.
  std::string jpegBadScan = jpeg;
  const auto sos = jpegBadScan.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  const std::size_t data = sos + 2 +
                           ((static_cast<unsigned char>(jpegBadScan[sos + 2]) << 8) |
                            static_cast<unsigned char>(jpegBadScan[sos + 3]));
  jpegBadScan.replace(data, 2, "\xFF\xD3");
  std::string gifBadRecord = gif;
  gifBadRecord[13 + 2 * 3] = 'Z';  // the first record after the global palette
  std::string gifBadCodeSize = gif;
  const auto desc = gifBadCodeSize.find(',');
  ASSERT_NE(desc, std::string::npos);
  gifBadCodeSize[desc + 10] = 13;  // LZW minimum code size beyond 12 bits
  std::string bmpRle = bmp;
  Put32Le(bmpRle, 30, 1);
  std::string bmpTooManyBits = bmp;
  Put16Le(bmpTooManyBits, 28, 64);
  std::string bmpOffsetPastEnd = bmp;
  Put32Le(bmpOffsetPastEnd, 10, 0xFFFFFFF0u);

  const struct {
    const char* what;
    int format;
    std::string bytes;
  } cases[] = {
      {"JPEG without its magic", kFormatJpeg, jpegBadMagic},
      {"JPEG with a stray marker in its scan", kFormatJpeg, jpegBadScan},
      {"text as JPEG", kFormatJpeg, "hello, world"},
      {"GIF with an unknown record", kFormatGif, gifBadRecord},
      {"GIF with a bad code size", kFormatGif, gifBadCodeSize},
      {"GIF without any frame", kFormatGif, gif.substr(0, 13 + 6) + ";"},
      {"text as GIF", kFormatGif, "GIF89a, or so it says"},
      {"compressed BMP", kFormatBmp, bmpRle},
      {"BMP of 64 bits", kFormatBmp, bmpTooManyBits},
      {"BMP with its pixels past the end", kFormatBmp, bmpOffsetPastEnd},
      {"unknown format", kFormatUnknown, jpeg},
  };
  for (const auto& c : cases) EXPECT_FALSE(Loads(c.format, c.bytes)) << c.what;
}

TEST(HostileFileTest, HeadersClaimingHugePicturesFailBeforeAllocating) {
  // A GIF header stores 16-bit sizes, a JPEG one 16-bit sizes up to 65500: those are as
  // large as the formats go. A BMP header can claim 100000 x 100000.
  std::string bmp = test::MakeBmp(2, 2, test::Rgb{1, 2, 3}, 24);
  Put32Le(bmp, 18, 100000);
  Put32Le(bmp, 22, 100000);
  std::string bmpWide = test::MakeBmp(2, 2, test::Rgb{1, 2, 3}, 24);
  Put32Le(bmpWide, 18, 16385);
  Put32Le(bmpWide, 22, 1);
  GifRecipe hugeScreen{
      .width = 65535, .height = 65535, .palette = kPalette, .frames = {SolidGifFrame(0, 0, 1, 1, 0)}};
  GifRecipe hugeFrame{.width = 10,
                    .height = 10,
                    .palette = kPalette,
                    .frames = {SolidGifFrame(0, 0, 10, 10, 0), SolidGifFrame(0, 0, 20000, 1, 1)}};
  // Within the side limit but 1 GiB of pixels for one frame.
  GifRecipe bigScreen{
      .width = 16384, .height = 16384, .palette = kPalette, .frames = {SolidGifFrame(0, 0, 1, 1, 0)}};
  // Nine frames of a 4096 x 4096 screen need 576 MiB composed.
  GifRecipe manyFrames{.width = 4096, .height = 4096, .palette = kPalette};
  for (int i = 0; i < 9; ++i) manyFrames.frames.push_back(SolidGifFrame(i, 0, 1, 1, 1));

  const struct {
    const char* what;
    int format;
    std::string bytes;
  } cases[] = {
      {"JPEG of 65500 x 65500", kFormatJpeg, WithJpegSize(test::MakeJpeg(8, 8, {1, 2, 3}), 65500, 65500)},
      {"JPEG of 16385 x 8", kFormatJpeg, WithJpegSize(test::MakeJpeg(8, 8, {1, 2, 3}), 16385, 8)},
      {"BMP of 100000 x 100000", kFormatBmp, bmp},
      {"BMP of 16385 x 1", kFormatBmp, bmpWide},
      {"GIF screen of 65535 x 65535", kFormatGif, test::MakeGif(hugeScreen)},
      {"GIF frame 20000 wide", kFormatGif, test::MakeGif(hugeFrame)},
      {"GIF screen of 16384 x 16384", kFormatGif, test::MakeGif(bigScreen)},
      {"GIF of nine 4096 x 4096 frames", kFormatGif, test::MakeGif(manyFrames)},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    EXPECT_FALSE(Loads(c.format, c.bytes)) << c.what;
  }
}

}  // namespace
}  // namespace pelio
