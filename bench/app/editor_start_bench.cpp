// Launch-to-shown-window time of the editor with the example project open, against an
// empty QMainWindow program, both offscreen. Each iteration is one whole process run,
// both started alike (same environment, output discarded): from the launch through
// loading, building and showing the window, the event-loop turn that paints it, to the
// end of the process (its teardown included, for both).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"

namespace {

QTemporaryDir* g_settingsDir = nullptr;

// Runs the program to its end; false when it could not start or failed.
bool RunOnce(const QString& program, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
  // The editor writes its settings at exit; keep them out of the user's file.
  env.insert(QStringLiteral("PELIO_SETTINGS"), g_settingsDir->filePath(QStringLiteral("PelioScene.ini")));
  p.setProcessEnvironment(env);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(program, args);
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) return false;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void Launch(benchmark::State& state, const QString& program, const QStringList& args) {
  for (auto _ : state) {
    if (!RunOnce(program, args)) {
      state.SkipWithError("the program did not run to a clean end");
      break;
    }
  }
}

void BM_EmptyQMainWindow(benchmark::State& state) {
  Launch(state, QStringLiteral(PELIO_PEER_PATH), {});
}

void BM_WindowWithChineseText(benchmark::State& state) {
  Launch(state, QStringLiteral(PELIO_PEER_PATH), {QStringLiteral("--text")});
}

void BM_EditorWithDemoProject(benchmark::State& state) {
  Launch(state, QStringLiteral(PELIO_EDITOR_PATH),
         {QStringLiteral("--quit-when-shown"), QStringLiteral(PELIO_DEMO_PROJECT)});
}

BENCHMARK(BM_EmptyQMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WindowWithChineseText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_EditorWithDemoProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir settings;
  g_settingsDir = &settings;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // One ratio per repetition (each the mean of its launches), or the medians' ratio when
  // only aggregates were reported.
  auto ratios = [&](const char* name, const char* peer) {
    std::vector<double> out;
    const auto& a = reporter.times[name];
    const auto& b = reporter.times[peer];
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (b[i] > 0) out.push_back(a[i] / b[i]);
    if (out.empty() && reporter.medians[peer] > 0) out.push_back(reporter.medians[name] / reporter.medians[peer]);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto print = [&](const char* what, const char* peer, const char* goal) {
    const std::vector<double> r = ratios("BM_EditorWithDemoProject", peer);
    if (r.empty()) return;
    std::printf("editor / %s = %.2f median, %.2f min, %.2f max over %zu repetitions%s\n", what,
                RatioReporter::Median(r), r.front(), r.back(), r.size(), goal);
  };
  print("empty window", "BM_EmptyQMainWindow", " (goal <= 1.50)");
  print("window with Chinese text", "BM_WindowWithChineseText", "");
  return 0;
}
