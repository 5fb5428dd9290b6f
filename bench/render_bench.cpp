// Drawing the client's picture: 100 steps of an action with 200 images (a tenth of them
// tiled, a tenth animated GIFs) in an 800 x 600 window, against a bare QPainter loop that
// draws the same pictures at the same rectangles in the same run. The goal is at most
// 1.3 times the bare loop. The chat-window preview's tick (the session's state, the
// client's picture and its copy to the screen) at 1 600 images must fit the shortest
// interval the client runs an action at, 10 ms.
//
//   render_bench
//   render_bench --benchmark_filter=Play      the scene player's steps and the drawing together
//   render_bench --benchmark_filter=Preview   the preview's tick alone
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CaseTimes.h"
#include "document/PelioSceneDoc.h"
#include "generation/player/ChatPreviewSession.h"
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

// The bare loop: the background, then each picture stretched or tiled plainly.
void DrawBare(QImage& window, std::uint32_t backColor, const std::vector<Corpus::Drawn>& step) {
  window.fill(QColor::fromRgb(static_cast<QRgb>(backColor)));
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

void BM_BareQPainter(benchmark::State& state) {
  Corpus& c = TheCorpus();
  if (!c.ok) return state.SkipWithError("the scene could not be made");
  QImage window(kWidth, kHeight, pelio::render::kWindowFormat);
  for (auto _ : state) {
    for (const auto& step : c.bare) DrawBare(window, c.backColor, step);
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

// The preview of a project with n images of the corpus's pictures in one looping action,
// running in a chat window of the design size, as the editor's preview window runs it.
struct Preview {
  std::unique_ptr<pelio::CPelioSceneDoc> doc;
  pelio::CChatPreviewSession session;
  std::unique_ptr<pelio::render::CScenePictures> pictures;
  bool ok = false;

  explicit Preview(int n) {
    Corpus& c = TheCorpus();
    if (!c.ok) return;
    doc = std::make_unique<pelio::CPelioSceneDoc>();
    doc->OpenEmptyProject();
    doc->SetDesignSize(kWidth, kHeight);
    std::vector<pelio::CImageElement*> elements;
    for (int p = 0; p < kPictures; ++p) {
      // The corpus's picture files.
      auto e = std::make_unique<pelio::CImageElement>(doc.get(), doc->GetElementsLibrary());
      e->AssignName("p" + std::to_string(p));
      e->SetFileName((c.root / ("p" + std::to_string(p) + ".gif")).string());
      e->SetPictureSize(32 + p * 4, 24 + p * 3);
      elements.push_back(static_cast<pelio::CImageElement*>(doc->GetElementsLibrary()->Add(std::move(e))));
    }
    std::mt19937 rng(11);
    pelio::CAction* action = doc->GetActionList()->AddAction();
    action->SetLoopAnimation(true);
    action->SetAnimationInterval(10);
    for (int i = 0; i < n; ++i) {
      pelio::CSceneImage* image = action->AddImage(elements[static_cast<size_t>(i % kPictures)]);
      image->AssignSize(20 + static_cast<int>(rng() % 60), 15 + static_cast<int>(rng() % 45));
      if (i % 10 == 3) image->SetAlign(0);
      for (int k = 0; k < 10; ++k) {
        pelio::CKeyFrame* key =
            image->FindKeyFrame(k * 7) ? image->FindKeyFrame(k * 7) : image->AddKeyFrame(k * 7);
        key->SetLeft(static_cast<int>(rng() % kWidth) - 30);
        key->SetTop(static_cast<int>(rng() % kHeight) - 20);
        key->SetVisible(true);
        key->SetAnimate(k % 3 != 2);
      }
    }
    if (!session.Rebuild(*doc, kWidth, kHeight) || !session.ChooseAction(0)) return;
    auto media = session.Media();
    pictures = std::make_unique<pelio::render::CScenePictures>([media](const std::string& s) {
      auto it = media.find(s);
      return it == media.end() ? std::string() : it->second;
    });
    std::string failed;
    ok = pictures->LoadAll(session.Images(), failed);
  }
};

Preview& PreviewOf(int n) {
  static std::map<int, std::unique_ptr<Preview>> previews;
  auto& p = previews[n];
  if (!p) p = std::make_unique<Preview>(n);
  return *p;
}

// One tick of the preview: the timer's call into the session, the client's picture drawn
// into the view's buffer, and the buffer copied to the window's surface.
void BM_PreviewTick(benchmark::State& state) {
  Preview& p = PreviewOf(static_cast<int>(state.range(0)));
  if (!p.ok) return state.SkipWithError("the preview could not be made");
  QImage buffer(kWidth, kHeight, pelio::render::kWindowFormat);
  QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  long long step = 1;
  for (auto _ : state) {
    if (!p.session.Tick()) state.SkipWithError(p.session.LastError().c_str());
    pelio::render::DrawClientPicture(buffer, p.session.Images(), p.session.BackColor(), *p.pictures,
                                     pelio::StepTimeMs(++step, p.session.IntervalMs()));
    QPainter(&screen).drawImage(0, 0, buffer);
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.counters["images"] = static_cast<double>(p.session.Images().size());
}

// The peer of the preview's tick: a bare QPainter loop drawing the pictures of one of its
// steps at their rectangles, then the same copy to the screen.
void BM_PreviewBare(benchmark::State& state) {
  Preview& p = PreviewOf(static_cast<int>(state.range(0)));
  if (!p.ok) return state.SkipWithError("the preview could not be made");
  std::vector<Corpus::Drawn> drawn;
  for (const auto& item : pelio::ClientPictureItems(p.session.Images())) {
    const pelio::Rect& r = item.rect;
    drawn.push_back({p.pictures->Find(item.image->source)->FrameAt(0),
                     QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), item.image->tile});
  }
  QImage buffer(kWidth, kHeight, pelio::render::kWindowFormat);
  QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    DrawBare(buffer, p.session.BackColor(), drawn);
    QPainter(&screen).drawImage(0, 0, buffer);
    benchmark::DoNotOptimize(screen.constBits());
  }
}

// The session's tick alone: what the preview's model costs of the 10 ms.
void BM_PreviewState(benchmark::State& state) {
  Preview& p = PreviewOf(static_cast<int>(state.range(0)));
  if (!p.ok) return state.SkipWithError("the preview could not be made");
  for (auto _ : state) {
    if (!p.session.Tick()) state.SkipWithError(p.session.LastError().c_str());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewTick)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewBare)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewState)->Arg(1600)->Unit(benchmark::kMicrosecond);

void PrintSpread(const char* what, std::vector<double> times, double scale, const char* unit,
                 const char* goal) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  std::printf("%s: %.3f / %.3f / %.3f %s (min / median / max, %zu runs%s%s)\n", what, times.front() * scale,
              times[times.size() / 2] * scale, times.back() * scale, unit, times.size(), *goal ? "; " : "",
              goal);
}


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CaseTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.times;
  bench::PrintRatio("render steps / bare QPainter", t["BM_RenderSteps/"], t["BM_BareQPainter/"], "<= 1.3");
  // Times are in the cases' units: milliseconds for the tick, microseconds for the state.
  PrintSpread("preview tick, 1600 images", t["BM_PreviewTick/1600"], 1, "ms",
              "goal: within the 10 ms interval");
  bench::PrintRatio("preview tick / bare QPainter drawing the same, 1600 images", t["BM_PreviewTick/1600"],
                    t["BM_PreviewBare/1600"], "");
  PrintSpread("preview state alone, 1600 images", t["BM_PreviewState/1600"], 1e-3, "ms", "");
  return 0;
}
