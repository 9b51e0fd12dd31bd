// A calibrated cut-off read from the likelihood-ratio statistics of drawn
// zones: the order statistic of a Monte Carlo test of the level, and its
// Monte Carlo standard error.
#pragma once

#include <cstddef>
#include <vector>

namespace dogpop_analysis {

// A decision on drawn statistics is taken one way only when it is clear by
// this many standard deviations (binomial ones of a count of draws, or the
// cut-off's Monte Carlo error); in between, the seed-free choice stands.
// Two keep a wrong call to about one zone in forty, where one (plain
// comparison) flipped ends between open and finite with the seed.
constexpr double kClearMarginSds = 2.0;

struct Drawn {
  double cut, se;
};

// The fewest draws from which a Monte Carlo test of `level` can reject
// (19 at 95 %, 39 at 97.5 %).
size_t fewest_draws(double level);

// The cut-off of `level` from `sorted` statistics (ascending; a drawn zone
// the held value is impossible for gives +infinity). Infinite, so the end
// open, only when clearly more draws than the level leaves out were
// infinite; else at most the largest finite statistic: taking the order
// statistic as it fell made SDOG's upper end open with some seeds and
// finite with others where PSEEN is high. Infinite also with fewer draws
// than fewest_draws(level).
Drawn drawn_cutoff(const std::vector<double>& sorted, double level);

}  // namespace dogpop_analysis
