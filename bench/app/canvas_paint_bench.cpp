// One repaint of the canvas showing an action of 200 images (100 of them animated GIFs,
// playing) on a 1600 x 1000 canvas, and one preview tick of that action (the next time
// unit and the next GIF frame, then the repaint), each against a bare loop of
// QPainter::drawImage drawing the same cached pictures into the same rectangles of the
// same QImage, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "canvas/PelioSceneView.h"
#include "canvas/PictureCache.h"
#include "document/PelioSceneDoc.h"
#include "env/QuietPrompt.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

using namespace pelio;

namespace {

// Builds one scene, times four ways of painting it and prints how the canvas compares with plain
// drawing. main publishes the Scene through g_scene, runs the benchmarks into a RatioReporter, and
// PrintRatio then sets each canvas time against its peer. Canvas and bare loop paint into the same
// target image, and the bare loop takes its pictures from the view's own cache, so both draw the
// same converted images. By default the benchmarks run in the order of their registration;
// BM_PreviewTick, which moves the scene on, comes last, so the other three see the scene as the
// constructor left it.
constexpr int kCanvasWidth = 1600;
constexpr int kCanvasHeight = 1000;
constexpr int kImages = 200;

// Members are destroyed in reverse order: the view before the document it shows, the document
// before the prompt it was given, and the folder with the media files last. Keep this order when
// adding members.
struct Scene {
  test::TempDir dir;
  CQuietPrompt prompt;
  CPelioSceneDoc doc;
  std::unique_ptr<CPelioSceneView> view;
  CAction* action = nullptr;
  QImage target{kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied};

  Scene() {
    doc.SetUserPrompt(&prompt);
    doc.OpenEmptyProject();
    view = std::make_unique<CPelioSceneView>();
    // Without frame and scroll bars the viewport is the full 1600 x 1000, the size of target.
    view->setFrameStyle(0);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(kCanvasWidth, kCanvasHeight);
    view->Attach(&doc);
    doc.SetDesignSize(kCanvasWidth - 2 * CPelioSceneView::kMargin,
                      kCanvasHeight - 2 * CPelioSceneView::kMargin);
    action = doc.GetActionList()->AddAction();
    doc.SelectObject(action);
    std::vector<CImageElement*> stills, gifs;
    for (int i = 0; i < 10; ++i) {
      // Runs from 0 to 180, so it fits a byte and gives each of the ten stills its own colour.
      const auto shade = static_cast<std::uint8_t>(20 * i);
      const std::string jpeg = dir.File("still" + std::to_string(i) + ".jpg");
      test::WriteJpeg(jpeg, 64, 48, {shade, 128, 200});
      stills.push_back(static_cast<CImageElement*>(doc.GetElementsLibrary()->Import(jpeg)));
      test::GifRecipe layout;
      layout.width = layout.height = 48;
      layout.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {shade, shade, 0}};
      for (int f = 0; f < 4; ++f)
        layout.frames.push_back(test::SolidGifFrame(0, 0, 48, 48, static_cast<std::uint8_t>(f), 10));
      const std::string gif = dir.File("anim" + std::to_string(i) + ".gif");
      test::WriteGif(gif, layout);
      gifs.push_back(static_cast<CImageElement*>(doc.GetElementsLibrary()->Import(gif)));
    }
    const Point origin = doc.GetDesignOrigin();
    for (int i = 0; i < kImages; ++i) {
      // Even images are stills and odd ones GIFs, each file used ten times: image 46 takes
      // stills[3], image 47 gifs[3].
      CImageElement* element = i % 2 == 0 ? stills[(i / 2) % 10] : gifs[(i / 2) % 10];
      CSceneImage* image = action->AddImage(element);
      // Twenty columns by ten rows: image 47 is in column 7 of row 2, at origin + (532, 184).
      const int x = origin.x + (i % 20) * 76, y = origin.y + (i / 20) * 92;
      image->MoveTo(x, y);
      // A tween to time 50, so that every tick moves every image.
      image->AddKeyFrame(50);
      // The end position is set while the current time is 50. The time then goes back to 0, where
      // the next image's start position has to be set.
      action->SetCurrentTime(50);
      image->MoveTo(x + 20, y + 10);
      action->SetCurrentTime(0);
      image->CreateTween(0);
    }
    // The benchmark library decides how many ticks run, which can be far more than the tween's 50
    // units, so the action loops.
    action->SetLoopAnimation(true);
    action->SetPlaying(true);
    // One tick and paint before any timing, so that work done only for a first paint is not
    // measured.
    view->OnFrameTick();
    Paint();
  }
  ~Scene() {
    action->SetPlaying(false);
    view->Attach(nullptr);
  }

