// `resave` (the CLI's open and save of a project) as the program itself, one fresh process
// a run, at growing sizes of two shapes:
//   elements: 20 000, 40 000 and 80 000 library elements, each its own picture file, and
//             10^6 of them (the goal: in seconds);
//   images:   50 000, 100 000 and 200 000 images in one action, all of one picture, each
//             with a keyframe.
// The pictures are 1 x 1 BMP files, the cheapest real picture to decode, so that what
// grows is the project's own work (each element still reads and decodes its own file). The projects are written in a temporary folder once
// for the whole run. The last lines give each size's time against the smallest of its
// shape, pairing the repetitions in the order they ran (linear: 2 and 4, and 50 for 10^6
// elements), and the time per element or image.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CaseTimes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kElementSizes[] = {20000, 40000, 80000, 1000000};
constexpr int kImageSizes[] = {50000, 100000, 200000};

// A 1 x 1 24-bit BMP: the file header, the info header and one padded pixel row.
std::string TinyBmp() {
  auto u32 = [](std::string& s, unsigned v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  std::string b = "BM";
  u32(b, 58);
  u32(b, 0);
  u32(b, 54);
  u32(b, 40);
  u32(b, 1);
  u32(b, 1);
  u16(b, 1);
  u16(b, 24);
  u32(b, 0);
  u32(b, 4);
  u32(b, 2835);
  u32(b, 2835);
  u32(b, 0);
  u32(b, 0);
  b += std::string("\x60\x40\x20\x00", 4);
  return b;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// The save syncs its file, which on a journalling file system can write out whatever else
// is waiting: the fixtures are put on disk before anything is timed.
std::string Synced(std::string path) {
  ::sync();
  return path;
}

// The project file's head and tail as the writer lays them out (CR LF between elements).
std::string Head() {
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"Big\" Author=\"\" Mail=\"\" Homepage=\"\">\r\n"
         "<Designer Width=\"310\" Height=\"230\"/>\r\n<ElementsLibrary>\r\n";
}
const char kBackground[] =
    "<Background Name=\"bg\" Type=\"3\" LoopSound=\"0\" BKColor=\"0\" FriendColor=\"0\" SelfColor=\"0\" "
    "MsgColor=\"0\" SysLinkColor=\"0\" SysMsgColor=\"0\" MinWidth=\"310\" MinHeight=\"230\" "
    "PreviewColor=\"false\"/>\r\n";

class Projects {
 public:
  Projects() : folder_(fs::temp_directory_path() / ("pelio-resave-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / "m");
  }
  ~Projects() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  Projects(const Projects&) = delete;
  Projects& operator=(const Projects&) = delete;

  const fs::path& Folder() const { return folder_; }

  // Pictures m/0.bmp ... m/(n-1).bmp, made as far as needed: hard links to a few files
  // (a file takes only so many links), which a file system makes far faster than a
  // million files of their own; each path is an element of its own all the same.
  bool EnsurePictures(int n) {
    constexpr int kLinksPerFile = 50000;
    const std::string bmp = TinyBmp();
    for (; pictures_ < n; ++pictures_) {
      const fs::path path = Picture(pictures_);
      std::error_code ec;
      if (pictures_ % kLinksPerFile != 0) fs::create_hard_link(Picture(pictures_ / kLinksPerFile * kLinksPerFile), path, ec);
      if ((pictures_ % kLinksPerFile == 0 || ec) && !WriteText(path, bmp)) return false;
    }
    return true;
  }

  // n library elements, each its own picture; nothing in the scene.
  std::string Elements(int n) {
    const fs::path path = folder_ / ("elements-" + std::to_string(n) + ".psn");
    if (fs::exists(path)) return path.string();
    if (!EnsurePictures(n)) return {};
    std::string text = Head();
    for (int i = 0; i < n; ++i) {
      const std::string k = std::to_string(i);
      text += "<Element" + k + " Name=\"" + k + "\" FileName=\"m/" + k + ".bmp\"/>\r\n";
    }
    text += "</ElementsLibrary>\r\n";
    text += kBackground;
    text += "<ActionList/>\r\n</Scene>\r\n";
    return WriteText(path, text) ? Synced(path.string()) : std::string();
  }

  // n images of one picture in one action, each with its keyframe at time 0.
  std::string Images(int n) {
    const fs::path path = folder_ / ("images-" + std::to_string(n) + ".psn");
    if (fs::exists(path)) return path.string();
    if (!EnsurePictures(1)) return {};
    std::string text = Head();
    text += "<Element0 Name=\"0\" FileName=\"m/0.bmp\"/>\r\n</ElementsLibrary>\r\n";
    text += kBackground;
    text +=
        "<ActionList>\r\n<Action0 Name=\"a\" Type=\"2\" LoopSound=\"0\" LoopAnimation=\"0\" UseBKSound=\"0\" "
        "AnimationInterval=\"100\">\r\n";
    for (int i = 0; i < n; ++i) {
      const std::string k = std::to_string(i);
      text += "<Image" + k + " Name=\"i" + k +
              "\" FileName=\"m/0.bmp\" Width=\"1\" Height=\"1\" IsHoriStretch=\"false\" "
              "IsVertStretch=\"false\" Align=\"1\">\r\n";
      text += "<Frame0 Time=\"0\" Visible=\"1\" Left=\"" + std::to_string(i % 300) + "\" Top=\"" +
              std::to_string(i % 200) + "\" Animate=\"0\" HoriStretch=\"0\" VertStretch=\"0\"/>\r\n";
      text += "</Image" + k + ">\r\n";
    }
    text += "</Action0>\r\n</ActionList>\r\n</Scene>\r\n";
    return WriteText(path, text) ? Synced(path.string()) : std::string();
  }

 private:
  fs::path Picture(int i) const { return folder_ / "m" / (std::to_string(i) + ".bmp"); }

  fs::path folder_;
  int pictures_ = 0;
};

Projects& TheProjects() {
  static Projects projects;
  return projects;
}

// Runs the CLI to its end with its output thrown away; true when it succeeded.
bool RunCli(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = PELIO_CLI_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Resave(benchmark::State& state, const std::string& project) {
  if (project.empty()) return state.SkipWithError("could not make the project");
  const std::string out = (TheProjects().Folder() / "resaved.psn").string();
  for (auto _ : state)
    if (!RunCli({"resave", project, out})) return state.SkipWithError("resave failed");
  state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

void BM_ResaveElements(benchmark::State& state) {
  Resave(state, TheProjects().Elements(static_cast<int>(state.range(0))));
}

void BM_ResaveImages(benchmark::State& state) {
  Resave(state, TheProjects().Images(static_cast<int>(state.range(0))));
}

void ElementSizes(benchmark::internal::Benchmark* b) {
  for (int n : kElementSizes) b->Arg(n);
  b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

void ImageSizes(benchmark::internal::Benchmark* b) {
  for (int n : kImageSizes) b->Arg(n);
  b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ResaveElements)->Apply(ElementSizes);
BENCHMARK(BM_ResaveImages)->Apply(ImageSizes);

// Pairs the repetitions in run order: min / median / max of a / b.
void PrintRatio(const std::vector<double>& a, const std::vector<double>& b, const std::string& what,
                double linear) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i] > 0) r.push_back(a[i] / b[i]);
  if (r.empty()) return;
  std::sort(r.begin(), r.end());
  std::printf("%s: %.2f / %.2f / %.2f x (min / median / max, %zu runs; linear: %g)\n", what.c_str(), r.front(),
              r[r.size() / 2], r.back(), r.size(), linear);
}

template <size_t N>
void PrintGrowth(bench::CaseTimes& reporter, const char* name, const char* noun, const char* nouns,
                 const int (&sizes)[N]) {
  const std::string base = std::string(name) + "/" + std::to_string(sizes[0]);
  for (int n : sizes) {
    const auto& t = reporter.times[std::string(name) + "/" + std::to_string(n)];
    if (t.empty()) continue;
    std::vector<double> sorted = t;
    std::sort(sorted.begin(), sorted.end());
    std::printf("resave of %d %s: %.3f / %.3f / %.3f s (min / median / max, %zu runs), %.2f us per %s\n", n,
                nouns, sorted.front() / 1e3, sorted[sorted.size() / 2] / 1e3, sorted.back() / 1e3, sorted.size(),
                sorted[sorted.size() / 2] * 1e3 / n, noun);
    if (n != sizes[0])
      PrintRatio(t, reporter.times[base], "  " + std::to_string(n) + " / " + std::to_string(sizes[0]) + " " + nouns,
                 static_cast<double>(n) / sizes[0]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CaseTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintGrowth(reporter, "BM_ResaveElements", "element", "elements", kElementSizes);
  PrintGrowth(reporter, "BM_ResaveImages", "image", "images", kImageSizes);
  return 0;
}
