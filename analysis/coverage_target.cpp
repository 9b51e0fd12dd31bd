#include "analysis/coverage_target.h"

#include <cmath>

namespace dogpop_analysis {
namespace {

// An end of a calibrated interval this many of its Monte Carlo standard
// errors from the target could lie on the target's other side with other
// draws (about one run in twenty at two).
constexpr double kVerdictMarginErrors = 2.0;

}  // namespace

std::optional<Warning> verdict_on_draws(const ZoneResult& zone, double target) {
  const DerivedResult& coverage = zone.derived[kCoverageAll];
  if (!zone.converged || !coverage.interval) return std::nullopt;
  for (const bool upper : {false, true}) {
    const double end = upper ? coverage.interval->upper : coverage.interval->lower;
    const double se = upper ? coverage.interval->upper_mc_se : coverage.interval->lower_mc_se;
    if (!(se > 0) || std::fabs(end - target) > kVerdictMarginErrors * se) continue;
    Warning w{WarningKind::kVerdictOnDraws, kNoQuantity, kCoverageAll};
    w.end = upper ? Side::kUpper : Side::kLower;
    w.value = end;
    w.target = target;
    w.error = se;
    return w;
  }
  return std::nullopt;
}

void warn_of_verdict_on_draws(double target, ZoneResult* zone) {
  if (const std::optional<Warning> on_draws = verdict_on_draws(*zone, target)) {
    zone->warnings.push_back(*on_draws);
  }
}

}  // namespace dogpop_analysis
