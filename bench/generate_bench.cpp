// Generating a large scene (20 actions, 2 000 images, 20 000 keyframes, 50 MB of media in
// 100 files) with WriteSceneFolder, against copying the same media files alone in the same
// run. Generation writes Config.pvs and VBScript.pvs and copies the media, so the copy is
// the floor; the goal is at most 1.2 times it. Each iteration writes into a fresh folder
// (removed outside the timed part, and after the case), so both runs do the same
// file-system work.
//
// Scaled: the scene at 1, 4 and 16 times its images and media files (up to 32 000 images
// and 800 MB of media), generated and its media copied; the lines at the end give each
// scale's ratio and the generation's time at 4x and 16x against 1x (linear: 4 and 16).
// The scaled media files are hard links to the 100 files of the large scene, so the
// source side costs no disk; only the copies written by the running case take room.
//
//   generate_bench
//   generate_bench --benchmark_filter=Text     only the two text files, no media
//   generate_bench --benchmark_filter=Scaled   the scaling cases alone
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CaseTimes.h"
#include "document/PelioSceneDoc.h"
#include "env/QuietPrompt.h"
#include "generation/ConfigWriter.h"
#include "generation/SceneGenerator.h"
#include "generation/ScriptWriter.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kActions = 20;
constexpr int kImagesPerAction = 100;
constexpr int kKeysPerImage = 10;
constexpr int kMediaFiles = 100;
constexpr std::size_t kMediaBytes = 50u << 20;

// The media files and the project, made once per run and removed at exit. At scale n the
// project has n times the images per action and n times the media files; the files past
// the first 100 are hard links to those.
struct Corpus {
  fs::path root;
  std::vector<std::string> media;
  std::unique_ptr<pelio::CPelioSceneDoc> doc;
  bool ok = true;

  explicit Corpus(int scale = 1, const Corpus* base = nullptr) {
    std::random_device rd;
    root = fs::temp_directory_path() /
           ("pelio-generate-bench-" + std::to_string(rd()) + "-" + std::to_string(scale));
    fs::create_directories(root / "media");
    if (base) {
      for (int i = 0; i < kMediaFiles * scale; ++i) {
        const fs::path from = base->media[static_cast<size_t>(i % kMediaFiles)];
        const fs::path p = root / "media" / ("picture" + std::to_string(i) + from.extension().string());
        std::error_code ec;
        fs::create_hard_link(from, p, ec);
        if (ec) ok = false;
        media.push_back(p.string());
      }
    } else {
      std::mt19937 rng(42);
      std::string bytes(kMediaBytes / kMediaFiles, '\0');
      for (int i = 0; i < kMediaFiles; ++i) {
        for (auto& b : bytes) b = static_cast<char>(rng());
        fs::path p = root / "media" / ("picture" + std::to_string(i) + (i % 2 ? ".gif" : ".jpg"));
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        media.push_back(p.string());
      }
    }

    const int imagesPerAction = kImagesPerAction * scale;
    doc = std::make_unique<pelio::CPelioSceneDoc>();
    doc->OpenEmptyProject();
    doc->SetLoading(true);
    doc->GetSceneInfo()->AssignName("Bench");
    std::vector<pelio::CImageElement*> elements;
    for (const auto& path : media) {
      auto e = std::make_unique<pelio::CImageElement>(doc.get(), doc->GetElementsLibrary());
      e->AssignName(fs::path(path).stem().string());
      e->SetFileName(path);
      e->SetPictureSize(64, 48);
      elements.push_back(static_cast<pelio::CImageElement*>(doc->GetElementsLibrary()->Add(std::move(e))));
    }
    for (int a = 0; a < kActions; ++a) {
      pelio::CAction* action = doc->GetActionList()->AddAction();
      for (int i = 0; i < imagesPerAction; ++i) {
        pelio::CSceneImage* image =
            action->AddImage(elements[static_cast<size_t>((a * imagesPerAction + i) % elements.size())]);
        image->AssignSize(64, 48);
        for (int k = 1; k < kKeysPerImage; ++k) {
          pelio::CKeyFrame* key = image->AddKeyFrame(k * 7 + i % 5);
          key->SetLeft(k * 3 + i);
          key->SetTop(k * 2 + a);
          key->SetAnimate(k % 2 == 0);
        }
      }
    }
    doc->SetLoading(false);
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Corpus(const Corpus&) = delete;
  Corpus& operator=(const Corpus&) = delete;
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

Corpus& Scaled(const benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  if (scale == 1) return TheCorpus();
  static std::map<int, std::unique_ptr<Corpus>> corpora;
  auto& c = corpora[scale];
  if (!c) c = std::make_unique<Corpus>(scale, &TheCorpus());
  return *c;
}

fs::path FreshTarget(benchmark::State& state, const Corpus& c = TheCorpus()) {
  state.PauseTiming();
  fs::path target = c.root / "out";
  std::error_code ec;
  fs::remove_all(target, ec);
  fs::create_directories(target);
  state.ResumeTiming();
  return target;
}

// The last iteration's folder, removed once the case is done: the large scales' copies
// would otherwise stay on the disk for the rest of the run.
void RemoveTarget(const Corpus& c) {
  std::error_code ec;
  fs::remove_all(c.root / "out", ec);
}

void CopyMedia(const Corpus& c, const fs::path& target) {
  for (size_t i = 0; i < c.media.size(); ++i)
    fs::copy_file(c.media[i],
                  target / ("E" + std::to_string(100000 + i) + fs::path(c.media[i]).extension().string()),
                  fs::copy_options::overwrite_existing);
}

void BM_CopyMediaOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  for (auto _ : state) CopyMedia(c, FreshTarget(state));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMediaBytes));
  RemoveTarget(c);
}

