// The client's picture of projects built through the model, played by the scene player
// and drawn by the renderer, against pixels worked out by hand from the layout rules:
// stretching, anchoring, centring, tiling, stacking, hiding, rounding and GIF frames.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/generation/GenerationTestSupport.h"
#include "generation/player/DocumentScene.h"
#include "generation/player/ScenePlayer.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "render/RenderedPlay.h"
#include "render/ScenePictures.h"
#include "render/SceneRenderer.h"
#include "support/MediaFixtures.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::Key;
using test::Place;
using test::Refresh;
using test::Rgb;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBack{0x12, 0x34, 0x56};  // the window colour of every test scene

// Keeps every picture of a play by step.
class CCapture : public render::IPictureSink {
 public:
  bool Take(const QImage& picture, long long step) override {
    steps[step] = picture.copy();
    return true;
  }
  std::string Error() const override { return "capture failed"; }
  std::map<long long, QImage> steps;
};

// JPEG colours come back within a few levels.
::testing::AssertionResult ColourIs(const QImage& image, int x, int y, Rgb want) {
  const QRgb got = image.pixel(x, y);
  if (std::abs(qRed(got) - want.r) <= 8 && std::abs(qGreen(got) - want.g) <= 8 &&
      std::abs(qBlue(got) - want.b) <= 8)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << qRed(got) << "," << qGreen(got) << "," << qBlue(got)
         << ", not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = test::MakeOpenDoc();
    doc_->SetDesignSize(100, 80);
    doc_->GetBackground()->SetBKColor(kBack.r | kBack.g << 8 | kBack.b << 16);
  }

  CImageElement* Jpeg(const std::string& name, int w, int h, Rgb colour) {
    const std::string path = dir_.File(name + ".jpg");
    EXPECT_TRUE(test::WriteJpeg(path, w, h, colour));
    return test::AddPicture(*doc_, name, w, h, path);
  }

  CImageElement* Gif(const std::string& name, const test::GifRecipe& recipe) {
    const std::string path = dir_.File(name + ".gif");
    EXPECT_TRUE(test::WriteGif(path, recipe));
    return test::AddPicture(*doc_, name, recipe.width, recipe.height, path);
  }

  static CSceneImage* Add(CSceneContainer* container, CImageElement* element, int w, int h, int left, int top,
                          int hori = 0, int vert = 0) {
    CSceneImage* image = container->AddImage(element);
    image->AssignSize(w, h);
    Place(Key(image, 0), left, top, true, false, hori, vert);
    Refresh(image);
    return image;
  }

  // Every step of action at the window size, as CLI render draws them.
  std::map<long long, QImage> Render(long long action, int width, int height,
                                     std::optional<long long> ticks) {
    std::string error;
    auto scene = BuildDocumentScene(*doc_, error);
    EXPECT_TRUE(scene) << error;
    if (!scene) return {};
    CScenePlayer player;
    player.Load(scene->config, scene->script);
    auto media = scene->media;
    render::CScenePictures pictures([media](const std::string& s) {
      auto it = media.find(s);
      return it == media.end() ? std::string() : it->second;
    });
    std::string failed;
    EXPECT_TRUE(pictures.LoadAll(player.Images(), failed)) << failed;
    double interval = 100;
    if (action >= 0) interval = player.Timing(action).value_or(CScenePlayer::ActionTiming{}).interval;
    CCapture capture;
    render::CRenderedPlay rendered(player, pictures, width, height, interval, capture);
    CScenePlayer::PlayOptions options;
    options.action = action;
    options.window = std::make_pair(width, height);
    options.ticks = ticks;
    EXPECT_TRUE(player.Play(options, rendered)) << player.LastError();
    return capture.steps;
  }

  test::TempDir dir_;
  std::unique_ptr<CPelioSceneDoc> doc_;
};

