// The search for an interval's end where the drop an end asks changes with
// the value, as a calibrated cut-off does. Fixed targets are covered through
// the profile intervals.
#include "analysis/interval_end_search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dogpop_analysis {
namespace {

TEST(IntervalEndSearch, EachValueIsJudgedByItsOwnTarget) {
  // Drop v^2/2 against 1 + |v|/4: the end is at |v| = (1/2 + sqrt(33/4))/2,
  // well past the sqrt(2) the estimate's target alone would give.
  const double end = (0.5 + std::sqrt(8.25)) / 2;
  for (const double direction : {1.0, -1.0}) {
    int reads = 0;
    const ReadingAt read = [&](double v) {
      ++reads;
      return Reading{v * v / 2, 1 + std::fabs(v) / 4};
    };
    const double limit = 10 * direction;
    const double tolerance = 1e-4;
    const EndSearch s = search_end(read, {0.0, {0.0, 1.0}}, limit, value_resolution(0, limit), 0.5, tolerance);
    ASSERT_EQ(s.outcome, EndOutcome::kEnd) << direction;
    EXPECT_NEAR(s.value, end * direction, tolerance);
    EXPECT_LT(reads, 10);
  }
}

// Where the root of twice the drop is far from straight across the bracket,
// the secant point falls next to one of the bracket's ends; steps of the
// least share from there still reach the end in a few evaluations.
TEST(IntervalEndSearch, SecantPointsNextToTheBracketsEdgeStillConvergeFast) {
  struct Case {
    const char* what;
    double (*root)(double v);  // sqrt(2 drop), increasing from 0 at v = 0
    double limit;
    int most_reads;
  };
  const Case cases[] = {
      {"steep far out", [](double v) { return std::expm1(v); }, 12.0, 12},
      {"flat far out", [](double v) { return std::log1p(40 * v); }, 50.0, 12},
      {"a kink", [](double v) { return v < 1 ? 0.1 * v : 0.1 + 30 * (v - 1); }, 8.0, 12},
  };
  const double target = 1.92, tolerance = 1e-4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int reads = 0;
    const ReadingAt read = [&](double v) {
      ++reads;
      const double r = c.root(v);
      return Reading{r * r / 2, target};
    };
    // A first step to the limit: the bracket is the whole room.
    const EndSearch s = search_end(read, {0.0, {0.0, target}}, c.limit, value_resolution(0, c.limit), c.limit, tolerance);
    ASSERT_EQ(s.outcome, EndOutcome::kEnd);
    EXPECT_NEAR(s.drop, target, tolerance);
    EXPECT_LE(reads, c.most_reads);
  }
}

TEST(IntervalEndSearch, ATargetNoDropReachesEndsAtTheLimit) {
  const ReadingAt read = [](double v) { return Reading{v * v / 2, INFINITY}; };
  const EndSearch s = search_end(read, {0.0, {0.0, INFINITY}}, 1e6, value_resolution(0, 1e6), 1.0, 1e-9);
  EXPECT_EQ(s.outcome, EndOutcome::kLimit);
  EXPECT_EQ(s.value, 1e6);
}

}  // namespace
}  // namespace dogpop_analysis
