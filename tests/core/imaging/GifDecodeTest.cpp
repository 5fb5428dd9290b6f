// GIF frames composed onto the logical screen, read through both the still picture and the
// animation record.
#include <gtest/gtest.h>

#include "PixelHelpers.h"
#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"
#include "imaging/ImageFormat.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::GifFrameRecipe;
using test::GifRecipe;
using test::PixelAt;
using test::Rgba;
using test::SolidGifFrame;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};
const std::vector<test::Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// The frames of an animation as rows of colours, for whole-picture comparisons.
std::vector<std::vector<Rgba>> Frames(const GifRecipe& layout) {
  auto animation = CGifAnimation::CreateFromMemory(kFormatGif, test::AsBytes(test::MakeGif(layout)));
  std::vector<std::vector<Rgba>> out;
  if (!animation) return out;
  // Stepping with zero delays selects every frame in turn.
  for (unsigned f = 0; f < animation->GetFrameCount(); ++f) {
    animation->Step();
    std::vector<Rgba> pixels;
    for (int y = 0; y < animation->GetHeight(); ++y)
      for (int x = 0; x < animation->GetWidth(); ++x)
        pixels.push_back(PixelAt(animation->GetSelectedPixels(), animation->GetWidth(), x, y));
    out.push_back(pixels);
  }
  return out;
}

// A 4 x 4 screen where each disposal mode changes what the next frame shows:
//   0: red everywhere, kept;
//   1: green 2 x 2 top-left, disposed to background (transparent);
//   2: blue 2 x 2 bottom-right, disposed to the previous picture;
//   3: white pixel top-right.
TEST(GifDecodeTest, DisposalModesComposeEachFrame) {
  GifRecipe layout{.width = 4, .height = 4, .palette = kPalette};
  layout.frames = {SolidGifFrame(0, 0, 4, 4, 0, 0, test::kGifKeep),
                 SolidGifFrame(0, 0, 2, 2, 1, 0, test::kGifBackground),
                 SolidGifFrame(2, 2, 2, 2, 2, 0, test::kGifPrevious), SolidGifFrame(3, 0, 1, 1, 3)};
  const auto R = kRed, G = kGreen, B = kBlue, W = kWhite, _ = kClear;
  const std::vector<std::vector<Rgba>> expected = {
      {R, R, R, R, /**/ R, R, R, R, /**/ R, R, R, R, /**/ R, R, R, R},
      {G, G, R, R, /**/ G, G, R, R, /**/ R, R, R, R, /**/ R, R, R, R},
      {_, _, R, R, /**/ _, _, R, R, /**/ R, R, B, B, /**/ R, R, B, B},
      {_, _, R, W, /**/ _, _, R, R, /**/ R, R, R, R, /**/ R, R, R, R},
  };
  EXPECT_EQ(Frames(layout), expected);

  // The still picture is the first frame, and the file counts as animated.
  CGdipImage image;
  ASSERT_TRUE(image.LoadFromMemory(kFormatGif, test::AsBytes(test::MakeGif(layout))));
  EXPECT_TRUE(image.IsAnimated());
  EXPECT_EQ(image.GetFrameCount(), 4);
  EXPECT_EQ(PixelAt(image.GetPixels(), 4, 0, 0), kRed);
  EXPECT_EQ(PixelAt(image.GetPixels(), 4, 3, 3), kRed);
}

TEST(GifDecodeTest, TransparencyInterlaceAndLocalPalettes) {
  // Frame 0: 2 x 9 interlaced, row y painted with index y % 4, index 3 transparent.
  GifFrameRecipe first;
  first.width = 2;
  first.height = 9;
  first.interlaced = true;
  first.transparentIndex = 3;
  for (int y = 0; y < 9; ++y) first.pixels.insert(first.pixels.end(), 2, static_cast<std::uint8_t>(y % 4));
  // Frame 1: one pixel in a palette of its own.
  GifFrameRecipe second = SolidGifFrame(1, 8, 1, 1, 1);
  second.localPalette = {{9, 9, 9}, {7, 8, 9}};
  const GifRecipe layout{.width = 2, .height = 9, .palette = kPalette, .frames = {first, second}};

  const auto frames = Frames(layout);
  ASSERT_EQ(frames.size(), 2u);
  const Rgba rows[4] = {kRed, kGreen, kBlue, kClear};
  for (int y = 0; y < 9; ++y) {
    EXPECT_EQ(frames[0][static_cast<std::size_t>(y) * 2], rows[y % 4]) << "row " << y;
    EXPECT_EQ(frames[0][static_cast<std::size_t>(y) * 2 + 1], rows[y % 4]) << "row " << y;
  }
  EXPECT_EQ(frames[1][17], (Rgba{7, 8, 9, 255}));
  EXPECT_EQ(frames[1][16], kRed);
}