// Design 100 x 80 shown in a 200 x 100 window.
TEST_F(RendererTest, BackgroundLayoutAtAWiderWindow) {
  CBackground* bg = doc_->GetBackground();
  CSceneImage* sky = Add(bg, Jpeg("sky", 100, 80, kBlue), 100, 80, 0, 0);
  sky->SetHoriStretch(true);
  sky->SetVertStretch(true);
  Add(bg, Jpeg("right", 10, 10, kRed), 10, 10, 80, 5, 1, 0);      // left 80 + 200 - 100 = 180
  Add(bg, Jpeg("centre", 20, 10, kGreen), 20, 10, 40, 30, 2, 0);  // 200 * (40 + 10) / 100 - 10 = 90
  Add(bg, Jpeg("under", 30, 30, kWhite), 30, 30, 130 - 100, 60);  // under the next one
  Add(bg, Jpeg("over", 30, 30, kYellow), 30, 30, 45, 65);         // added later: in front
  CSceneImage* hidden = Add(bg, Jpeg("hidden", 50, 50, kRed), 50, 50, 0, 0);
  Place(Key(hidden, 0), 0, 0, false);
  Refresh(hidden);

  const auto steps = Render(-1, 200, 100, 0);
  ASSERT_TRUE(steps.count(0));
  const QImage& p = steps.at(0);
  ASSERT_EQ(p.size(), QSize(200, 100));
  // The stretched sky covers the whole window, so nothing of the window colour shows.
  EXPECT_TRUE(ColourIs(p, 199, 99, kBlue));
  EXPECT_TRUE(ColourIs(p, 0, 0, kBlue));  // the hidden image is not drawn over it
  EXPECT_TRUE(ColourIs(p, 180, 5, kRed));
  EXPECT_TRUE(ColourIs(p, 189, 14, kRed));
  EXPECT_TRUE(ColourIs(p, 179, 5, kBlue));
  EXPECT_TRUE(ColourIs(p, 190, 5, kBlue));
  EXPECT_TRUE(ColourIs(p, 90, 30, kGreen));
  EXPECT_TRUE(ColourIs(p, 109, 39, kGreen));
  EXPECT_TRUE(ColourIs(p, 89, 30, kBlue));
  EXPECT_TRUE(ColourIs(p, 110, 30, kBlue));
  EXPECT_TRUE(ColourIs(p, 31, 61, kWhite));
  EXPECT_TRUE(ColourIs(p, 50, 70, kYellow));  // where the two overlap
  EXPECT_TRUE(ColourIs(p, 74, 94, kYellow));
}

TEST_F(RendererTest, TiledFromTheTopLeftCornerAndClipped) {
  // 4 x 3: two columns of red, two of green.
  test::GifRecipe recipe{4, 3, {kRed, kGreen}, 0, true, {}};
  test::GifFrameRecipe frame{0, 0, 4, 3, {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}};
  recipe.frames.push_back(frame);
  CSceneImage* tiles = Add(doc_->GetBackground(), Gif("tiles", recipe), 10, 6, 7, 60);
  tiles->SetAlign(0);
  const auto steps = Render(-1, 100, 80, 0);
  const QImage& p = steps.at(0);
  const Rgb kRow[] = {kBack, kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, kRed, kRed, kBack};
  for (int y : {60, 62, 63, 65}) {
    for (int k = 0; k < 12; ++k) EXPECT_TRUE(ColourIs(p, 6 + k, y, kRow[k])) << "row " << y;
  }
  EXPECT_TRUE(ColourIs(p, 8, 59, kBack));
  EXPECT_TRUE(ColourIs(p, 8, 66, kBack));
}

// A stretched picture keeps hard edges: no pixel mixes two colours, none bleeds outside.
TEST_F(RendererTest, StretchedWithoutSmoothing) {
  test::GifRecipe recipe{2, 1, {kRed, kGreen}, 0, true, {}};
  recipe.frames.push_back(test::GifFrameRecipe{0, 0, 2, 1, {0, 1}});
  Add(doc_->GetBackground(), Gif("halves", recipe), 40, 10, 10, 20);
  const auto steps = Render(-1, 100, 80, 0);
  const QImage& p = steps.at(0);
  for (int x = 9; x <= 50; ++x) {
    const Rgb want = x < 10 || x >= 50 ? kBack : x < 30 ? kRed : kGreen;
    EXPECT_TRUE(ColourIs(p, x, 20, want));
    EXPECT_TRUE(ColourIs(p, x, 29, want));
  }
  EXPECT_TRUE(ColourIs(p, 20, 19, kBack));
  EXPECT_TRUE(ColourIs(p, 20, 30, kBack));
}

