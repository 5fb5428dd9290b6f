// Opening and saving a large project (200 elements, 20 actions, 2 000 images, 20 000
// keyframes) against decoding its pictures alone, measured in the same run. The goal:
// what opening and saving cost beyond the decoding stays under a tenth of it.
//
// Two sets of pictures: small 96 x 96 ones, and ones of the design area's size (310 x 230),
// which is what scene pictures usually are. The benchmark argument picks the set.
//
// Scaled: the small-picture project at 1, 4 and 16 times the elements and images (up to
// 2 880 elements and 32 000 images), opened and its pictures decoded; the lines at the end
// give what opening costs beyond the decoding at 4x and 16x against 1x (linear: 4 and 16).
// Opening each of them, beyond the decoding, is measured against pugixml loading the same
// file and reading every attribute of every element (the goal: at most half of that): once
// from separate runs, and once with the runs measured back to back in each iteration, which
// pairs each open with the decoding and the reading of the same moment. An open decodes the
// pictures on other threads while it reads the library; the one-thread open, which decodes
// them all itself, shows what the reading costs beyond the decoding.
// Saving each of them is measured against writing the same bytes atomically, synced and
// renamed as the save does (the goal: at most 1.5 times that), and scales the same way;
// the text made in memory alone shows what the save adds to the writing.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "CaseTimes.h"
#include "document/PelioSceneDoc.h"
#include "env/FileOps.h"
#include "imaging/GdipImage.h"
#include "imaging/PictureReadAhead.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/SoundElement.h"

