#include "analysis/drawn_cutoff.h"

#include <algorithm>
#include <cmath>

#include "analysis/quantiles.h"

namespace dogpop_analysis {
namespace {

// The cut-off's Monte Carlo error: half the spread of the order statistics
// one binomial standard deviation of the rank either side of its own.
constexpr double kRankSpreadSds = 1.0;

}  // namespace

size_t fewest_draws(double level) {
  size_t n = 1;
  while (monte_carlo_rank(level, n) > n) ++n;
  return n;
}

Drawn drawn_cutoff(const std::vector<double>& use, double level) {
  const size_t n = use.size();
  const size_t rank = monte_carlo_rank(level, n);
  if (rank > n) return {INFINITY, 0};
  const size_t finite =
      static_cast<size_t>(std::lower_bound(use.begin(), use.end(), INFINITY) - use.begin());
  const double sd = std::sqrt(n * level * (1 - level));
  const bool clearly_infinite =
      finite == 0 || static_cast<double>(n - finite) > n * (1 - level) + kClearMarginSds * sd;
  if (rank > finite && clearly_infinite) return {INFINITY, 0};
  const size_t at = std::min(rank, finite);
  const double cut = use[at - 1];
  const size_t spread = static_cast<size_t>(std::ceil(kRankSpreadSds * sd));
  const double below = use[at - 1 - std::min(at - 1, spread)];
  const double above = use[std::min(n - 1, rank - 1 + spread)];
  // A statistic with no likelihood above bounds nothing: the spread below.
  const double se = std::isfinite(above) ? 0.5 * (above - below) : cut - below;
  return {cut, std::isfinite(se) ? se : 0.0};
}

}  // namespace dogpop_analysis
