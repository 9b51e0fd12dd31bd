// Quantiles of the normal and of the chi-square distribution with one degree
// of freedom: the drop of the log-likelihood that bounds a profile interval
// at a given level. And chi-square's upper tail, for tests of fit.
#pragma once

#include <cstddef>

namespace dogpop_analysis {

// The rank (from 1) of the order statistic that makes a Monte Carlo test of
// exactly `level` from `draws` drawn statistics: ceil(level * (draws + 1)),
// the third largest of 59 at 95 %. Above `draws` when no draw can reject at
// that level (fewer than 19 at 95 %).
size_t monte_carlo_rank(double level, size_t draws);

// x with P(Z > x) = tail for a standard normal Z, 0 < tail < 1; NaN outside
// (0, 1), +infinity at 0 and -infinity at 1.
double normal_upper_quantile(double tail);

// The p-quantile of the standard normal.
double normal_quantile(double p);

// The p-quantile of chi-square with one degree of freedom, 0 <= p < 1.
double chi_square_1_quantile(double p);

// P(X > x) for X chi-square with df degrees of freedom (a whole number from
// 1); 1 for x <= 0, 0 for x infinite.
double chi_square_upper_tail(double x, int df);

// A profile interval at `level` (0.95 for 95%) holds the values whose profile
// lies at most this far below the maximum: half the chi-square(1) quantile,
// the same to the last bit on every platform.
double profile_drop(double level);

}  // namespace dogpop_analysis