// From left 30 to left 35 in two units: at unit 1 the script sets 32.5, which the image
// object keeps as 32 (half to even), not 33.
TEST_F(RendererTest, HalfPixelPositionRoundsToEven) {
  CAction* action = doc_->GetActionList()->AddAction();
  CSceneImage* image = action->AddImage(Jpeg("mover", 10, 10, kRed));
  image->AssignSize(10, 10);
  Place(Key(image, 0), 30, 20, true, true);
  Place(Key(image, 2), 35, 20, true, false);
  Refresh(image);
  const auto steps = Render(0, 100, 80, 2);
  ASSERT_TRUE(steps.count(2));
  const QImage& p = steps.at(2);  // the first tick: unit 1
  EXPECT_TRUE(ColourIs(p, 31, 25, kBack));
  EXPECT_TRUE(ColourIs(p, 32, 25, kRed));
  EXPECT_TRUE(ColourIs(p, 41, 25, kRed));
  EXPECT_TRUE(ColourIs(p, 42, 25, kBack));
  // Step 1 shows it at its first keyframe; step 0 not at all (action images start hidden).
  EXPECT_TRUE(ColourIs(steps.at(1), 30, 25, kRed));
  EXPECT_TRUE(ColourIs(steps.at(0), 30, 25, kBack));
}

// Frames of 200 ms and 300 ms in an action ticking every 100 ms: steps 1 to 7 are 0, 100,
// ... 600 ms after its start, and the 500-ms cycle starts again at step 6.
TEST_F(RendererTest, GifShowsTheFrameOfItsOwnDelays) {
  test::GifRecipe recipe{4, 4, {kRed, kGreen}, 0, true, {}};
  recipe.frames.push_back(test::SolidGifFrame(0, 0, 4, 4, 0, 20));
  recipe.frames.push_back(test::SolidGifFrame(0, 0, 4, 4, 1, 30));
  CAction* action = doc_->GetActionList()->AddAction();
  action->SetLoopAnimation(true);
  CSceneImage* image = action->AddImage(Gif("blink", recipe));
  image->AssignSize(4, 4);
  Place(Key(image, 0), 10, 10);
  Place(Key(image, 20), 10, 10);
  Refresh(image);
  const auto steps = Render(0, 100, 80, 6);
  const Rgb want[] = {kRed, kRed, kGreen, kGreen, kGreen, kRed, kRed};  // steps 1 .. 7
  for (long long s = 1; s <= 7; ++s) EXPECT_TRUE(ColourIs(steps.at(s), 11, 11, want[s - 1])) << "step " << s;
}

// Rectangles far larger than the window and far outside it are clipped, not drawn whole.
TEST(Renderer, HugeAndFarRectanglesAreClipped) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteJpeg(dir.File("a.jpg"), 8, 8, kGreen));
  render::CScenePictures pictures(render::FolderResolver(dir.path().string()));
  std::vector<RuntimeImage> images(3);
  images[0] = {"A", true, -1e8, -1e8, 2e8 + 40, 2e8 + 30, 1, false, "a.jpg"};
  images[1] = {"B", true, -1e8 + 1, 5, 1e9, 4, 2, true, "a.jpg"};
  images[2] = {"C", true, 1e9, 1e9, 10, 10, 3, false, "a.jpg"};
  std::string failed;
  ASSERT_TRUE(pictures.LoadAll(images, failed)) << failed;
  QImage window(40, 30, render::kWindowFormat);
  render::DrawClientPicture(window, images, 0x123456, pictures, 0);
  EXPECT_TRUE(ColourIs(window, 0, 0, kGreen));
  EXPECT_TRUE(ColourIs(window, 39, 29, kGreen));

  images[0].visible = false;
  render::DrawClientPicture(window, images, 0x123456, pictures, 0);
  EXPECT_TRUE(ColourIs(window, 0, 0, kBack));
  EXPECT_TRUE(ColourIs(window, 20, 5, kGreen));
  EXPECT_TRUE(ColourIs(window, 20, 8, kGreen));
  EXPECT_TRUE(ColourIs(window, 20, 9, kBack));
}

