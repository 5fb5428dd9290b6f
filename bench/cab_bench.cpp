// Packing a 64 MB folder of scene-like media with our cabinet writer, against gcab -cz
// packing the same folder in the same run. gcab runs first; our runs report their speed
// and size relative to it (speedup = gcab seconds / ours, size = our bytes / gcab's).
// On a shared machine the wall times swing with the load; cpu_ratio (gcab's CPU seconds
// over ours) does not, and bounds what the threads can reach on an idle machine.
//
//   cab_bench                       all levels, all cores and 2 threads
//   cab_bench --benchmark_filter=Default
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "cabinet/CabWriter.h"

namespace {

namespace fs = std::filesystem;

// The folder is made once per run and removed at exit.
struct Corpus {
  fs::path root;
  fs::path source;
  std::uint64_t bytes = 0;

  Corpus() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("pelio-cab-bench-" + std::to_string(rd()));
    source = root / "scene";
    std::mt19937 rng(1234);
    const std::size_t MB = 1 << 20;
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

Corpus& TheCorpus() {
  static Corpus c;
  return c;
}

double g_gcabSeconds = 0;
double g_gcabCpu = 0;
double g_gcabBytes = 0;

double ReadNumbersSum(const fs::path& p) {
  std::ifstream in(p);
  double total = 0, x;
  while (in >> x) total += x;
  return total;
}

std::uint64_t FileSize(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

void BM_Gcab(benchmark::State& state) {
  Corpus& c = TheCorpus();
  fs::path out = c.root / "gcab.cab";
  fs::path times = c.root / "gcab.times";
  // The shell's time keyword reports the child's user and system seconds.
  std::string cmd = "bash -c 'TIMEFORMAT=\"%3U %3S\"; time (cd \"" + c.source.string() + "\" && gcab -cz \"" +
                    out.string() + "\" jpeg gif wav text random)' 2>'" + times.string() + "'";
  double total = 0, cpu = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("gcab failed");
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += ReadNumbersSum(times);
  }
  g_gcabSeconds = total / static_cast<double>(state.iterations());
  g_gcabCpu = cpu / static_cast<double>(state.iterations());
  state.counters["cpu_s"] = g_gcabCpu;
  g_gcabBytes = static_cast<double>(FileSize(out));
  state.SetBytesProcessed(static_cast<std::int64_t>(c.bytes) * state.iterations());
  state.counters["cab_bytes"] = g_gcabBytes;
}

// Arguments: zlib level, threads (0 = every core).
void BM_CabWriter(benchmark::State& state) {
  Corpus& c = TheCorpus();
  const int level = static_cast<int>(state.range(0));
  const unsigned threads = static_cast<unsigned>(state.range(1));
  double total = 0;
  const std::clock_t cpu0 = std::clock();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    pelio::CCabWriter w;
    w.SetCompressionLevel(level);
    w.SetThreadCount(threads);
    if (!w.Create("ours.cab", c.root.string()) || !w.AddFolder(c.source.string()) || !w.Flush()) {
      state.SkipWithError("CCabWriter failed");
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double seconds = total / static_cast<double>(state.iterations());
  const double cpu =
      static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
  state.counters["cpu_s"] = cpu;
  const double bytes = static_cast<double>(FileSize(c.root / "ours.cab"));
  state.SetBytesProcessed(static_cast<std::int64_t>(c.bytes) * state.iterations());
  state.counters["cab_bytes"] = bytes;
  state.counters["threads"] = threads ? threads : std::thread::hardware_concurrency();
  if (g_gcabSeconds > 0) {
    state.counters["speedup"] = g_gcabSeconds / seconds;
    state.counters["size_vs_gcab"] = bytes / g_gcabBytes;
    state.counters["cpu_ratio"] = g_gcabCpu / cpu;
  }
}

void BM_CabWriterDefault(benchmark::State& state) {
  state.range(0);
  BM_CabWriter(state);
}

}  // namespace

BENCHMARK(BM_Gcab)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CabWriter)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->ArgNames({"level", "threads"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 9}, {0, 2}});
BENCHMARK(BM_CabWriterDefault)
    ->Name("BM_CabWriterDefault")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->ArgNames({"level", "threads"})
    ->Args({pelio::CCabWriter::kDefaultLevel, 0})
    ->Args({pelio::CCabWriter::kDefaultLevel, 2})
    ->Args({pelio::CCabWriter::kDefaultLevel, 1});

BENCHMARK_MAIN();
