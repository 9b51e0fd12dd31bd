#include "analysis/coverage_target.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace dogpop_analysis {
namespace {

// An end of a calibrated interval this many of its Monte Carlo standard
// errors from the target could lie on the target's other side with other
// draws (about one run in twenty at two).
constexpr double kVerdictMarginErrors = 2.0;

}  // namespace

std::string verdict_on_draws(const ZoneResult& zone, double target) {
  const DerivedResult& coverage = zone.derived[kCoverageAll];
  if (!zone.converged || !coverage.interval) return "";
  for (const bool upper : {false, true}) {
    const double end = upper ? coverage.interval->upper : coverage.interval->lower;
    const double se = upper ? coverage.interval->upper_mc_se : coverage.interval->lower_mc_se;
    if (!(se > 0) || std::fabs(end - target) > kVerdictMarginErrors * se) continue;
    char detail[200];
    std::snprintf(detail, sizeof detail,
                  " (coverage's %s end, %.1f%%, lies %.1f points from the %.0f%% target, its "
                  "Monte Carlo standard error %.1f)",
                  upper ? "upper" : "lower", end, std::fabs(end - target), target, se);
    return std::string(kVerdictOnDrawsText) + detail;
  }
  return "";
}

void warn_of_verdict_on_draws(double target, ZoneResult* zone) {
  std::string on_draws = verdict_on_draws(*zone, target);
  if (!on_draws.empty()) zone->warnings.push_back(std::move(on_draws));
}

}  // namespace dogpop_analysis
