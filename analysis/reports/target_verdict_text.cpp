/*
 * Puts a zone's stored verdict into words, without judging it again. The checks run from the least
 * known to the most: no converged fit, only a bound, no coverage, then a full estimate with its
 * distance from the target.
 */
#include "analysis/reports/target_verdict_text.h"

#include <cmath>
#include <cstdio>

#include "analysis/reports/interval_level.h"
#include "dogpop_text/number_text.h"

namespace dogpop_cli::report {
namespace {

using dogpop_text::fixed;

// Coverage to a tenth of a point: the precision a verdict needs.
constexpr int kPointDecimals = 1;

}  // namespace

std::string target_verdict_text(const ZoneResult& z) {
  const std::string target = fixed(z.coverage_target, 0) + "% target";
  const DerivedResult& coverage = z.derived[kCoverageAll];
  if (!z.converged) return "cannot tell against the " + target + ": the fit did not converge";
  // This has to come before the plain missing-value return, which would drop the bound. An upper
  // bound can only settle "below": at most 60% decides a 70% target, at most 80% leaves it open.
  if (!coverage.value && z.street_bound) {
    // Only a lower bound of total dogs: coverage has an upper bound alone.
    const std::string bound = "coverage at most " + fixed(z.street_bound->coverage_at_most, kPointDecimals) +
                              "%, total dogs at least " + fixed(z.street_bound->total_dogs_at_least, 0);
    return z.verdict == TargetVerdict::kBelow ? "below the " + target + ": " + bound
                                              : "cannot tell against the " + target + ": " + bound;
  }
  if (!coverage.value) return "cannot tell against the " + target + ": coverage " + coverage.note;
  // Positive when the estimate is below the target: 70 - 55.3 gives 14.7 points. The sign is
  // dropped in the text, and the words carry the direction.
  const double gap = z.coverage_target - *coverage.value;
  const std::string points = fixed(std::fabs(gap), kPointDecimals) + " percentage points";
  std::string out;
  switch (z.verdict) {
    case TargetVerdict::kBelow: out = "below the " + target + " by " + points; break;
    case TargetVerdict::kAbove: out = "above the " + target + " by " + points; break;
    case TargetVerdict::kCannotTell:
      // The side named here is only that of the point estimate: 72% against 70% reads "2.0
      // percentage points above", though the verdict stays open.
      out = "cannot tell against the " + target + (coverage.interval ? ": the interval reaches it" : ": no interval") +
            "; the estimate is " + points + (gap > 0 ? " below" : " above");
      break;
  }
  out += " (coverage " + fixed(*coverage.value, kPointDecimals) + "%";
  if (coverage.interval) {
    out += ", " + level_percent(z.level) + " interval " + fixed(coverage.interval->lower, kPointDecimals) + " to " +
           fixed(coverage.interval->upper, kPointDecimals) + "%";
  }
  out += ")";
  const DerivedResult& more = z.derived[kDogsToVaccinate];
  // A missing, zero or negative count adds nothing to the sentence.
  if (more.value && *more.value > 0) {
    out += "; about " + fixed(*more.value, 0) + " more dogs to vaccinate";
    if (more.interval) out += " (" + fixed(more.interval->lower, 0) + " to " + fixed(more.interval->upper, 0) + ")";
  }
  return out;
}

}  // namespace dogpop_cli::report
