// The normal and chi-square(1) quantiles against values computed
// independently (R's qnorm and qchisq), and the drop at 95% the constant the
// interfaces state.
#include "analysis/quantiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dogpop_analysis.h"

namespace dogpop_analysis {
namespace {

TEST(Quantiles, MatchKnownValues) {
  struct Case {
    double (*f)(double);
    double p, want;
  } cases[] = {
      {normal_quantile, 0.975, 1.9599639845400536},
      {normal_quantile, 0.995, 2.5758293035488999},
      {normal_quantile, 1e-10, -6.3613409024040557},
      {normal_quantile, 0.5, 0.0},
      {chi_square_1_quantile, 0.95, 3.84145882069412403},
      {chi_square_1_quantile, 0.9, 2.70554345409541552},
      {chi_square_1_quantile, 0.99, 6.63489660102121270},
      {chi_square_1_quantile, 0.5, 0.45493642311957283},
      {chi_square_1_quantile, 0.999, 10.82756617066272931},
      {chi_square_1_quantile, 0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.f(c.p), c.want, 4e-16 * std::fabs(c.want)) << c.p;
  EXPECT_EQ(profile_drop(0.95), DOGPOP_PROFILE_DROP_95);
  // Elsewhere on a grid that last-bit differences of a platform's erfc cannot move.
  const double at90 = profile_drop(0.9);
  EXPECT_NEAR(at90, 2.70554345409541552 / 2, 1e-9);
  EXPECT_EQ(at90 * 4294967296.0, std::round(at90 * 4294967296.0));
}

// The upper tail of chi-square against scipy's chi2.sf: odd and even degrees
// of freedom, both tails, far out where the sum's terms are tiny.
TEST(ChiSquareUpperTail, MatchesKnownValues) {
  struct Case {
    double x;
    int df;
    double want;
  } cases[] = {
      {3.841458820694124, 1, 0.04999999999999989}, {5.991464547107979, 2, 0.05000000000000007},
      {7.814727903251178, 3, 0.05},                 {9.487729036781154, 4, 0.05000000000000006},
      {15.507313055865453, 8, 0.050000000000000024}, {1.0, 1, 0.31731050786291115},
      {0.5, 5, 0.9921232932326296},                 {20.0, 7, 0.005569683072945574},
      {60.0, 6, 4.501016648012131e-11},             {0.01, 3, 0.9997348349413444},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(chi_square_upper_tail(c.x, c.df), c.want, 1e-13 * c.want) << c.x << " on " << c.df;
  }
  EXPECT_EQ(chi_square_upper_tail(0.0, 3), 1.0);
  EXPECT_EQ(chi_square_upper_tail(INFINITY, 4), 0.0);
  EXPECT_TRUE(std::isnan(chi_square_upper_tail(1.0, 0)));
  EXPECT_TRUE(std::isnan(chi_square_upper_tail(NAN, 2)));
}

TEST(Quantiles, OutsideTheirDomain) {
  for (double p : {-0.1, 1.5, double{NAN}}) {
    EXPECT_TRUE(std::isnan(normal_quantile(p))) << p;
    EXPECT_TRUE(std::isnan(chi_square_1_quantile(p))) << p;
  }
  EXPECT_EQ(normal_quantile(0.0), -INFINITY);
  EXPECT_EQ(normal_quantile(1.0), INFINITY);
  EXPECT_EQ(chi_square_1_quantile(1.0), INFINITY);
}

}  // namespace
}  // namespace dogpop_analysis

namespace dogpop_analysis {
namespace {

// The order statistic that cuts a Monte Carlo test of exactly its level:
// where level * (draws + 1) is whole (59 draws at 95 %: 57, the third
// largest) the rounding of the product must not take the next rank.
TEST(MonteCarloRank, TheRankOfAnExactTest) {
  const struct {
    double level;
    size_t draws, rank;
  } cases[] = {
      {0.95, 59, 57},   {0.95, 19, 19},  {0.95, 18, 19},  {0.95, 79, 76},  {0.975, 79, 78},
      {0.975, 39, 39},  {0.95, 60, 58},  {0.95, 200, 191}, {0.9, 9, 9},    {0.99, 99, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(monte_carlo_rank(c.level, c.draws), c.rank) << c.level << " of " << c.draws;
  }
  // Fewer draws than 1 / (1 - level) - 1 reject nothing: the rank lies past them.
  EXPECT_GT(monte_carlo_rank(0.95, 18), 18u);
}

}  // namespace
}  // namespace dogpop_analysis