  void Paint() {
    QPainter painter(&target);
    view->Render(painter);
  }

  // The bare peer: the same pictures, already converted, into the same rectangles; with
  // fill, over one fill of the whole surface first, as any repaint needs.
  void BareLoop(bool fill) {
    QPainter painter(&target);
    if (fill) painter.fillRect(target.rect(), QColor(200, 200, 200));
    CPictureCache& cache = view->Pictures();
    // Goes from the last index down to 0, so that image 0 is drawn last and lies on top where
    // images overlap.
    for (int i = action->RawImageCount() - 1; i >= 0; --i) {
      const CSceneImage* image = action->RawImageAt(i);
      const QImage& picture = image->GetAnimation() ? cache.Frame(image->GetElement(), *image->GetAnimation())
                                                    : cache.Still(image->GetElement());
      const Rect r = image->GetViewRect();
      painter.drawImage(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), picture);
    }
  }
};

Scene* g_scene = nullptr;

void BM_BareDrawImageLoop(benchmark::State& state) {
  for (auto _ : state) {
    g_scene->BareLoop(false);
    benchmark::DoNotOptimize(g_scene->target.constBits());
  }
}

void BM_BareFillAndDrawImageLoop(benchmark::State& state) {
  for (auto _ : state) {
    g_scene->BareLoop(true);
    benchmark::DoNotOptimize(g_scene->target.constBits());
  }
}

void BM_CanvasRepaint(benchmark::State& state) {
  for (auto _ : state) {
    g_scene->Paint();
    benchmark::DoNotOptimize(g_scene->target.constBits());
  }
}

void BM_PreviewTick(benchmark::State& state) {
  for (auto _ : state) {
    // Both ticks come before the paint, so that it shows the new time and the new frame. The scene
    // keeps its state between iterations: each one goes on from where the last stopped.
    g_scene->view->OnTimeTick();
    g_scene->view->OnFrameTick();
    g_scene->Paint();
    benchmark::DoNotOptimize(g_scene->target.constBits());
  }
}

// With seven repetitions the sorted ratio at index 3 is the true middle. PrintRatio writes "us",
// which holds only while these benchmarks report in microseconds.
BENCHMARK(BM_BareDrawImageLoop)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_BareFillAndDrawImageLoop)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_CanvasRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond)->Repetitions(7);

void PrintRatio(const char* what, const char* peerName, const RatioReporter& reporter,
                const std::string& ours, const std::string& peer) {
  auto runs = [&](const std::string& name) {
    auto it = reporter.times.find(name);
    return it == reporter.times.end() ? std::vector<double>() : it->second;
  };
  std::vector<double> a = runs(ours), b = runs(peer);
  // A benchmark left out by a filter has no times and no median either; the lookup then gives 0
  // and nothing is printed.
  if (a.empty() || a.size() != b.size()) {
    // Only the aggregates were reported: the ratio of the medians.
    auto m = [&](const std::string& name) {
      auto it = reporter.medians.find(name);
      return it == reporter.medians.end() ? 0.0 : it->second;
    };
    if (m(ours) > 0 && m(peer) > 0)
      std::printf("%s / %s: median %.2f (%.0f us / %.0f us; goal <= 1.30)\n", what, peerName,
                  m(ours) / m(peer), m(ours), m(peer));
    return;
  }
  // Repetition i of one against repetition i of the other: they ran at nearly the same time.
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size(); ++i) ratios.push_back(a[i] / b[i]);
  // The median of the ratios can differ from the ratio of the medians printed beside it: 10, 20,
  // 30 against 10, 10, 30 gives ratios 1, 2, 1 with median 1, while the medians give 20 / 10 = 2.
  std::sort(ratios.begin(), ratios.end());
  std::printf(
      "%s / %s: min %.2f, median %.2f, max %.2f over %zu runs (median %.0f us / %.0f us; goal <= 1.30)\n",
      what, peerName, ratios.front(), ratios[ratios.size() / 2], ratios.back(), ratios.size(),
      RatioReporter::Median(a), RatioReporter::Median(b));
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform while QApplication is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  int status = 0;
  {
    // Lives in a block of its own so that the view, a widget, is gone before app is.
    Scene scene;
    g_scene = &scene;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto [peer, name] : {std::pair{"BM_BareDrawImageLoop", "drawImage loop"},
                              std::pair{"BM_BareFillAndDrawImageLoop", "fill + drawImage loop"}}) {
      PrintRatio("canvas repaint", name, reporter, "BM_CanvasRepaint", peer);
      PrintRatio("preview tick", name, reporter, "BM_PreviewTick", peer);
    }
    g_scene = nullptr;
  }
  benchmark::Shutdown();
  return status;
}
