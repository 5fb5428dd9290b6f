#pragma once
// A console reporter that also keeps every repetition's real time per case
// ("BM_PlayTick/1600"), so that a benchmark's main can print its ratios and scaling
// figures at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class CaseTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        times[r.run_name.function_name + "/" + r.run_name.args].push_back(r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> times;
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Pairs the repetitions in run order and prints min / median / max of a[i] / b[i], with
// the goal when there is one ("<= 1.2").
inline void PrintRatio(const std::string& what, const std::vector<double>& a, const std::vector<double>& b,
                       const char* goal) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i] > 0) r.push_back(a[i] / b[i]);
  if (r.empty()) return;
  std::sort(r.begin(), r.end());
  std::printf("%s: %.2f / %.2f / %.2f (min / median / max, %zu runs%s%s)\n", what.c_str(), r.front(),
              r[r.size() / 2], r.back(), r.size(), *goal ? "; goal " : "", goal);
}

}  // namespace bench
