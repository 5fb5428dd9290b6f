// One tick of the scene player over an action of many images, against evaluating the same
// images' keyframes with EvaluateAt in the same run; the goal is at most twice that, and
// linear growth: each case runs at 100, 400 and 1 600 images (1, 4 and 16 times). Load
// reads a generated folder of the same project and reports the memory the player holds
// afterwards as a multiple of the script's size (the goal is at most 3). At the end a
// child process loads and plays a folder of 8 000 images (a script of about 25 MB) as
// `play` does and reports its peak resident size against the script's size.
//
//   play_bench
//   play_bench --benchmark_filter=Load     the folder read alone
//   play_bench --peak-images=N             the peak-size play with N images (0: none)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "generation/ScriptWriter.h"
#include "generation/player/DocumentScene.h"
#include "generation/player/ScenePlayer.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerImage = 10;
constexpr int kElements = 50;

// A project of one looping action with n images, made once per size.
struct Project {
  std::unique_ptr<pelio::CPelioSceneDoc> doc;
  std::vector<pelio::CSceneImage*> images;
  int lastTime = 0;

  explicit Project(int n) {
    doc = std::make_unique<pelio::CPelioSceneDoc>();
    doc->OpenEmptyProject();
    doc->SetLoading(true);
    doc->GetSceneInfo()->AssignName("Bench");
    std::vector<pelio::CImageElement*> elements;
    for (int i = 0; i < kElements; ++i) {
      auto e = std::make_unique<pelio::CImageElement>(doc.get(), doc->GetElementsLibrary());
      e->AssignName("picture" + std::to_string(i));
      e->SetFileName("/nonexistent/picture" + std::to_string(i) + (i % 2 ? ".gif" : ".jpg"));
      e->SetPictureSize(64, 48);
      elements.push_back(static_cast<pelio::CImageElement*>(doc->GetElementsLibrary()->Add(std::move(e))));
    }
    pelio::CAction* action = doc->GetActionList()->AddAction();
    action->AssignLoopAnimation(true);
    for (int i = 0; i < n; ++i) {
      pelio::CSceneImage* image = action->AddImage(elements[static_cast<size_t>(i % kElements)]);
      image->AssignSize(64, 48);
      for (int k = 1; k < kKeysPerImage; ++k) {
        const int t = k * 7 + i % 5;
        pelio::CKeyFrame* key = image->AddKeyFrame(t);
        key->SetLeft(k * 3 + i);
        key->SetTop(k * 2 + i % 11);
        key->SetAnimate(k % 2 == 0);
        lastTime = std::max(lastTime, t);
      }
      images.push_back(image);
    }
    doc->SetLoading(false);
  }
};

Project& ProjectOf(int n) {
  static std::map<int, std::unique_ptr<Project>> projects;
  auto& p = projects[n];
  if (!p) p = std::make_unique<Project>(n);
  return *p;
}

void BM_EvaluateAtPeer(benchmark::State& state) {
  Project& p = ProjectOf(static_cast<int>(state.range(0)));
  int t = 0;
  for (auto _ : state) {
    t = (t + 1) % (p.lastTime + 1);
    for (pelio::CSceneImage* image : p.images) image->EvaluateAt(t);
    benchmark::ClobberMemory();
  }
  state.counters["images"] = static_cast<double>(p.images.size());
}

void BM_PlayTick(benchmark::State& state) {
  Project& p = ProjectOf(static_cast<int>(state.range(0)));
  std::string error;
  auto scene = pelio::BuildDocumentScene(*p.doc, error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  pelio::CScenePlayer player;
  player.Load(std::move(scene->config), std::move(scene->script));
  if (!player.SceneOnInit(310, 230) || !player.SceneOnChangeAction(0)) {
    state.SkipWithError(player.LastError().c_str());
    return;
  }
  for (auto _ : state) {
    if (!player.TimerOnTimer(0)) state.SkipWithError(player.LastError().c_str());
    benchmark::ClobberMemory();
  }
  state.counters["images"] = static_cast<double>(p.images.size());
}

// Reads the generated Config.pvs and VBScript.pvs from disk, as `play` does.
void BM_PlayLoad(benchmark::State& state) {
  Project& p = ProjectOf(static_cast<int>(state.range(0)));
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("pelio-play-bench-" + std::to_string(rd()));
  fs::create_directories(dir);
  pelio::CQuietPrompt prompt;
  if (!pelio::WriteConfigFile(*p.doc, dir.string(), prompt) ||
      !pelio::WriteScriptFile(*p.doc, dir.string(), prompt)) {
    state.SkipWithError("writing failed");
    return;
  }
  const auto scriptBytes = static_cast<double>(fs::file_size(dir / "VBScript.pvs"));
  double held = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto player = std::make_unique<pelio::CScenePlayer>();
    if (!player->Load(dir.string())) state.SkipWithError(player->LastError().c_str());
    held = static_cast<double>(mallinfo2().uordblks - before);
    state.PauseTiming();
    player.reset();
    state.ResumeTiming();
  }
  state.counters["script_bytes"] = scriptBytes;
  state.counters["held_per_script_byte"] = held / scriptBytes;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_EvaluateAtPeer)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayTick)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayLoad)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS").
double StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::strtod(line.c_str() + n + 1, nullptr) * 1024;
  return 0;
}

// The child: loads the folder and plays action 0 as `play` does, the printed play handed
// on step by step and counted, then prints its resident size at the start, after the load
// and at its peak, and the bytes printed.
int PeakChild(const std::string& folder) {
  const double start = StatusBytes("VmRSS");
  pelio::CScenePlayer player;
  if (!player.Load(folder)) {
    std::fprintf(stderr, "%s\n", player.LastError().c_str());
    return 1;
  }
  const double loaded = StatusBytes("VmHWM");
  size_t printed = 0;
  if (!player.Play({0, std::nullopt, std::nullopt}, [&](std::string_view s) { printed += s.size(); })) {
    std::fprintf(stderr, "%s\n", player.LastError().c_str());
    return 1;
  }
  std::printf("%.0f %.0f %.0f %zu\n", start, loaded, StatusBytes("VmHWM"), printed);
  return 0;
}

// Runs the child on a generated folder of n images and prints its figures.
void ReportPeak(int n) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("pelio-play-peak-" + std::to_string(rd()));
  fs::create_directories(dir);
  {
    Project p(n);
    pelio::CQuietPrompt prompt;
    if (!pelio::WriteConfigFile(*p.doc, dir.string(), prompt) ||
        !pelio::WriteScriptFile(*p.doc, dir.string(), prompt)) {
      std::printf("peak size: writing the folder failed\n");
      return;
    }
  }
  const double script = static_cast<double>(fs::file_size(dir / "VBScript.pvs"));
  const std::string command =
      "'" + fs::read_symlink("/proc/self/exe").string() + "' --peak-rss-child '" + dir.string() + "'";
  FILE* child = popen(command.c_str(), "r");
  double start = 0, loaded = 0, peak = 0;
  unsigned long long printed = 0;
  const bool read = child && std::fscanf(child, "%lf %lf %lf %llu", &start, &loaded, &peak, &printed) == 4;
  if (child) pclose(child);
  if (!read) {
    std::printf("play memory: the child failed\n");
  } else {
    constexpr double kMiB = 1 << 20;
    std::printf(
        "play memory, %d images (%.1f MiB printed): peak %.1f MiB (%.1f MiB at start, %.1f MiB after load) "
        "for a %.1f MiB script: %.2f x the script, %.2f x beyond the start; goal <= 3\n",
        n, static_cast<double>(printed) / kMiB, peak / kMiB, start / kMiB, loaded / kMiB, script / kMiB,
        peak / script, (peak - start) / script);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-rss-child") == 0) return PeakChild(argv[2]);
  int peakImages = 8000;
  for (int k = 1; k < argc; ++k)
    if (std::strncmp(argv[k], "--peak-images=", 14) == 0) peakImages = std::atoi(argv[k] + 14);
  benchmark::Initialize(&argc, argv);
  bench::CaseTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.times;
  for (const char* n : {"100", "400", "1600"})
    bench::PrintRatio(std::string("play tick / EvaluateAt, ") + n + " images",
                      t[std::string("BM_PlayTick/") + n], t[std::string("BM_EvaluateAtPeer/") + n], "<= 2");
  for (const char* c : {"BM_PlayTick", "BM_EvaluateAtPeer", "BM_PlayLoad"}) {
    const double one = bench::Median(t[std::string(c) + "/100"]);
    if (one > 0)
      std::printf("%s at 4x / 16x the images: %.2f / %.2f x the time of 1x\n", c,
                  bench::Median(t[std::string(c) + "/400"]) / one,
                  bench::Median(t[std::string(c) + "/1600"]) / one);
  }
  if (peakImages > 0) ReportPeak(peakImages);
  return 0;
}
