#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace dogpop_bench {
namespace {

// The console report, keeping each run's time per iteration by name.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.error_occurred == false) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Ratio& r : ratios) {
    const auto a = reporter.times().find(r.routine);
    const auto b = reporter.times().find(r.floor);
    if (a == reporter.times().end() || b == reporter.times().end() || b->second <= 0) continue;
    const double ratio = a->second / b->second;
    std::printf("RATIO %s / %s = %.3f (%.1f ns above it)", r.routine.c_str(), r.floor.c_str(),
                ratio, a->second - b->second);
    if (r.goal > 0) std::printf(" (goal %.2f: %s)", r.goal, ratio <= r.goal ? "met" : "missed");
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace dogpop_bench
