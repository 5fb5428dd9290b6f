// Generating a large scene (20 actions, 2 000 images, 20 000 keyframes, 50 MB of media in
// 100 files) with WriteSceneFolder, against copying the same media files alone in the same
// run. Generation writes Config.pvs and VBScript.pvs and then copies the media, so the
// copy is the floor; the goal is at most 1.2 times it. Each iteration writes into a fresh
// folder (removed outside the timed part), so both runs do the same file-system work.
//
//   generate_bench
//   generate_bench --benchmark_filter=Text   only the two text files, no media
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// The media files and the project, made once per run and removed at exit.
struct Corpus {
  fs::path root;
  std::vector<std::string> media;
  std::unique_ptr<pelio::CPelioSceneDoc> doc;

  Corpus() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("pelio-generate-bench-" + std::to_string(rd()));
    fs::create_directories(root / "media");
    std::mt19937 rng(42);
    std::string bytes(kMediaBytes / kMediaFiles, '\0');
    for (int i = 0; i < kMediaFiles; ++i) {
      for (auto& b : bytes) b = static_cast<char>(rng());
      fs::path p = root / "media" / ("picture" + std::to_string(i) + (i % 2 ? ".gif" : ".jpg"));
      std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      media.push_back(p.string());
    }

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
      for (int i = 0; i < kImagesPerAction; ++i) {
        pelio::CSceneImage* image =
            action->AddImage(elements[static_cast<size_t>((a * kImagesPerAction + i) % kMediaFiles)]);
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
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

fs::path FreshTarget(benchmark::State& state) {
  state.PauseTiming();
  fs::path target = TheCorpus().root / "out";
  std::error_code ec;
  fs::remove_all(target, ec);
  fs::create_directories(target);
  state.ResumeTiming();
  return target;
}

void BM_CopyMediaOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    for (size_t i = 0; i < c.media.size(); ++i)
      fs::copy_file(c.media[i],
                    target / ("E" + std::to_string(100000 + i) + fs::path(c.media[i]).extension().string()),
                    fs::copy_options::overwrite_existing);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMediaBytes));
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
}

void BM_ConfigFileOnly(benchmark::State& state) {
  Corpus& c = TheCorpus();
  pelio::CQuietPrompt prompt;
  for (auto _ : state) {
    fs::path target = FreshTarget(state);
    if (!pelio::WriteConfigFile(*c.doc, target.string(), prompt)) state.SkipWithError("writing failed");
  }
}

BENCHMARK(BM_CopyMediaOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GenerateScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextFilesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptTextOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptFileOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptBytesWriteOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ConfigFileOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
