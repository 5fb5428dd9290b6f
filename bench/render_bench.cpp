// Drawing the client's picture: 100 steps of an action with 200 images (a tenth of them
// tiled, a tenth animated GIFs) in an 800 x 600 window, against a bare QPainter loop that
// draws the same pictures at the same rectangles in the same run. The goal is at most
// 1.3 times the bare loop.
//
//   render_bench
//   render_bench --benchmark_filter=Play   the scene player's steps and the drawing together
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "generation/player/ClientPicture.h"
#include "generation/player/DocumentScene.h"
#include "generation/player/ScenePlayer.h"
#include "imaging/DrawGeometry.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "render/GifWriter.h"
#include "render/RenderedPlay.h"
#include "render/ScenePictures.h"
#include "render/SceneRenderer.h"

namespace {

namespace fs = std::filesystem;
using pelio::RuntimeImage;

constexpr int kImages = 200;
constexpr int kPictures = 20;
constexpr int kSteps = 100;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A picture file of one colour with a stripe, two frames for every tenth one.
bool WritePicture(const std::string& path, int w, int h, QRgb colour, bool animated) {
  pelio::render::CGifWriter gif;
  if (!gif.Open(path, w, h, true)) return false;
  for (int f = 0; f < (animated ? 2 : 1); ++f) {
    QImage frame(w, h, QImage::Format_RGB32);
    frame.fill(f ? ~colour : colour);
    QPainter(&frame).fillRect(0, h / 3, w, h / 3, Qt::white);
    if (!gif.AddFrame(frame, 20)) return false;
  }
  return gif.Close();
}

// The project, the steps its action goes through, and what the bare loop draws.
struct Corpus {
  fs::path root;
  std::unique_ptr<pelio::CPelioSceneDoc> doc;
  std::unique_ptr<pelio::render::CScenePictures> pictures;
  std::vector<std::vector<RuntimeImage>> steps;
  std::uint32_t backColor = 0;
  double interval = 100;
  bool ok = false;
  // The bare loop's data: each step's rectangles and pictures, back to front.
  struct Drawn {
    QImage picture;
    QRect rect;
    bool tile;
  };
  std::vector<std::vector<Drawn>> bare;

  Corpus() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("pelio-render-bench-" + std::to_string(rd()));
    fs::create_directories(root);
    doc = std::make_unique<pelio::CPelioSceneDoc>();
    doc->OpenEmptyProject();
    doc->SetDesignSize(kWidth, kHeight);
    std::mt19937 rng(7);
    std::vector<pelio::CImageElement*> elements;
    for (int p = 0; p < kPictures; ++p) {
      const std::string path = (root / ("p" + std::to_string(p) + ".gif")).string();
      const int w = 32 + p * 4, h = 24 + p * 3;
      if (!WritePicture(path, w, h, qRgb(rng() % 256, rng() % 256, rng() % 256), p % 10 == 9)) return;
      auto e = std::make_unique<pelio::CImageElement>(doc.get(), doc->GetElementsLibrary());
      e->AssignName("p" + std::to_string(p));
      e->SetFileName(path);
      e->SetPictureSize(w, h);
      elements.push_back(static_cast<pelio::CImageElement*>(doc->GetElementsLibrary()->Add(std::move(e))));
    }
    pelio::CAction* action = doc->GetActionList()->AddAction();
    action->SetLoopAnimation(true);
    for (int i = 0; i < kImages; ++i) {
      pelio::CSceneImage* image = action->AddImage(elements[static_cast<size_t>(i % kPictures)]);
      image->AssignSize(40 + static_cast<int>(rng() % 120), 30 + static_cast<int>(rng() % 90));
      if (i % 10 == 3) image->SetAlign(0);
      pelio::CKeyFrame* first = image->FindKeyFrame(0) ? image->FindKeyFrame(0) : image->AddKeyFrame(0);
      first->SetLeft(static_cast<int>(rng() % kWidth) - 60);
      first->SetTop(static_cast<int>(rng() % kHeight) - 40);
      first->SetVisible(true);
      first->SetAnimate(true);
      pelio::CKeyFrame* last = image->AddKeyFrame(kSteps + 20);
      last->SetLeft(static_cast<int>(rng() % kWidth) - 60);
      last->SetTop(static_cast<int>(rng() % kHeight) - 40);
      last->SetVisible(true);
    }
    ok = Record();
  }

