// What calibrated intervals cost against profile intervals on the same
// zones: `dogpop fit`'s analysis of a file of simulated zones with all cores
// (or THREADS), profile intervals then calibrated ones, wall time each and
// their ratio, measured in the same run.
//
//   dogpop_calibrated_cost [ZONES [THREADS [SEED [KINDS]]]]
//       default 400 zones, all cores, seed 1, KINDS "pc" (profile, calibrated)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dogpop_run_setup/parallel_fits.h"
#include "simulated_zones.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 400;
  const int jobs = argc > 2 ? std::atoi(argv[2]) : 0;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const std::string kinds = argc > 4 ? argv[4] : "pc";
  dogpop_bench::SimulationOptions options;
  options.same_dogs_out_share = 0.0;
  int skipped = 0;
  const auto sims = dogpop_bench::simulate_zones(seed, count, options, &skipped);
  std::vector<dogpop_cli::SurveyFileZone> zones;
  for (const auto& s : sims) zones.push_back(s.zone);
  double seconds[2] = {};
  for (int kind = 0; kind < 2; ++kind) {
    if (kinds.find(kind == 0 ? 'p' : 'c') == std::string::npos) continue;
    dogpop_settings settings;
    dogpop_default_settings(&settings);
    settings.intervals = kind == 0 ? DOGPOP_PROFILE_INTERVALS : DOGPOP_CALIBRATED_INTERVALS;
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<dogpop_cli::ZoneResult> results = dogpop_cli::analyse_zones(zones, settings, jobs);
    seconds[kind] = seconds_since(t0);
    std::printf("%-10s intervals: %d zones in %8.2f s wall, %.4f s per zone (jobs %d)\n",
                kind == 0 ? "profile" : "calibrated", count, seconds[kind], seconds[kind] / count,
                jobs);
  }
  if (seconds[0] > 0 && seconds[1] > 0) {
    std::printf("calibrated / profile: %.1f times the wall time\n", seconds[1] / seconds[0]);
  }
  return 0;
}
