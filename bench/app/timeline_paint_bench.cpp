// Repainting the timeline's keyframe grid: an action of 200 images with 20 keyframes each
// (tweens among them) at 1600 x 300, against the bare QPainter calls that draw the same
// rectangles, lines, circles and numbers into the same QImage. The bare calls are the
// grid's own, taken down once by a recording paint engine, so both sides paint exactly
// the same pixels; the ratio is what reading the model and laying out the grid cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "RatioReporter.h"
#include "document/PelioSceneDoc.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "shell/CanvasFont.h"
#include "timeline/FrameGridPainter.h"
#include "timeline/TimelineGeometry.h"

namespace {

// Records what the keyframe grid draws, then times the grid against a replay of that record. main
// first paints the grid on a CRecordingDevice, whose engine turns each call into an Op, and copies
// the list to g_ops; this has to happen before the benchmarks run, as BM_BareQPainterCalls replays
// that list. Both benchmarks paint into the target of the one Scene that g_scene points to. The
// replay touches no model object, so the difference in time is the grid's own work.
constexpr int kImages = 200;
constexpr int kKeyFrames = 20;
constexpr QSize kGrid(1600, 300);

// One painter call as the grid made it.
struct Op {
  enum Kind { Rect, Ellipse, Text } kind;
  QRect rect;
  QBrush brush;
  QPen pen;
  QFont font;
  QPointF at;
  QString text;
};

// A paint engine that only writes down what reaches it.
class CRecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature makes QPainter hand its calls over as they are, instead of emulating
  // some of them with other primitives.
  CRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // QPainter reports only what has changed since the last call, so brush and pen are kept here and
  // copied into each Op. Fonts need no such copy, as every text item brings its own.
  void updateState(const QPaintEngineState& s) override {
    if (s.state() & DirtyBrush) brush_ = s.brush();
    if (s.state() & DirtyPen) pen_ = s.pen();
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) ops.push_back({Op::Rect, rects[i], brush_, pen_, {}, {}, {}});
  }
  // toRect rounds to whole pixels, so a rectangle with fractional edges is replayed at the nearest
  // integer ones.
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) ops.push_back({Op::Rect, rects[i].toRect(), brush_, pen_, {}, {}, {}});
  }
  void drawEllipse(const QRect& r) override { ops.push_back({Op::Ellipse, r, brush_, pen_, {}, {}, {}}); }
  void drawEllipse(const QRectF& r) override { drawEllipse(r.toRect()); }
  // p is the start of the baseline, which is also what drawText expects for a point, so the replay
  // can pass it on unchanged.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    ops.push_back({Op::Text, {}, brush_, pen_, item.font(), p, item.text()});
  }
  // Pure virtual in QPaintEngine, so it needs a body; pixmaps are left out of the record.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return QPaintEngine::User; }

  std::vector<Op> ops;

 private:
  QBrush brush_;
  QPen pen_;
};

class CRecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  // Mutable because paintEngine is const but has to return a pointer through which the painter can
  // change the engine.
  mutable CRecordingEngine engine;

 protected:
  // Describes a surface of the grid's size at 96 dpi and pixel ratio 1, the values QPainter asks
  // for when it sets up its window and sizes fonts.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return kGrid.width();
      case PdmHeight:
        return kGrid.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // This metric is the ratio times a fixed scale, so the bare scale stands for a ratio of 1.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      case PdmDepth:
        return 32;
      default:
        return 0;
    }
  }
};

struct Scene {
  pelio::CPelioSceneDoc doc;
  pelio::GridPicture picture;
  QImage target{kGrid, QImage::Format_ARGB32_Premultiplied};

