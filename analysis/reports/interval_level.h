// The level of the profile intervals as the reports name it: every zone of a
// run shares its settings, so the first zone's result says it for all.
#pragma once

#include <cstdint>
#include <vector>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli {

inline double run_level(const std::vector<ZoneResult>& zones) {
  return zones.empty() ? DOGPOP_DEFAULT_LEVEL : zones.front().level;
}

inline double run_profile_drop(const std::vector<ZoneResult>& zones) {
  return zones.empty() ? kProfileDrop95 : zones.front().profile_drop;
}

// The calibrated intervals' seed and replicates, from the first zone that has them.
inline std::uint64_t run_seed(const std::vector<ZoneResult>& zones) {
  for (const ZoneResult& z : zones) {
    if (z.interval_kind == IntervalKind::kCalibrated) return z.seed;
  }
  return 0;
}

inline int run_replicates(const std::vector<ZoneResult>& zones) {
  for (const ZoneResult& z : zones) {
    if (z.interval_kind == IntervalKind::kCalibrated) return z.replicates;
  }
  return 0;
}

}  // namespace dogpop_cli
