// A calibrated cut-off from drawn statistics: the order statistic of an exact
// Monte Carlo test, and infinite (the end open) only where the draws clearly
// say so.
#include "analysis/drawn_cutoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using dogpop_analysis::drawn_cutoff;
using dogpop_analysis::fewest_draws;

// Statistics 1, 2, ..., n, the largest `infinite` of them +infinity.
std::vector<double> draws(int n, int infinite) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(i > n - infinite ? INFINITY : i);
  return v;
}

TEST(DrawnCutoff, InfiniteOnlyWhereTheDrawsClearlySaySo) {
  struct Case {
    int n, infinite;
    double level, cut;
  };
  // 59 draws at 95 %: the 57th smallest; about 3 infinite ones (one in 20)
  // are what the level leaves out, and up to 6 are within two binomial
  // standard deviations (1.67 each) of it; 79 at 97.5 %, up to 4.
  const Case cases[] = {
      {59, 0, 0.95, 57},       {59, 2, 0.95, 57},       {59, 3, 0.95, 56},
      {59, 6, 0.95, 53},       {59, 7, 0.95, INFINITY}, {59, 59, 0.95, INFINITY},
      {79, 0, 0.975, 78},      {79, 1, 0.975, 78},      {79, 4, 0.975, 75},
      {79, 5, 0.975, INFINITY}, {18, 0, 0.95, INFINITY}, {19, 0, 0.95, 19},
      {38, 0, 0.975, INFINITY}, {39, 0, 0.975, 39},
  };
  for (const Case& c : cases) {
    const dogpop_analysis::Drawn d = drawn_cutoff(draws(c.n, c.infinite), c.level);
    EXPECT_EQ(d.cut, c.cut) << c.n << " draws, " << c.infinite << " infinite, level " << c.level;
    EXPECT_TRUE(std::isfinite(d.se) && d.se >= 0) << c.n << " " << c.infinite;
  }
  EXPECT_EQ(fewest_draws(0.95), 19u);
  EXPECT_EQ(fewest_draws(0.975), 39u);
  EXPECT_EQ(fewest_draws(0.9), 9u);
}

TEST(DrawnCutoff, ItsErrorIsTheSpreadOfTheRanksNearIt) {
  // 59 draws at 95 %: one binomial sd of the rank is 1.67, so ranks 55 and
  // 59 either side of 57: half their distance.
  EXPECT_EQ(drawn_cutoff(draws(59, 0), 0.95).se, 2.0);
  // With no likelihood above, the spread below only.
  EXPECT_EQ(drawn_cutoff(draws(59, 1), 0.95).se, 2.0);
}

}  // namespace
