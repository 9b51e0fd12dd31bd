// The command holds and reports each zone's result as the analysis layer
// defines it: its parameters, derived quantities, their descriptions and the
// verdict against the coverage target.
#pragma once

#include "analysis/coverage_target.h"
#include "analysis/zone_result.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dogpop_cli {

// The analysis layer's names are the command's; the command's own (its
// ZoneData, say) are declared in this namespace and come first.
using namespace dogpop_analysis;

constexpr double kDefaultCoverageTarget = DOGPOP_DEFAULT_COVERAGE_TARGET;

// "profile", "calibrated", or "" without intervals: as the reports name them.
inline std::string interval_kind_name(IntervalKind kind) {
  return kind == IntervalKind::kCalibrated ? "calibrated"
         : kind == IntervalKind::kProfile  ? "profile"
                                           : "";
}

// The kind of interval of a run: every zone's is the same; kNone when no
// zone has intervals.
inline IntervalKind run_kind(const std::vector<ZoneResult>& zones) {
  for (const ZoneResult& z : zones) {
    if (z.interval_kind != IntervalKind::kNone) return z.interval_kind;
  }
  return IntervalKind::kNone;
}

inline std::string run_interval_kind(const std::vector<ZoneResult>& zones) {
  return interval_kind_name(run_kind(zones));
}

// "95%", "90%", "99.5%": the level in percent with the digits it has (the
// highest level allowed has four).
inline std::string level_percent(double level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g%%", 100.0 * level);
  return buf;
}

// "95% profile interval", "90% profile interval", "95% calibrated
// interval": the reports' headings.
inline std::string interval_heading(IntervalKind kind, double level = DOGPOP_DEFAULT_LEVEL) {
  return level_percent(level) + " " +
         interval_kind_name(kind == IntervalKind::kCalibrated ? kind : IntervalKind::kProfile) +
         " interval";
}

}  // namespace dogpop_cli
