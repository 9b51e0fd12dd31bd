#include "analysis/street_bound.h"

#include <algorithm>
#include <cmath>

#include "analysis/quantiles.h"

namespace dogpop_analysis {
namespace {

// Byar's approximation of the exact (Garwood) lower confidence bound of a
// Poisson mean from a count s: at or below it, within 2 % from s = 5 up. A sum of
// binomial counts spreads less than a Poisson count of the same mean, so the
// bound is conservative for it.
double poisson_lower_bound(double s, double miss) {
  if (s <= 0) return 0;
  const double z = normal_upper_quantile(miss);
  const double root = 1.0 - 1.0 / (9.0 * s) - z / (3.0 * std::sqrt(s));
  return root <= 0 ? 0.0 : s * root * root * root;
}

// The value a parameter's bound uses: its interval's end, or its held value.
std::optional<double> lower_end(const ParameterResult& p) {
  if (p.role == Role::kFixed) return p.value;
  if (p.role == Role::kEstimated && p.interval) return p.interval->lower;
  return std::nullopt;
}
std::optional<double> upper_end(const ParameterResult& p) {
  if (p.role == Role::kFixed) return p.value;
  if (p.role == Role::kEstimated && p.interval) return p.interval->upper;
  return std::nullopt;
}

}  // namespace

std::optional<StreetBound> street_bound(const ZoneData& zone, const ZoneResult& result) {
  // The bound takes the model's own street counts; corrections change them.
  if (zone.surveys < 1 || !result.converged || zone.corrected()) return std::nullopt;
  const std::optional<double> tdog = lower_end(result.parameter[kTdog]);
  if (!tdog) return std::nullopt;
  const double marked = zone.marked();
  // q = PSEEN x UOV: no marked unconfined dog seen in n surveys has chance
  // (1 - q)^(n x marked unconfined), the exact binomial; with none unconfined,
  // q <= UOV. Without either, q <= 1.
  double q = 1.0;
  if (zone.marked_unconfined > 0) {
    q = 1.0 - std::pow(kStreetBoundMiss, 1.0 / (double(zone.surveys) * zone.marked_unconfined));
  } else if (const std::optional<double> uov = upper_end(result.parameter[kUov])) {
    q = *uov / 100.0;
  }
  double unmarked_seen = 0;
  for (int s = 0; s < zone.surveys; ++s) unmarked_seen += zone.k[s];
  const double mean_count = poisson_lower_bound(unmarked_seen, kStreetBoundMiss) / zone.surveys;
  StreetBound b;
  b.total_dogs_at_least = (1.0 - q) * std::max(*tdog, marked) + q * marked + mean_count;
  b.coverage_at_most = 100.0 * marked / b.total_dogs_at_least;
  return b;
}

}  // namespace dogpop_analysis