namespace {

using namespace pelio;

constexpr int kPictures = 180;
constexpr int kSounds = 20;
constexpr int kActions = 20;
constexpr int kImagesPerAction = 100;
constexpr int kKeyFramesPerImage = 10;

struct PictureSize {
  int width;
  int height;
};
constexpr PictureSize kPictureSizes[] = {{96, 96}, {310, 230}};

bool WriteJpeg(const std::string& path, PictureSize size, int seed) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(size.width);
  cinfo.image_height = static_cast<JDIMENSION>(size.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(size.width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < size.width; ++x) {
      row[static_cast<size_t>(x) * 3] = static_cast<JSAMPLE>((x * 7 + seed) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<JSAMPLE>((y * 5 + seed * 3) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(((x ^ y) + seed) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

// The project and its media, made once for the whole run in a temporary folder.
struct BigProject {
  std::filesystem::path folder;
  std::vector<std::string> pictures;
  std::string project;
  bool ok = false;

  explicit BigProject(PictureSize size, int scale = 1) {
    folder =
        std::filesystem::temp_directory_path() / ("pelio-project-bench-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(size.width) + "-" + std::to_string(scale));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kPictures * scale; ++i) {
      std::string path = (folder / ("p" + std::to_string(i) + ".jpg")).string();
      if (!WriteJpeg(path, size, i)) return;
      pictures.push_back(path);
    }
    CPelioSceneDoc doc;
    if (!doc.NewProject()) return;
    CElementsLibrary* lib = doc.GetElementsLibrary();
    std::vector<CImageElement*> images;
    for (const std::string& p : pictures) images.push_back(static_cast<CImageElement*>(lib->Import(p)));
    for (int i = 0; i < kSounds; ++i) {
      std::string path = (folder / ("s" + std::to_string(i) + ".wav")).string();
      std::FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) return;
      std::fputs("RIFF", f);
      std::fclose(f);
      if (!lib->Import(path)) return;
    }
    for (int a = 0; a < kActions; ++a) {
      CAction* action = doc.GetActionList()->AddAction();
      for (int i = 0; i < kImagesPerAction * scale; ++i) {
        CSceneImage* image =
            action->AddImage(images[static_cast<size_t>((a * kImagesPerAction * scale + i) % images.size())]);
        for (int k = 1; k < kKeyFramesPerImage; ++k) {
          CKeyFrame* frame = image->AddKeyFrame(k * 10 + a);
          if (!frame) return;
          frame->SetLeft(k * 3 + i);
          frame->SetTop(k * 2 - i);
        }
        image->CreateTween(0);
      }
    }
    project = (folder / "big.psn").string();
    ok = doc.SaveProject(project);
  }
  ~BigProject() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

BigProject& Project(const benchmark::State& state) {
  static BigProject small(kPictureSizes[0]);
  static BigProject designSized(kPictureSizes[1]);
  return state.range(0) == 0 ? small : designSized;
}

void PictureSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

// Decoding the library's pictures, as opening the project does once per element.
void BM_DecodePictures(benchmark::State& state) {
  BigProject& p = Project(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state) {
    for (const std::string& path : p.pictures) {
      CGdipImage image;
      benchmark::DoNotOptimize(image.Load(path));
    }
  }
  const PictureSize size = kPictureSizes[state.range(0)];
  state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}
BENCHMARK(BM_DecodePictures)->Apply(PictureSizes);

void BM_OpenProject(benchmark::State& state) {
  BigProject& p = Project(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state) {
    CPelioSceneDoc doc;
    if (!doc.OnOpenDocument(p.project)) return state.SkipWithError("open failed");
    benchmark::DoNotOptimize(doc.GetActionList());
  }
}
BENCHMARK(BM_OpenProject)->Apply(PictureSizes);

void BM_SaveProject(benchmark::State& state) {
  BigProject& p = Project(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  CPelioSceneDoc doc;
  if (!doc.OnOpenDocument(p.project)) return state.SkipWithError("open failed");
  std::string out = (p.folder / "saved.psn").string();
  for (auto _ : state) benchmark::DoNotOptimize(doc.SaveProject(out));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_SaveProject)->Apply(PictureSizes);

BigProject& Scaled(const benchmark::State& state) {
  static std::map<int64_t, std::unique_ptr<BigProject>> projects;
  auto& p = projects[state.range(0)];
  if (!p) p = std::make_unique<BigProject>(kPictureSizes[0], static_cast<int>(state.range(0)));
  return *p;
}

void BM_DecodeScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state) {
    for (const std::string& path : p.pictures) {
      CGdipImage image;
      benchmark::DoNotOptimize(image.Load(path));
    }
  }
}

bool OpenWith(const BigProject& p, int pictureThreads) {
  CPelioSceneDoc doc;
  doc.SetPictureThreads(pictureThreads);
  return doc.OnOpenDocument(p.project);
}

void BM_OpenScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state)
    if (!OpenWith(p, kReadAheadAutomatic)) return state.SkipWithError("open failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p.project));
}

void BM_OpenOneThreadScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state)
    if (!OpenWith(p, 0)) return state.SkipWithError("open failed");
}

// The peer of an open: pugixml loading the same file, then every element visited and
// every attribute's name and value read through, as a reader of the file would.
std::size_t ReadEveryAttribute(const pugi::xml_document& doc) {
  std::size_t sum = 0;
  for (pugi::xml_node n = doc.first_child(); n;) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      sum += std::strlen(a.name()) + std::strlen(a.value());
    if (pugi::xml_node child = n.first_child()) {
      n = child;
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return sum;
}

void BM_PugiReadScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_file(p.project.c_str())) return state.SkipWithError("pugixml could not read the file");
    benchmark::DoNotOptimize(ReadEveryAttribute(doc));
  }
}

