// Pictures decoded ahead on other threads come out as loading them on the reader's thread
// makes them, in whatever order and with however many threads they are taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/GdipImage.h"
#include "imaging/PictureReadAhead.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

// Good JPEGs and GIFs of different sizes and colours, with a missing file, bytes that are no
// picture and a name no decoder takes among them.
struct Pictures {
  test::TempDir dir;
  std::vector<std::string> paths;
  Pictures() {
    for (int i = 0; i < 29; ++i) {
      const std::string base = "p" + std::to_string(i);
      if (i == 5) {
        paths.push_back(dir.File("missing.jpg"));
      } else if (i == 11) {
        paths.push_back(dir.Write("garbage.jpg", std::string(300, 'x')));
      } else if (i == 17) {
        paths.push_back(dir.Write("notes.txt", "text"));
      } else if (i % 3 == 0) {
        test::GifRecipe gif;
        gif.width = 3 + i;
        gif.height = 2 + i % 5;
        gif.palette = {{0, 0, 0}, {static_cast<std::uint8_t>(i * 8), 0, 255}};
        gif.frames = {test::SolidGifFrame(0, 0, gif.width, gif.height, 1)};
        paths.push_back(dir.File(base + ".gif"));
        EXPECT_TRUE(test::WriteGif(paths.back(), gif));
      } else {
        paths.push_back(dir.File(base + ".jpg"));
        EXPECT_TRUE(
            test::WriteJpeg(paths.back(), 8 + i, 20 - i % 7,
                            {static_cast<std::uint8_t>(i * 9), 100, static_cast<std::uint8_t>(255 - i)}));
      }
    }
  }
};

// The same picture as loading the file on this thread gives, or none where that fails.
void ExpectAsLoadedHere(const std::string& path, const CGdipImage* taken) {
  SCOPED_TRACE(path);
  CGdipImage here;
  if (!here.Load(path)) {
    EXPECT_EQ(taken, nullptr);
    return;
  }
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetFormat(), here.GetFormat());
  EXPECT_EQ(taken->GetWidth(), here.GetWidth());
  EXPECT_EQ(taken->GetHeight(), here.GetHeight());
  EXPECT_EQ(taken->GetFrameCount(), here.GetFrameCount());
  ASSERT_EQ(taken->GetDecodedWidth(), here.GetDecodedWidth());
  ASSERT_EQ(taken->GetDecodedHeight(), here.GetDecodedHeight());
  const std::size_t bytes = static_cast<std::size_t>(here.GetDecodedWidth()) * here.GetDecodedHeight() * 4;
  EXPECT_EQ(std::memcmp(taken->GetPixels(), here.GetPixels(), bytes), 0);
}

struct TakeCase {
  const char* name;
  int threads;
  bool backwards;
};

void PrintTo(const TakeCase& c, std::ostream* os) {
  *os << c.name;
}

class PictureReadAheadTest : public ::testing::TestWithParam<TakeCase> {};

TEST_P(PictureReadAheadTest, EachPictureIsWhatLoadingItHereGivesAndIsTakenOnce) {
  const Pictures pictures;
  CPictureReadAhead ahead(pictures.paths, GetParam().threads);
  if (GetParam().threads >= 0) {
    EXPECT_LE(ahead.ThreadCount(), GetParam().threads);
  }
  std::vector<std::size_t> order(pictures.paths.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (GetParam().backwards) std::reverse(order.begin(), order.end());
  for (std::size_t i : order) ExpectAsLoadedHere(pictures.paths[i], ahead.Take(i).get());
  for (std::size_t i : order) EXPECT_EQ(ahead.Take(i), nullptr) << "taken twice: " << i;
  EXPECT_EQ(ahead.Take(pictures.paths.size()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Threads, PictureReadAheadTest,
                         ::testing::Values(TakeCase{"CallerAlone", 0, false}, TakeCase{"OneThread", 1, false},
                                           TakeCase{"AsTheProcessorsAllow", kReadAheadAutomatic,
                                                    false},
                                           TakeCase{"EightThreadsTakenBackwards", 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that gives up half way (the user refused to go on) drops the rest: the threads
// end and what they decoded is freed, whether or not anything was taken.
TEST(PictureReadAheadDrop, GivingUpEndsTheThreads) {
  const Pictures pictures;
  for (std::size_t taken : {std::size_t{0}, std::size_t{3}, pictures.paths.size()}) {
    auto ahead = std::make_unique<CPictureReadAhead>(pictures.paths, 4);
    for (std::size_t i = 0; i < taken; ++i) ExpectAsLoadedHere(pictures.paths[i], ahead->Take(i).get());
    ahead.reset();
  }
  // Too few pictures to share out: no thread, and the reader still gets each one.
  const std::vector<std::string> two(pictures.paths.begin(), pictures.paths.begin() + 2);
  CPictureReadAhead small(two, 8);
  EXPECT_EQ(small.ThreadCount(), 0);
  for (std::size_t i = 0; i < two.size(); ++i) ExpectAsLoadedHere(two[i], small.Take(i).get());
}

}  // namespace
}  // namespace pelio
