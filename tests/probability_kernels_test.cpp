#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "dogpop.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double logmulti(int n, const double (&p)[6], const int (&k)[6]) { return LOGMULTI(&n, p, k); }
double logbin(double n, double p, int k) { return LOGBIN(&n, &p, &k); }

TEST(Logmulti, EdgeCases) {
  EXPECT_EQ(logmulti(0, {0.1, 0.2, 0.3, 0.1, 0.2, 0.1}, {0, 0, 0, 0, 0, 0}), 0.0);
  EXPECT_NEAR(logmulti(2, {0.5, 0.5, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}),
              std::log(2.0) + 2 * std::log(0.5), 1e-15);
  // The worked example's compound survey.
  EXPECT_NEAR(logmulti(42, {0.12, 0.108, 0.072, 0.21, 0.294, 0.196}, {4, 5, 3, 10, 12, 8}),
              -8.5178041, 5e-8);
}

TEST(Logmulti, CellWithoutProbabilityAddsOnlyItsFactorialTerm) {
  // P(1) zero, negative or NaN: the 3 counts of cell 1 give -ln 3! and nothing else.
  const double base = logmulti(5, {0.0, 1.0, 0, 0, 0, 0}, {3, 2, 0, 0, 0, 0});
  EXPECT_NEAR(base, std::lgamma(6.0) - std::log(6.0) - std::log(2.0), 1e-13);
  EXPECT_EQ(logmulti(5, {-0.25, 1.0, 0, 0, 0, 0}, {3, 2, 0, 0, 0, 0}), base);
  EXPECT_EQ(logmulti(5, {kNaN, 1.0, 0, 0, 0, 0}, {3, 2, 0, 0, 0, 0}), base);
}

TEST(Logbin, EdgeCases) {
  EXPECT_NEAR(logbin(10.0, 0.5, 5), std::log(252.0) + 10 * std::log(0.5), 1e-13);
  EXPECT_NEAR(logbin(10.5, 0.5, 3), std::log(141.3125) - 10.5 * std::log(2.0), 1e-13);
  EXPECT_NEAR(logbin(10.5, 0.5, 3), -2.327072, 1e-6);
}

TEST(Logbin, ProbabilityOutsideTheOpenIntervalIsNotGuarded) {
  EXPECT_TRUE(std::isnan(logbin(10.0, -0.1, 5)));
  EXPECT_TRUE(std::isinf(logbin(10.0, 0.0, 5)));
  EXPECT_TRUE(std::isnan(logbin(10.0, 1.5, 5)));
}

}  // namespace