// What closing an opened project costs: the document and every object of its model let
// go, the open itself not timed.
void BM_CloseScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  for (auto _ : state) {
    auto doc = std::make_unique<CPelioSceneDoc>();
    if (!doc->OnOpenDocument(p.project)) return state.SkipWithError("open failed");
    const auto start = std::chrono::steady_clock::now();
    doc.reset();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// The four measured back to back in every iteration, in an order that turns from one
// iteration to the next: each open is set against the decoding and the pugixml reading of the
// same moment, which a busy machine changes less than it changes separate runs.
struct PairedRuns {
  std::vector<double> beyond[2];  // ms, the open and the one-thread open
  std::vector<double> ratio[2];   // beyond decoding / pugixml
};
std::map<int64_t, PairedRuns>& Paired() {
  static std::map<int64_t, PairedRuns> runs;
  return runs;
}

void BM_OpenPairedScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  using Clock = std::chrono::steady_clock;
  const auto timed = [](auto&& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  PairedRuns& runs = Paired()[state.range(0)];
  int turn = 0;
  for (auto _ : state) {
    double ms[4] = {};  // decoding, open, one-thread open, pugixml
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
      const int which = (turn + k) % 4;
      ms[which] = timed([&] {
        if (which == 0) {
          for (const std::string& path : p.pictures) {
            CGdipImage image;
            benchmark::DoNotOptimize(image.Load(path));
          }
        } else if (which == 1 || which == 2) {
          ok = OpenWith(p, which == 1 ? kReadAheadAutomatic : 0) && ok;
        } else {
          pugi::xml_document doc;
          ok = doc.load_file(p.project.c_str()) && ok;
          benchmark::DoNotOptimize(ReadEveryAttribute(doc));
        }
      });
    }
    ++turn;
    if (!ok) return state.SkipWithError("open or pugixml failed");
    for (int open = 0; open < 2; ++open) {
      runs.beyond[open].push_back(ms[1 + open] - ms[0]);
      runs.ratio[open].push_back((ms[1 + open] - ms[0]) / ms[3]);
    }
    state.SetIterationTime(std::max(ms[2] - ms[0], 0.0) / 1000);
  }
}

void BM_SaveScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  CPelioSceneDoc doc;
  if (!doc.OnOpenDocument(p.project)) return state.SkipWithError("open failed");
  const std::string out = (p.folder / "saved.psn").string();
  for (auto _ : state)
    if (!doc.SaveProject(out)) state.SkipWithError("save failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

// The text alone, made in memory as autosave makes it: what the save adds to its writing.
void BM_FileBytesScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  CPelioSceneDoc doc;
  if (!doc.OnOpenDocument(p.project)) return state.SkipWithError("open failed");
  for (auto _ : state) benchmark::DoNotOptimize(doc.ProjectFileBytes(p.folder.string()));
}

// The floor of a save: the same bytes, already made, written the way the save writes.
void BM_WriteBytesScaled(benchmark::State& state) {
  BigProject& p = Scaled(state);
  if (!p.ok) return state.SkipWithError("could not make the project");
  CPelioSceneDoc doc;
  if (!doc.OnOpenDocument(p.project)) return state.SkipWithError("open failed");
  const std::string bytes = doc.ProjectFileBytes(p.folder.string()).value_or(std::string());
  const std::string out = (p.folder / "written.psn").string();
  for (auto _ : state)
    if (!WriteFileAtomically(out, bytes)) state.SkipWithError("write failed");
}

void Scales(benchmark::internal::Benchmark* b) {
  b->ArgName("scale")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_DecodeScaled)->Apply(Scales);