TEST(GifDecodeTest, DelaysComeFromTheControlExtensions) {
  GifRecipe layout{.width = 2, .height = 2, .palette = kPalette, .alwaysControl = false};
  layout.frames = {SolidGifFrame(0, 0, 2, 2, 0, 0), SolidGifFrame(0, 0, 2, 2, 1, 5),
                 SolidGifFrame(0, 0, 2, 2, 2, 10), SolidGifFrame(0, 0, 2, 2, 3, 25)};
  auto animation = CGifAnimation::CreateFromMemory(kFormatGif, test::AsBytes(test::MakeGif(layout)));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetFrameDelays(), (std::vector<int>{0, 5, 10, 25}));
}

TEST(GifDecodeTest, DecodedAndNominalSizes) {
  const struct {
    const char* what;
    int screenW, screenH;
    GifFrameRecipe frame;
    int width, height, decodedWidth, decodedHeight;
  } cases[] = {
      {"frame inside the screen", 10, 8, SolidGifFrame(2, 2, 3, 3, 1), 10, 8, 10, 8},
      // The screen grows to show the whole first frame; the declared size stays nominal.
      {"first frame larger than the screen", 4, 4, SolidGifFrame(0, 0, 8, 6, 1), 4, 4, 8, 6},
      // Nothing declared: the decoded size stands in, as for a failed platform load.
      {"empty logical screen", 0, 0, SolidGifFrame(0, 0, 8, 6, 1), 8, 6, 8, 6},
  };
  for (const auto& c : cases) {
    CGdipImage image;
    const GifRecipe layout{.width = c.screenW, .height = c.screenH, .palette = kPalette, .frames = {c.frame}};
    ASSERT_TRUE(image.LoadFromMemory(kFormatGif, test::AsBytes(test::MakeGif(layout)))) << c.what;
    EXPECT_EQ(image.GetWidth(), c.width) << c.what;
    EXPECT_EQ(image.GetHeight(), c.height) << c.what;
    EXPECT_EQ(image.GetDecodedWidth(), c.decodedWidth) << c.what;
    EXPECT_EQ(image.GetDecodedHeight(), c.decodedHeight) << c.what;
    EXPECT_FALSE(image.IsAnimated()) << c.what;
  }
}

TEST(GifDecodeTest, FramesReachingPastTheScreenAreClipped) {
  GifRecipe layout{.width = 3, .height = 3, .palette = kPalette};
  layout.frames = {SolidGifFrame(0, 0, 3, 3, 0), SolidGifFrame(2, 1, 5, 5, 2)};
  const auto frames = Frames(layout);
  ASSERT_EQ(frames.size(), 2u);
  const auto R = kRed, B = kBlue;
  EXPECT_EQ(frames[1], (std::vector<Rgba>{R, R, R, R, R, B, R, R, B}));
}

TEST(GifDecodeTest, AFileEndingWithoutItsTrailerStillLoads) {
  GifRecipe layout{.width = 2, .height = 2, .palette = kPalette};
  layout.frames = {SolidGifFrame(0, 0, 2, 2, 0), SolidGifFrame(0, 0, 1, 1, 1)};
  std::string bytes = test::MakeGif(layout);
  ASSERT_EQ(bytes.back(), ';');
  bytes.pop_back();
  CGdipImage image;
  EXPECT_TRUE(image.LoadFromMemory(kFormatGif, test::AsBytes(bytes)));
  EXPECT_EQ(image.GetFrameCount(), 2);
}

TEST(GifDecodeTest, LoadsFromAFile) {
  test::TempDir dir;
  const std::string path = dir.File("a.Gif");
  ASSERT_TRUE(test::WriteGif(path, {.width = 5,
                                    .height = 3,
                                    .palette = kPalette,
                                    .frames = {SolidGifFrame(0, 0, 5, 3, 2), SolidGifFrame(0, 0, 5, 3, 1)}}));
  CGdipImage image;
  ASSERT_TRUE(image.Load(path));
  EXPECT_EQ(image.GetFormat(), kFormatGif);
  EXPECT_EQ(image.GetWidth(), 5);
  EXPECT_EQ(image.GetHeight(), 3);
  EXPECT_TRUE(image.IsAnimated());
  EXPECT_EQ(PixelAt(image.GetPixels(), 5, 4, 2), kBlue);
}

}  // namespace
}  // namespace pelio
