// Where a zone's vaccination coverage stands against the campaign's target,
// in the three words every report shares, so a spreadsheet can sort by them.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/zone_result.h"

namespace dogpop_analysis {

// Below: the whole interval lies under the target; above: the whole interval
// lies over it. An interval that reaches the target, even only touching it
// with one end, cannot rule the target out, so it counts as "cannot tell";
// so does a zone without an interval.
inline TargetVerdict target_verdict(const std::optional<Interval>& coverage, double target) {
  if (!coverage) return TargetVerdict::kCannotTell;
  if (coverage->upper < target) return TargetVerdict::kBelow;
  if (coverage->lower > target) return TargetVerdict::kAbove;
  return TargetVerdict::kCannotTell;
}

// A zone's coverage of all dogs against the target; a fit that did not
// converge has no interval to judge by.
inline TargetVerdict zone_verdict(const ZoneResult& zone, double target) {
  const DerivedResult& coverage = zone.derived[kCoverageAll];
  // Where only a bound of total dogs is known, coverage has an upper bound.
  if (zone.converged && !coverage.value && zone.street_bound) {
    return zone.street_bound->coverage_at_most < target ? TargetVerdict::kBelow : TargetVerdict::kCannotTell;
  }
  if (!zone.converged || !coverage.value) return TargetVerdict::kCannotTell;
  return target_verdict(coverage.interval, target);
}

inline const char* verdict_words(TargetVerdict v) {
  switch (v) {
    case TargetVerdict::kBelow: return "below target";
    case TargetVerdict::kAbove: return "above target";
    case TargetVerdict::kCannotTell: return "cannot tell";
  }
  return "";
}

// The dogs still to vaccinate: max(0, target x total - marked), for total
// dogs and each end of its interval in turn (an end at total dogs' bound
// stays open). Without total dogs there is nothing to say.
inline DerivedResult dogs_to_vaccinate(const DerivedResult& total, double marked, double target) {
  DerivedResult out;
  auto gap = [&](double dogs) { return std::max(0.0, target / 100.0 * dogs - marked); };
  if (!total.value) {
    out.note = total.note.empty() ? "needs total dogs, which the data cannot tell" : total.note;
    return out;
  }
  out.value = gap(*total.value);
  if (total.interval) {
    Interval in = *total.interval;
    in.lower = gap(in.lower);
    in.upper = gap(in.upper);
    out.interval = in;
  }
  return out;
}

// The warning that the verdict rests on the random draws: of the end of
// coverage's calibrated interval that lies within twice its Monte Carlo
// error of the target; nothing when none does.
std::optional<Warning> verdict_on_draws(const ZoneResult& zone, double target);

// Adds verdict_on_draws' warning to the zone when it has one.
void warn_of_verdict_on_draws(double target, ZoneResult* zone);

// Records the target, the dogs still to vaccinate to reach it and the
// zone's verdict against it; `marked` is the zone's marked dogs.
inline void judge_against_target(double target, double marked, ZoneResult* zone) {
  zone->coverage_target = target;
  zone->derived[kDogsToVaccinate] = dogs_to_vaccinate(zone->derived[kTotalDogs], marked, target);
  zone->verdict = zone_verdict(*zone, target);
}

// A target is a share of all dogs: 0 to 100 percent.
inline bool sound_coverage_target(double target) {
  return std::isfinite(target) && target >= 0 && target <= 100;
}

}  // namespace dogpop_analysis