BENCHMARK(BM_OpenScaled)->Apply(Scales);
BENCHMARK(BM_OpenOneThreadScaled)->Apply(Scales);
BENCHMARK(BM_PugiReadScaled)->Apply(Scales);
BENCHMARK(BM_OpenPairedScaled)->Apply(Scales)->UseManualTime();
BENCHMARK(BM_CloseScaled)->Apply(Scales)->UseManualTime();
BENCHMARK(BM_SaveScaled)->Apply(Scales);
BENCHMARK(BM_WriteBytesScaled)->Apply(Scales);
BENCHMARK(BM_FileBytesScaled)->Apply(Scales);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CaseTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.times;
  const char* const opens[2][2] = {{"BM_OpenScaled", "open"}, {"BM_OpenOneThreadScaled", "one-thread open"}};
  for (const auto& [bench, what] : opens) {
    auto beyond = [&](const char* scale) {
      return bench::Median(t[std::string(bench) + "/scale:" + scale]) -
             bench::Median(t[std::string("BM_DecodeScaled/scale:") + scale]);
    };
    const double one = beyond("1");
    if (one > 0)
      std::printf("%s beyond decoding at 4x / 16x: %.2f / %.2f x the cost of 1x (linear: 4 / 16)\n", what,
                  beyond("4") / one, beyond("16") / one);
    for (const char* scale : {"1", "4", "16"}) {
      const auto& open = t[std::string(bench) + "/scale:" + scale];
      const auto& decode = t[std::string("BM_DecodeScaled/scale:") + scale];
      const auto& pugi = t[std::string("BM_PugiReadScaled/scale:") + scale];
      std::vector<double> r;
      for (size_t i = 0; i < open.size() && i < decode.size() && i < pugi.size(); ++i)
        if (pugi[i] > 0) r.push_back((open[i] - decode[i]) / pugi[i]);
      if (r.empty()) continue;
      std::sort(r.begin(), r.end());
      std::printf(
          "%s beyond decoding / pugixml reading every attribute, %sx: %.2f / %.2f / %.2f (min / median / max, "
          "%zu runs; goal <= 0.5)\n",
          what, scale, r.front(), r[r.size() / 2], r.back(), r.size());
    }
  }
  const auto spread = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return std::vector<double>{v.front(), v[v.size() / 2], v.back()};
  };
  for (int open = 0; open < 2; ++open) {
    const char* what = opens[open][1];
    for (const auto& [scale, runs] : Paired()) {
      if (runs.ratio[open].empty()) continue;
      const std::vector<double> r = spread(runs.ratio[open]);
      std::printf(
          "%s beyond decoding / pugixml reading every attribute, measured in the same iterations, %dx: %.2f / "
          "%.2f / %.2f (min / median / max, %zu iterations; goal <= 0.5)\n",
          what, static_cast<int>(scale), r[0], r[1], r[2], runs.ratio[open].size());
    }
    if (Paired().count(1) && !Paired()[1].beyond[open].empty()) {
      const double one = spread(Paired()[1].beyond[open])[1];
      const auto times = [&](int64_t scale) {
        return Paired().count(scale) && !Paired()[scale].beyond[open].empty()
                   ? spread(Paired()[scale].beyond[open])[1] / one
                   : 0.0;
      };
      if (one > 0)
        std::printf("%s beyond decoding, measured in the same iterations, at 4x / 16x: %.2f / %.2f x the cost of "
                    "1x (linear: 4 / 16)\n",
                    what, times(4), times(16));
    }
  }
  for (const char* scale : {"1", "4", "16"}) {
    const auto& save = t[std::string("BM_SaveScaled/scale:") + scale];
    const auto& write = t[std::string("BM_WriteBytesScaled/scale:") + scale];
    std::vector<double> r;
    for (size_t i = 0; i < save.size() && i < write.size(); ++i)
      if (write[i] > 0) r.push_back(save[i] / write[i]);
    if (r.empty()) continue;
    std::sort(r.begin(), r.end());
    std::printf(
        "save / writing its bytes, %sx: %.2f / %.2f / %.2f (min / median / max, %zu runs; goal <= 1.5)\n",
        scale, r.front(), r[r.size() / 2], r.back(), r.size());
  }
  const double save1 = bench::Median(t["BM_SaveScaled/scale:1"]);
  if (save1 > 0)
    std::printf("save at 4x / 16x: %.2f / %.2f x the time of 1x (linear: 4 / 16)\n",
                bench::Median(t["BM_SaveScaled/scale:4"]) / save1,
                bench::Median(t["BM_SaveScaled/scale:16"]) / save1);
  return 0;
}