TEST(Renderer, UnreadablePicturesAreNamedAndLeftOut) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteJpeg(dir.File("a.jpg"), 8, 8, kGreen));
  dir.Write("broken.gif", "GIF89a not really");
  render::CScenePictures pictures(render::FolderResolver(dir.path().string()));
  std::vector<RuntimeImage> images(3);
  images[0] = {"A", true, 0, 0, 10, 10, 1, false, "a.jpg"};
  images[1] = {"B", true, 0, 0, 10, 10, 2, false, "broken.gif"};
  images[2] = {"C", true, 0, 0, 10, 10, 3, false, "missing.jpg"};
  std::string failed;
  EXPECT_FALSE(pictures.LoadAll(images, failed));
  EXPECT_EQ(failed, dir.File("broken.gif"));
  QImage window(20, 20, render::kWindowFormat);
  render::DrawClientPicture(window, images, 0x123456, pictures, 0);
  EXPECT_TRUE(ColourIs(window, 5, 5, kGreen));
  EXPECT_TRUE(ColourIs(window, 15, 15, kBack));
}

// The pictures of a scene of many decode on other threads while they are taken in turn:
// every frame, every delay and the file named for a failure are those of loading each in turn.
TEST(Renderer, PicturesDecodedAheadAreThoseLoadedInTurn) {
  test::TempDir dir;
  std::vector<RuntimeImage> images;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "p" + std::to_string(i) + (i % 3 ? ".jpg" : ".gif");
    if (i == 11) {
      dir.Write(name, "not a picture");
    } else if (i % 3) {
      ASSERT_TRUE(test::WriteJpeg(dir.File(name), 4 + i, 6, {static_cast<std::uint8_t>(i * 8), 90, 30}));
    } else {
      test::GifRecipe gif;
      gif.width = 3 + i;
      gif.height = 4;
      gif.palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
      gif.frames = {test::SolidGifFrame(0, 0, gif.width, 4, 1, 10 + i), test::SolidGifFrame(1, 1, 2, 2, 2, 20)};
      ASSERT_TRUE(test::WriteGif(dir.File(name), gif));
    }
    images.push_back({"I" + std::to_string(i), true, 0, 0, 10, 10, i + 1, false, name});
    if (i == 20) images.push_back({"again", true, 0, 0, 5, 5, 99, false, "p3.gif"});
  }
  images.push_back({"gone", true, 0, 0, 5, 5, 100, false, "missing.jpg"});
  render::CScenePictures inTurn(render::FolderResolver(dir.path().string()));
  std::string failedInTurn;
  EXPECT_FALSE(inTurn.LoadAll(images, failedInTurn, 0));
  EXPECT_EQ(failedInTurn, dir.File("p11.jpg"));
  for (int threads : {1, 3, kReadAheadAutomatic}) {
    SCOPED_TRACE(threads);
    render::CScenePictures ahead(render::FolderResolver(dir.path().string()));
    std::string failed;
    EXPECT_FALSE(ahead.LoadAll(images, failed, threads));
    EXPECT_EQ(failed, failedInTurn);
    for (const RuntimeImage& image : images) {
      const render::ScenePicture* want = inTurn.Find(image.source);
      const render::ScenePicture* got = ahead.Find(image.source);
      ASSERT_EQ(got == nullptr, want == nullptr) << image.source;
      if (!want) continue;
      EXPECT_EQ(got->frames, want->frames) << image.source;
      EXPECT_EQ(got->delays, want->delays) << image.source;
    }
  }
}

}  // namespace
}  // namespace pelio
