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