  Scene() {
    doc.OpenEmptyProject();
    doc.SetLoading(true);
    auto element = std::make_unique<pelio::CImageElement>(&doc, doc.GetElementsLibrary());
    element->AssignName("pic");
    element->SetFileName("/media/pic.gif");
    element->SetPictureSize(40, 30);
    auto* pic = static_cast<pelio::CImageElement*>(doc.GetElementsLibrary()->Add(std::move(element)));
    pelio::CAction* action = doc.GetActionList()->AddAction();
    for (int i = 0; i < kImages; ++i) {
      pelio::CSceneImage* image = action->AddImage(pic);
      // Starts at 1 because each image already has a keyframe 0, used below; the 19 added here
      // make 20.
      for (int k = 1; k < kKeyFrames; ++k) {
        // i % 7 shifts the rows against each other but stays below the step of 12, so times within
        // an image rise and never collide: image 5 has its keyframe 3 at 41. The last possible
        // time is 234.
        pelio::CKeyFrame* frame = image->AddKeyFrame(k * 12 + i % 7);
        // Every third keyframe, moving by one from image to image: for image 5 these are keyframes
        // 1, 4, 7 and so on.
        frame->SetAnimate((i + k) % 3 == 0);
      }
      image->KeyFrameAt(0)->SetAnimate(i % 2 == 0);
    }
    doc.SetLoading(false);
    doc.SelectObject(action);
    action->SelectImage(action->ImageAt(53), true);
    action->SetCurrentTime(130);
    picture.size = kGrid;
    // Scrolled into the middle of both the rows and the keyframes.
    picture.horzScroll = 100 * pelio::timeline::kUnitWidth;
    picture.vertScroll = 50 * pelio::timeline::kRowPitch;
    // A plain pointer into doc, so picture is usable only as long as doc lives.
    picture.action = action;
    picture.font = pelio::CanvasFont();
  }
};

Scene* g_scene = nullptr;
std::vector<Op> g_ops;

void BM_GridPaint(benchmark::State& state) {
  for (auto _ : state) {
    QPainter painter(&g_scene->target);
    pelio::CFrameGridPainter::Paint(painter, g_scene->picture);
    painter.end();
    benchmark::DoNotOptimize(g_scene->target.constBits());
  }
}

void BM_BareQPainterCalls(benchmark::State& state) {
  for (auto _ : state) {
    QPainter painter(&g_scene->target);
    painter.setFont(g_scene->picture.font);
    // The order of the record matters: later shapes cover earlier ones.
    for (const Op& op : g_ops) {
      switch (op.kind) {
        case Op::Rect:
          // Uses the brush colour alone; fillRect draws no outline and leaves the painter's pen
          // and brush as they are.
          painter.fillRect(op.rect, op.brush.color());
          break;
        case Op::Ellipse:
          painter.setPen(op.pen);
          painter.setBrush(op.brush);
          painter.drawEllipse(op.rect);
          break;
        case Op::Text:
          painter.setPen(op.pen);
          painter.drawText(op.at, op.text);
          break;
      }
    }
    // Ended by hand so that painting is complete before the pixels are handed over, as in
    // BM_GridPaint.
    painter.end();
    benchmark::DoNotOptimize(g_scene->target.constBits());
  }
}

BENCHMARK(BM_BareQPainterCalls)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Scene scene;
  g_scene = &scene;
  {
    CRecordingDevice device;
    QPainter painter(&device);
    pelio::CFrameGridPainter::Paint(painter, scene.picture);
    painter.end();
    // The engine is a member of the device and goes with it at the end of this block, so the list
    // is copied out.
    g_ops = device.engine.ops;
  }
  int counts[3] = {0, 0, 0};
  // The kinds serve as indices, Rect 0 to Text 2; a new kind needs a larger array.
  for (const Op& op : g_ops) ++counts[op.kind];
  std::printf("the grid draws %d rectangles and lines, %d circles and %d numbers\n", counts[Op::Rect],
              counts[Op::Ellipse], counts[Op::Text]);
  // Both sides must paint the same picture.
  QImage grid(kGrid, QImage::Format_ARGB32_Premultiplied), bare(kGrid, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&grid);
    pelio::CFrameGridPainter::Paint(painter, scene.picture);
  }
  std::swap(scene.target, bare);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("same picture: %s\n", scene.target == grid ? "yes" : "no");
  const auto& view = reporter.times["BM_GridPaint"];
  const auto& peer = reporter.times["BM_BareQPainterCalls"];
  std::vector<double> ratios;
  // Without a repetition count on the command line there is one pair, and minimum, median and
  // maximum are the same number. With an even count Median takes the upper of the two middle
  // values: index 2 of 4.
  for (size_t i = 0; i < std::min(view.size(), peer.size()); ++i)
    if (peer[i] > 0) ratios.push_back(view[i] / peer[i]);
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("grid / bare calls = %.2f median, %.2f min, %.2f max over %zu repetitions (goal <= 1.50)\n",
                RatioReporter::Median(ratios), ratios.front(), ratios.back(), ratios.size());
  } else if (reporter.medians["BM_BareQPainterCalls"] > 0) {
    // Only the aggregates were reported.
    std::printf("grid / bare calls = %.2f (medians; goal <= 1.50)\n",
                reporter.medians["BM_GridPaint"] / reporter.medians["BM_BareQPainterCalls"]);
  }
  return 0;
}
