// Calibrated intervals: each end found by inverting the likelihood-ratio
// test with a parametric bootstrap in place of the chi-square cut-off. At a
// candidate end the zone is refitted with the quantity held there; counts
// are drawn from that held fit, and each drawn zone is fitted twice (free,
// and held at the candidate) to give the statistic's distribution where the
// quantity truly has that value. Only drawn zones whose PSEEN estimate is on
// its upper bound when the zone's is (or off it when the zone's is off)
// count, so the cut-off is the one for zones like this one. The end is where
// the zone's own statistic meets the cut-off, interpolated between at most
// two candidates.
#pragma once

#include <cstdint>

#include "analysis/parameters.h"
#include "analysis/zone_data.h"
#include "analysis/zone_setup.h"
#include "analysis/zone_result.h"

namespace dogpop_analysis {

constexpr std::uint64_t kDefaultCalibrationSeed = DOGPOP_DEFAULT_SEED;
constexpr int kDefaultReplicates = DOGPOP_DEFAULT_REPLICATES;

struct CalibrationSettings {
  std::uint64_t seed = kDefaultCalibrationSeed;
  // Drawn zones like the observed one behind each cut-off.
  int replicates = kDefaultReplicates;
  double level = 0.95;
  // Set nonzero from another thread or a signal handler to give up: the
  // intervals not yet calibrated are left not found.
  const volatile int* stop = nullptr;
};

// Replaces the profile intervals of *result (its parameters and derived
// quantities, as the profile left them) with calibrated ones. `estimate` and
// `max_loglik` are the fit's. The draws depend only on the seed and the
// zone's counts, never on the thread or on other zones.
void calibrate_intervals(const ZoneData& zone, const ZoneSetup& setup,
                         const ParameterValues& estimate, double max_loglik,
                         const CalibrationSettings& settings, ZoneResult* result);

}  // namespace dogpop_analysis
