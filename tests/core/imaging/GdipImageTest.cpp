/*
 * Loads pictures from files, memory and a bitmap resource into CGdipImage and checks the sizes,
 * format and pixels it then reports. The fixtures write or build small JPEG, GIF and BMP pictures
 * of known colours, so that the decoded pixels can be compared with what went in. Several tests
 * reuse one image for a number of loads, because each load has to replace the state of the one
 * before, even when it fails. The format is the exception: it follows the kind of picture asked
 * for, not the success of the load.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "PixelHelpers.h"
#include "imaging/GdipImage.h"
#include "imaging/ImageFormat.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::PixelAt;
using test::Rgb;
using test::Rgba;

// JPEG is lossy, so the colour channels may be off by the tolerance in either direction. Alpha
// isn't part of that loss and has to match exactly.
void ExpectNear(Rgba actual, Rgba expected, int tolerance) {
  EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << actual << " vs " << expected;
  EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << actual << " vs " << expected;
  EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << actual << " vs " << expected;
  EXPECT_EQ(actual.a, expected.a);
}

TEST(GdipImageTest, JpegLoadsWithItsSizeAndColour) {
  test::TempDir dir;
  // The extension is in capitals, so the match can't depend on case.
  const std::string path = dir.File("PHOTO.JPEG");
  ASSERT_TRUE(test::WriteJpeg(path, 16, 8, Rgb{200, 40, 30}));

  CGdipImage image;
  ASSERT_TRUE(image.Load(path));
  EXPECT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetFormat(), kFormatJpeg);
  EXPECT_EQ(image.GetWidth(), 16);
  EXPECT_EQ(image.GetHeight(), 8);
  EXPECT_EQ(image.GetDecodedWidth(), 16);
  EXPECT_EQ(image.GetDecodedHeight(), 8);
  EXPECT_FALSE(image.IsAnimated());
  // Three corners and a point near the middle; 15 and 7 are the last column and row of the 16 x 8
  // picture.
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {7, 4}, {15, 7}})
    ExpectNear(PixelAt(image.GetPixels(), 16, x, y), {200, 40, 30, 255}, 4);
}

TEST(GdipImageTest, OnlyKnownExtensionsLoad) {
  test::TempDir dir;
  // Every case gets the same valid JPEG bytes, so a different result can only come from the name.
  const std::string jpeg = test::MakeJpeg(4, 4, Rgb{0, 0, 255});
  const struct {
    const char* name;
    bool loads;
    int format;
  } cases[] = {
      {"a.jpg", true, kFormatJpeg},
      {"\xE5\x9B\xBE\xE7\x89\x87.JPG", true, kFormatJpeg},  // a name outside ASCII, in UTF-8
      {"a.png", false, kFormatUnknown},
      {"noextension", false, kFormatUnknown},
      {"a.gif", false, kFormatGif},  // JPEG bytes are no GIF: the extension picks the decoder
  };
  for (const auto& c : cases) {
    // A new image for each case, so that no format or picture is left over from the previous one.
    CGdipImage image;
    EXPECT_EQ(image.Load(dir.Write(c.name, jpeg)), c.loads) << c.name;
    // The format is set even when decoding fails: a.gif doesn't load but still reports GIF, while
    // a.png reports unknown.
    EXPECT_EQ(image.GetFormat(), c.format) << c.name;
    EXPECT_EQ(image.IsValid(), c.loads) << c.name;
  }
}

TEST(GdipImageTest, MissingFileAndEmptyFileFail) {
  test::TempDir dir;
  CGdipImage image;
  EXPECT_FALSE(image.Load(dir.File("absent.jpg")));
  EXPECT_FALSE(image.Load(dir.Write("empty.gif", "")));
  // A directory in place of a file.
  EXPECT_FALSE(image.Load(dir.path().string() + "/"));
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetDecodedHeight(), 0);
  // After failed loads the sizes are 0 and the pixel pointer is null, so callers have to check
  // before they read pixels.
  EXPECT_EQ(image.GetPixels(), nullptr);
  EXPECT_FALSE(image.IsAnimated());
}

TEST(GdipImageTest, ReloadReplacesThePictureAndAFailedOneReleasesIt) {
  test::TempDir dir;
  const std::string path = dir.File("pic.jpg");
  ASSERT_TRUE(test::WriteJpeg(path, 10, 6, Rgb{10, 200, 10}));
  CGdipImage image;
  ASSERT_TRUE(image.Load(path));

  // The file read at load time is all the picture needs: changing it changes nothing
  // until the next load.
  ASSERT_TRUE(test::WriteJpeg(path, 3, 5, Rgb{10, 200, 10}));
  EXPECT_EQ(image.GetWidth(), 10);
  ASSERT_TRUE(image.Load(path));
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 5);

  ASSERT_TRUE(test::WriteBytes(path, "not a picture"));
  EXPECT_FALSE(image.Load(path));
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetWidth(), 0);
  // The 3 x 5 picture is gone, but the format still comes from the .jpg extension.
  EXPECT_EQ(image.GetFormat(), kFormatJpeg);
}

TEST(GdipImageTest, BmpFilesOfEveryDepthKeepTheirPixelsAndOrientation) {
  // 3 x 2 with a distinct colour at each corner, so a flipped or mirrored read shows.
  const std::vector<Rgb> pixels = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  // BMP rows are padded to four bytes. Three pixels take 3 bytes at 8 bits and 9 at 24, so both
  // depths need padding, while 32 bits needs none.
  for (int bits : {8, 24, 32}) {
    for (bool topDown : {false, true}) {
      CGdipImage image;
      ASSERT_TRUE(image.LoadFromMemory(kFormatBmp, test::AsBytes(test::MakeBmp(3, 2, pixels, bits, topDown))))
          << bits << " bits";
      ASSERT_EQ(image.GetWidth(), 3);
      ASSERT_EQ(image.GetHeight(), 2);
      for (int i = 0; i < 6; ++i) {
        const Rgb& c = pixels[static_cast<std::size_t>(i)];
        // Pixels are listed row by row from the top: i = 4 is column 1, row 1, the cyan one. The
        // expectation is the same for both row orders in the file.
        EXPECT_EQ(PixelAt(image.GetPixels(), 3, i % 3, i / 3), (Rgba{c.r, c.g, c.b, 255}))
            << bits << " bits, top-down " << topDown << ", pixel " << i;
      }
    }
  }
}

TEST(GdipImageTest, TheSoundPictureIsTheProgramsOwnBitmap) {
  CGdipImage image;
  // Whatever was loaded before goes, its sizes included.
  ASSERT_TRUE(image.LoadFromMemory(
      kFormatGif, test::AsBytes(test::MakeGif({.width = 7,
                                               .height = 7,
                                               .palette = {{1, 2, 3}},
                                               .frames = {test::SolidGifFrame(0, 0, 7, 7, 0)}}))));
  ASSERT_TRUE(image.LoadBitmapResource(140));
  EXPECT_EQ(image.GetFormat(), kFormatBmp);
  EXPECT_EQ(image.GetWidth(), 48);
  EXPECT_EQ(image.GetHeight(), 48);
  EXPECT_EQ(image.GetDecodedWidth(), 48);
  EXPECT_EQ(PixelAt(image.GetPixels(), 48, 0, 0), (Rgba{255, 255, 255, 255}));

  // An id that can't be loaded also drops the picture loaded just before, and the format stays
  // BMP.
  EXPECT_FALSE(image.LoadBitmapResource(9999));
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetFormat(), kFormatBmp);
}

}  // namespace
}  // namespace pelio