void BM_GenerateScene(benchmark::State& state) {
  Corpus& c = TheCorpus();
  pelio::CQuietPrompt prompt;
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    if (!pelio::WriteSceneFolder(*c.doc, target.string(), prompt, false))
      state.SkipWithError("generation failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMediaBytes));
  state.counters["script_bytes"] = static_cast<double>(fs::file_size(c.root / "out" / "VBScript.pvs"));
  RemoveTarget(c);
}

void BM_TextFilesOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  pelio::CQuietPrompt prompt;
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    if (!pelio::WriteConfigFile(*c.doc, target.string(), prompt) ||
        !pelio::WriteScriptFile(*c.doc, target.string(), prompt))
      state.SkipWithError("writing failed");
  }
  RemoveTarget(c);
}

void BM_ScriptTextOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  for (auto _ : state) benchmark::DoNotOptimize(pelio::BuildScriptText(*c.doc));
}

void BM_ScriptFileOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  pelio::CQuietPrompt prompt;
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    if (!pelio::WriteScriptFile(*c.doc, target.string(), prompt)) state.SkipWithError("writing failed");
  }
  RemoveTarget(c);
}

// The floor for the script file: its bytes, already made, written in one call.
void BM_ScriptBytesWriteOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  const std::string text = pelio::BuildScriptText(*c.doc).value_or(std::string());
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    std::ofstream(target / "VBScript.pvs", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  RemoveTarget(c);
}

void BM_ConfigFileOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  pelio::CQuietPrompt prompt;
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    if (!pelio::WriteConfigFile(*c.doc, target.string(), prompt)) state.SkipWithError("writing failed");
  }
  RemoveTarget(c);
}

void BM_CopyScaled(benchmark::State& state) {
  Corpus& c = Scaled(state);
  if (!c.ok) return state.SkipWithError("could not link the media");
  for (auto _ : state) CopyMedia(c, FreshTarget(state, c));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMediaBytes) *
                          state.range(0));
  RemoveTarget(c);
}

void BM_GenerateScaled(benchmark::State& state) {
  Corpus& c = Scaled(state);
  if (!c.ok) return state.SkipWithError("could not link the media");
  pelio::CQuietPrompt prompt;
  for (auto _ : state) {
    fs::path target = FreshTarget(state, c);
    if (!pelio::WriteSceneFolder(*c.doc, target.string(), prompt, false))
      state.SkipWithError("generation failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMediaBytes) *
                          state.range(0));
  RemoveTarget(c);
}

BENCHMARK(BM_CopyMediaOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GenerateScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextFilesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptTextOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptFileOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptBytesWriteOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ConfigFileOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A second per repetition is a few iterations even at 16x (800 MB a copy).
void Scales(benchmark::internal::Benchmark* b) {
  b->ArgName("scale")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}
BENCHMARK(BM_CopyScaled)->Apply(Scales);
BENCHMARK(BM_GenerateScaled)->Apply(Scales);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CaseTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.times;
  bench::PrintRatio("generate / media copy", t["BM_GenerateScene/"], t["BM_CopyMediaOnly/"], "<= 1.2");
  for (const char* scale : {"1", "4", "16"})
    bench::PrintRatio(std::string("generate / media copy, ") + scale + "x",
                      t[std::string("BM_GenerateScaled/scale:") + scale],
                      t[std::string("BM_CopyScaled/scale:") + scale], "<= 1.2");
  for (const char* c : {"BM_GenerateScaled", "BM_CopyScaled"}) {
    const double one = bench::Median(t[std::string(c) + "/scale:1"]);
    if (one > 0)
      std::printf("%s at 4x / 16x: %.2f / %.2f x the time of 1x (linear: 4 / 16)\n", c,
                  bench::Median(t[std::string(c) + "/scale:4"]) / one,
                  bench::Median(t[std::string(c) + "/scale:16"]) / one);
  }
  return 0;
}
