// Launch-to-shown-window time of the editor with the example project open, against an
// empty QMainWindow program, both offscreen. Each iteration is one whole process run.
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
  // Per-repetition times when every run was reported, the median aggregate otherwise.
  auto median = [&](const char* name) {
    auto it = reporter.times.find(name);
    return it != reporter.times.end() ? RatioReporter::Median(it->second) : reporter.medians[name];
  };
  const double peer = median("BM_EmptyQMainWindow");
  const double text = median("BM_WindowWithChineseText");
  const double editor = median("BM_EditorWithDemoProject");
  if (peer > 0 && editor > 0)
    std::printf("editor / empty window = %.2f (median %.1f ms / %.1f ms; goal <= 1.50)\n", editor / peer,
                editor, peer);
  if (text > 0 && editor > 0)
    std::printf("editor / window with Chinese text = %.2f (median %.1f ms / %.1f ms)\n", editor / text,
                editor, text);
  return 0;
}
