// Packing folders of scene-like media with our cabinet writer against gcab -cz packing
// the same folder in the same run, both pinned to the same processors (taskset for gcab,
// the same affinity for this process, from which the writer takes its thread count): one
// core, two cores and every core this process may use. Each case runs gcab and ours
// interleaved, round after round, so that a change in the machine's load hits both;
// speedup is gcab's seconds over ours in the same round, printed at the end as min,
// median and max over the rounds (one per repetition), size our bytes over gcab's.
//
// Two folders: "media", mostly photos, palettes, sound and noise with some scripts (the
// bulk of a package), and "text", a project heavy in scripts and XML, which compresses well.
//
//   cab_bench                                   every case
//   cab_bench --benchmark_filter=Cores          the default level on 1, 2 and all cores
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/CabWriter.h"
#include "cabinet/MszipEncoder.h"

namespace {

namespace fs = std::filesystem;

// A folder is made once per run, the first time a case needs it, and removed at exit.
struct Corpus {
  fs::path root;
  fs::path source;
  std::uint64_t bytes = 0;

  explicit Corpus(bool textHeavy) {
    std::random_device rd;
    root = fs::temp_directory_path() / ("pelio-cab-bench-" + std::to_string(rd()));
    source = root / "scene";
    std::mt19937 rng(1234);
    const std::size_t MB = 1 << 20;
    if (textHeavy) {
      for (int i = 0; i < 6; ++i)
        Write("jpeg/E" + std::to_string(100000 + i) + ".jpg", Jpeg(rng, MB / 2 + i * 8000));
      for (int i = 0; i < 24; ++i)
        Write("gif/E" + std::to_string(200000 + i) + ".gif", Gif(rng, MB / 2 + i * 5000));
      for (int i = 0; i < 4; ++i)
        Write("wav/E" + std::to_string(300000 + i) + ".wav", Wav(rng, 2 * MB + i * 9000));
      for (int i = 0; i < 40; ++i)
        Write("text/Config" + std::to_string(i) + ".pvs", Text(rng, 120000 + i * 211));
      Write("random/blob.bin", Noise(rng, MB));
      while (bytes < 52 * MB) Write("text/pad" + std::to_string(bytes) + ".vbs", Text(rng, 300000));
      return;
    }
    // Sizes in the mix a scene folder has: photos and noise do not compress, GIF
    // palettes and PCM a little, scripts and XML a lot.
    for (int i = 0; i < 24; ++i)
      Write("jpeg/E" + std::to_string(100000 + i) + ".jpg", Jpeg(rng, 3 * MB / 4 + i * 8000));
    for (int i = 0; i < 16; ++i)
      Write("gif/E" + std::to_string(200000 + i) + ".gif", Gif(rng, MB / 2 + i * 5000));
    for (int i = 0; i < 6; ++i)
      Write("wav/E" + std::to_string(300000 + i) + ".wav", Wav(rng, 3 * MB + i * 9000));
    for (int i = 0; i < 40; ++i)
      Write("text/Config" + std::to_string(i) + ".pvs", Text(rng, 120000 + i * 211));
    for (int i = 0; i < 5; ++i)
      Write("random/blob" + std::to_string(i) + ".bin", Noise(rng, 2 * MB + 777 * i));
    while (bytes < 64 * MB) Write("text/pad" + std::to_string(bytes) + ".vbs", Text(rng, 100000));
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void Write(const std::string& rel, const std::string& data) {
    fs::path p = source / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
    bytes += data.size();
  }

  static std::string Noise(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
  }
  // Entropy-coded scan data: random bytes with byte stuffing after 0xFF, behind tables.
  static std::string Jpeg(std::mt19937& rng, std::size_t n) {
    std::string s = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00";
    for (int t = 0; t < 2; ++t) {
      s += "\xFF\xDB";
      for (int i = 0; i < 64; ++i) s += static_cast<char>(2 + i / 3 + t * 4);
    }
    while (s.size() < n) {
      char c = static_cast<char>(rng());
      s += c;
      if (c == '\xFF') s += '\0';
    }
    s.resize(n);
    return s;
  }
  // LZW output of small-palette pictures: codes with a skewed spread.
  static std::string Gif(std::mt19937& rng, std::size_t n) {
    std::string s = "GIF89a";
    std::geometric_distribution<int> g(0.02);
    while (s.size() < n) s += static_cast<char>(g(rng) & 0xFF);
    s.resize(n);
    return s;
  }
  // 16-bit stereo PCM: a few tones with noise.
  static std::string Wav(std::mt19937& rng, std::size_t n) {
    std::string s = "RIFF....WAVEfmt ";
    std::normal_distribution<double> noise(0, 300);
    for (std::size_t i = 0; s.size() < n; ++i) {
      double t = static_cast<double>(i) / 44100.0;
      double v = 8000 * std::sin(2 * M_PI * 440 * t) + 3000 * std::sin(2 * M_PI * 660 * t + 1) + noise(rng);
      auto x = static_cast<std::int16_t>(v);
      s += static_cast<char>(x & 0xFF);
      s += static_cast<char>((x >> 8) & 0xFF);
    }
    s.resize(n);
    return s;
  }
  static std::string Text(std::mt19937& rng, std::size_t n) {
    static const char* words[] = {
        "<Image ID=\"E", "\" Left=\"", "\" Top=\"",   "\" Visible=\"true\"/>\r\n", "Sub Timer_OnTimer()\r\n",
        "  If nTick > ", " Then\r\n",  "End Sub\r\n", "Scene.Images(\"",           "\").Left = "};
    std::string s;
    while (s.size() < n) {
      s += words[rng() % 10];
      s += std::to_string(rng() % 1000);
    }
    s.resize(n);
    return s;
  }
};

Corpus& TheCorpus(bool textHeavy) {
  static Corpus media(false);
  if (!textHeavy) return media;
  static Corpus text(true);
  return text;
}

std::uint64_t FileSize(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// The processors this process may run on, in order.
std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

// Pins this thread (and the threads it starts) to cpus while alive.
class Pinned {
 public:
  explicit Pinned(const std::vector<int>& cpus) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  ~Pinned() { sched_setaffinity(0, sizeof saved_, &saved_); }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;

 private:
  cpu_set_t saved_;
};

std::string CpuList(const std::vector<int>& cpus) {
  std::string list;
  for (int c : cpus) list += (list.empty() ? "" : ",") + std::to_string(c);
  return list;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every round of every case (gcab, then ours), kept across the repetitions.
struct Rounds {
  std::vector<double> ratios;
  double size = 0;
  double cores = 0;
};
std::map<std::string, Rounds> g_rounds;

// Arguments: corpus (0 media, 1 text), igzip level, cores (0 = every allowed one). Each
// repetition is one round; main prints every case's ratios over the rounds at the end.
void BM_VsGcab(benchmark::State& state) {
  Corpus& c = TheCorpus(state.range(0) != 0);
  const int level = static_cast<int>(state.range(1));
  std::vector<int> cpus = AllowedCpus();
  if (state.range(2) > 0 && cpus.size() > static_cast<std::size_t>(state.range(2)))
    cpus.resize(static_cast<std::size_t>(state.range(2)));
  const fs::path gcabOut = c.root / "gcab.cab", ours = c.root / "ours.cab";
  const std::string gcab = "cd '" + c.source.string() + "' && taskset -c " + CpuList(cpus) + " gcab -cz '" +
                           gcabOut.string() + "' jpeg gif wav text random";
  double gcabSeconds = 0, ourSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(gcab.c_str()) != 0) {
      state.SkipWithError("gcab failed");
      return;
    }
    gcabSeconds = Seconds(t0);
    Pinned pin(cpus);
    t0 = std::chrono::steady_clock::now();
    pelio::CCabWriter w;
    w.SetCompressionLevel(level);
    if (!w.Create(ours.filename().string(), c.root.string()) || !w.AddFolder(c.source.string()) ||
        !w.Flush()) {
      state.SkipWithError("CCabWriter failed");
      return;
    }
    ourSeconds = Seconds(t0);
  }
  const double size = static_cast<double>(FileSize(ours)) / static_cast<double>(FileSize(gcabOut));
  state.SetBytesProcessed(static_cast<std::int64_t>(c.bytes));
  state.counters["cores"] = static_cast<double>(cpus.size());
  state.counters["gcab_s"] = gcabSeconds;
  state.counters["ours_s"] = ourSeconds;
  state.counters["speedup"] = gcabSeconds / ourSeconds;
  state.counters["size_vs_gcab"] = size;
  Rounds& r =
      g_rounds[std::string(state.range(0) ? "text" : "media") + " folder, level " + std::to_string(level) +
               ", " + std::to_string(cpus.size()) + (cpus.size() == 1 ? " core" : " cores")];
  r.ratios.push_back(gcabSeconds / ourSeconds);
  r.size = size;
  r.cores = static_cast<double>(cpus.size());
}

}  // namespace

// Every level on one core and on every core, both folders: what the default is chosen by.
BENCHMARK(BM_VsGcab)
    ->Name("BM_Levels")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ArgNames({"text", "level", "cores"})
    ->ArgsProduct({{0, 1},
                   benchmark::CreateDenseRange(pelio::cab::CMszipEncoder::kMinLevel,
                                               pelio::cab::CMszipEncoder::kMaxLevel, 1),
                   {1, 0}});
// The default level on one, two and every core.
BENCHMARK(BM_VsGcab)
    ->Name("BM_Cores")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ArgNames({"text", "level", "cores"})
    ->ArgsProduct({{0, 1}, {pelio::CCabWriter::kDefaultLevel}, {1, 2, 0}});

int main(int argc, char** argv) {
  // One round per repetition: without a count of its own the run makes five.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5";
  if (std::none_of(args.begin(), args.end(),
                   [](const char* a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; }))
    args.push_back(reps.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [what, r] : g_rounds) {
    std::vector<double> v = r.ratios;
    std::sort(v.begin(), v.end());
    std::printf("cab writer / gcab -cz, %s: speedup min %.2f median %.2f max %.2f over %zu runs, size %.5f\n",
                what.c_str(), v.front(), Median(v), v.back(), v.size(), r.size);
  }
  return 0;
}
