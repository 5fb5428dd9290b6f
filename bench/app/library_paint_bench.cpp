// Painting the elements library view: 500 picture elements (thumbnails already made) in
// a 300 x 1000 view, scrolled to a new place each time, against drawing the same 500
// thumbnails at the same places with a bare QPainter loop into the same QImage.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "RatioReporter.h"
#include "document/PelioSceneDoc.h"
#include "imaging/GdipImage.h"
#include "imaging/ImageFormat.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "shell/ElementThumbnails.h"
#include "shell/ElementsGrid.h"
#include "shell/ElementsView.h"

namespace {

// Fills a library with generated pictures and times its view against plain drawImage calls at the
// same scroll positions. main builds one Library and hands it to both benchmarks through
// g_library; both count steps from 0, turn them into positions with Top and paint into the same
// target. The bare side collects its thumbnails and their places before its timed loop, so that
// only drawing is measured there. At the end main divides the times, repetition by repetition.
constexpr int kElements = 500;
constexpr QSize kView(300, 1000);

// A picture of its own size and colour for every element, decoded as the library does.
std::shared_ptr<pelio::CGdipImage> MakePicture(int i) {
  // Widths run from 40 to 299 and heights from 30 to 199; element 10 is 150 x 50. The same pair of
  // sizes would come back only after 4420 elements, so all 500 differ.
  QImage image(40 + (i * 37) % 260, 30 + (i * 53) % 170, QImage::Format_RGB32);
  image.fill(QColor::fromHsv((i * 29) % 360, 180, 220));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  auto picture = std::make_shared<pelio::CGdipImage>();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  picture->LoadFromMemory(pelio::kFormatBmp, std::span(data, static_cast<size_t>(bytes.size())));
  return picture;
}

// The view is declared after the document, so it is destroyed first; the destructor detaches it
// before that. The folder, declared first, outlives both.
struct Library {
  // The elements' file is on disk, as in a healthy project.
  QTemporaryDir folder;
  pelio::CPelioSceneDoc doc;
  pelio::CElementsView view;
  QImage target{kView, QImage::Format_ARGB32_Premultiplied};
  int scrollRange = 0;

  Library() {
    doc.OpenEmptyProject();
    pelio::CElementsLibrary* library = doc.GetElementsLibrary();
    const std::string file = folder.filePath(QStringLiteral("picture.bmp")).toStdString();
    // One small file serves as the file of every element; the pictures themselves are set from
    // memory below.
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(file), "BMP");
    for (int i = 0; i < kElements; ++i) {
      auto element = std::make_unique<pelio::CImageElement>(&doc, library);
      element->AssignName("图片 " + std::to_string(i));
      element->SetFileName(file);
      auto picture = MakePicture(i);
      element->SetPictureSize(picture->GetWidth(), picture->GetHeight());
      element->SetPicture(std::move(picture));
      library->Add(std::move(element));
    }
    view.Attach(&doc);
    view.resize(kView);
    // Top divides by this, so it has to be set before the first call of Top and must not be 0.
    scrollRange = view.Grid().ScrollSize().height() - kView.height();
    // Every thumbnail made once, as a first scroll through the library would.
    for (int top = 0; top < scrollRange; top += kView.height()) Paint(top);
  }
  ~Library() { view.Attach(nullptr); }
  // Each step goes three rows and 7 pixels further, so that the rows are cut at changing heights,
  // and wraps round to stay between 0 and scrollRange - 1.
  int Top(int step) const { return (step * 3 * pelio::CElementsGrid::kRowPitch + step * 7) % scrollRange; }
  void Paint(int top) {
    QPainter painter(&target);
    painter.translate(0, -top);
    view.Paint(painter, QRect(QPoint(0, top), kView));
  }
};

Library* g_library = nullptr;

void BM_ElementsViewPaint(benchmark::State& state) {
  int step = 0;
  for (auto _ : state) {
    g_library->Paint(g_library->Top(step++));
    benchmark::DoNotOptimize(g_library->target.constBits());
  }
}

void BM_BareQPainterLoop(benchmark::State& state) {
  // The same thumbnails, made by the view's own cache, at their cells' picture areas.
  pelio::CElementThumbnails thumbnails;
  const pelio::CElementsLibrary& library = *g_library->doc.GetElementsLibrary();
  const pelio::CElementsGrid grid = g_library->view.Grid();
  std::vector<std::pair<QPoint, QImage>> pictures;
  for (int i = 0; i < kElements; ++i) {
    const QRect area = grid.PictureRect(i);
    const auto& t = thumbnails.Get(*library.ElementAt(i), library, area.size(), 1.0);
    // The thumbnail's place is relative to the cell's picture area, hence the sum. Copying a
    // QImage shares its pixels, so the list costs little.
    pictures.emplace_back(area.topLeft() + t.place.topLeft(), t.image);
  }
  int step = 0;
  for (auto _ : state) {
    const int top = g_library->Top(step++);
    QPainter painter(&g_library->target);
    // Given in image coordinates, so it has to come before the shift.
    painter.fillRect(QRect(QPoint(0, 0), kView), Qt::white);
    painter.translate(0, -top);
    for (const auto& [at, image] : pictures) painter.drawImage(at, image);
    painter.end();
    benchmark::DoNotOptimize(g_library->target.constBits());
  }
}

BENCHMARK(BM_BareQPainterLoop)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ElementsViewPaint)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Holds a widget, so it is created after app and, as a later local, destroyed before it.
  Library library;
  g_library = &library;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::vector<double> ratios;
  // For a benchmark that did not run, the lookup adds an empty list, which leaves no pairs below
  // and prints nothing. Adding the second entry does not move the first, so both references stay
  // valid.
  const auto& view = reporter.times["BM_ElementsViewPaint"];
  const auto& bare = reporter.times["BM_BareQPainterLoop"];
  for (size_t i = 0; i < std::min(view.size(), bare.size()); ++i)
    if (bare[i] > 0) ratios.push_back(view[i] / bare[i]);
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("view / bare loop = %.2f median, %.2f min, %.2f max over %zu repetitions (goal <= 1.50)\n",
                RatioReporter::Median(ratios), ratios.front(), ratios.back(), ratios.size());
  }
  return 0;
}