  // Plays the action once and keeps every step's state.
  bool Record() {
    std::string error;
    auto scene = pelio::BuildDocumentScene(*doc, error);
    if (!scene) return false;
    auto media = scene->media;
    pictures = std::make_unique<pelio::render::CScenePictures>([media](const std::string& s) {
      auto it = media.find(s);
      return it == media.end() ? std::string() : it->second;
    });
    pelio::CScenePlayer player;
    player.Load(scene->config, scene->script);
    std::string failed;
    if (!pictures->LoadAll(player.Images(), failed)) return false;
    backColor = player.BackColor();
    interval = player.Timing(0).value_or(pelio::CScenePlayer::ActionTiming{}).interval;
    if (!player.SceneOnInit(kWidth, kHeight) || !player.SceneOnChangeAction(0)) return false;
    while (steps.size() < kSteps) {
      steps.push_back(player.Images());
      if (!player.TimerOnTimer(0)) return false;
    }
    for (size_t s = 0; s < steps.size(); ++s) {
      std::vector<Drawn> drawn;
      const double ms = pelio::StepTimeMs(static_cast<long long>(s) + 1, interval);
      for (const auto& item : pelio::ClientPictureItems(steps[s])) {
        const auto* picture = pictures->Find(item.image->source);
        const pelio::Rect& r = item.rect;
        drawn.push_back({picture->FrameAt(ms), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                         item.image->tile});
      }
      bare.push_back(std::move(drawn));
    }
    return true;
  }

  ~Corpus() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

void BM_BareQPainter(benchmark::State& state) {
  Corpus& c = TheCorpus();
  if (!c.ok) return state.SkipWithError("the scene could not be made");
  QImage window(kWidth, kHeight, pelio::render::kWindowFormat);
  for (auto _ : state) {
    for (const auto& step : c.bare) {
      window.fill(QColor::fromRgb(static_cast<QRgb>(c.backColor)));
      QPainter painter(&window);
      for (const auto& d : step) {
        if (!d.tile) {
          painter.drawImage(d.rect, d.picture);
          continue;
        }
        const int w = d.picture.width(), h = d.picture.height();
        for (int y = d.rect.top(); y <= d.rect.bottom(); y += h)
          for (int x = d.rect.left(); x <= d.rect.right(); x += w)
            painter.drawImage(
                QPoint(x, y), d.picture,
                QRect(0, 0, std::min(w, d.rect.right() + 1 - x), std::min(h, d.rect.bottom() + 1 - y)));
      }
    }
    benchmark::DoNotOptimize(window.constBits());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSteps);
}

void BM_RenderSteps(benchmark::State& state) {
  Corpus& c = TheCorpus();
  if (!c.ok) return state.SkipWithError("the scene could not be made");
  QImage window(kWidth, kHeight, pelio::render::kWindowFormat);
  for (auto _ : state) {
    for (size_t s = 0; s < c.steps.size(); ++s)
      pelio::render::DrawClientPicture(window, c.steps[s], c.backColor, *c.pictures,
                                       pelio::StepTimeMs(static_cast<long long>(s) + 1, c.interval));
    benchmark::DoNotOptimize(window.constBits());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSteps);
}

// Pictures drawn and dropped.
class CNoSink : public pelio::render::IPictureSink {
 public:
  bool Take(const QImage& picture, long long) override {
    benchmark::DoNotOptimize(picture.constBits());
    return true;
  }
  std::string Error() const override { return {}; }
};

void BM_PlayAndRender(benchmark::State& state) {
  Corpus& c = TheCorpus();
  if (!c.ok) return state.SkipWithError("the scene could not be made");
  std::string error;
  auto scene = pelio::BuildDocumentScene(*c.doc, error);
  if (!scene) return state.SkipWithError("the scene could not be made");
  pelio::CScenePlayer::PlayOptions options;
  options.action = 0;
  options.ticks = kSteps - 2;
  for (auto _ : state) {
    pelio::CScenePlayer player;
    player.Load(scene->config, scene->script);
    CNoSink sink;
    pelio::render::CRenderedPlay rendered(player, *c.pictures, kWidth, kHeight, c.interval, sink);
    if (!player.Play(options, rendered)) state.SkipWithError("the play stopped");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSteps);
}

BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayAndRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
