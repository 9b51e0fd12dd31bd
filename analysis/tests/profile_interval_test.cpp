// The interval search on profiles whose ends are known in closed form.
#include "analysis/profile_interval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dogpop_analysis {
namespace {

const double kZ = std::sqrt(2.0 * kProfileDrop95);  // 1.959964...

TEST(ProfileInterval, QuadraticProfileGivesEstimatePlusMinusZSigma) {
  const double sigma = 0.5;
  int calls = 0;
  Profile p;
  p.at = [&](double v) {
    ++calls;
    return -10.0 - (v - 3.0) * (v - 3.0) / (2 * sigma * sigma);
  };
  const Interval in = profile_interval(p, 3.0, -10.0, -100.0, 100.0, 0.1, 1e-9);
  EXPECT_NEAR(in.lower, 3.0 - kZ * sigma, 1e-6);
  EXPECT_NEAR(in.upper, 3.0 + kZ * sigma, 1e-6);
  EXPECT_EQ(in.lower_end, EndState::kFound);
  EXPECT_EQ(in.upper_end, EndState::kFound);
  EXPECT_LT(calls, 40);
}

TEST(ProfileInterval, SkewedProfileEndsWhereTheDropIsExact) {
  // Normal in log v: ends at 3 exp(+-z s), far from symmetric.
  const double s = 0.6;
  Profile p;
  p.at = [&](double v) {
    const double d = std::log(v) - std::log(3.0);
    return -d * d / (2 * s * s);
  };
  const Interval in = profile_interval(p, 3.0, 0.0, 1e-9, 1e9, 0.2, 1e-9);
  EXPECT_NEAR(in.lower, 3.0 * std::exp(-kZ * s), 1e-6);
  EXPECT_NEAR(in.upper, 3.0 * std::exp(kZ * s), 1e-5);
  EXPECT_NEAR(-p.at(in.upper), kProfileDrop95, 1e-9);
  // With the default tolerance the drop at each end is within 1e-4.
  const Interval quick = profile_interval(p, 3.0, 0.0, 1e-9, 1e9, 0.2);
  EXPECT_NEAR(-p.at(quick.lower), kProfileDrop95, 1e-4);
  EXPECT_NEAR(-p.at(quick.upper), kProfileDrop95, 1e-4);
}

TEST(ProfileInterval, AFlatSideStopsAtTheBoundAndSaysSo) {
  Profile p;
  p.at = [](double v) { return v < 2.0 ? -(v - 2.0) * (v - 2.0) * 8.0 : 0.0; };
  const Interval in = profile_interval(p, 2.0, 0.0, 0.0, 50.0, 0.1, 1e-9);
  EXPECT_EQ(in.upper_end, EndState::kAtBound);
  EXPECT_EQ(in.upper, 50.0);
  EXPECT_EQ(in.lower_end, EndState::kFound);
  EXPECT_NEAR(in.lower, 2.0 - kZ / 4.0, 1e-6);
  // An estimate on its bound: that end is the bound itself.
  const Interval on = profile_interval(p, 0.0, p.at(0.0), 0.0, 50.0, 0.1);
  EXPECT_EQ(on.lower_end, EndState::kAtBound);
  EXPECT_EQ(on.lower, 0.0);
}

TEST(ProfileInterval, InfeasiblePointsCountAsFarOutside) {
  Profile p;
  p.at = [](double v) { return v > 4.0 ? -INFINITY : -(v - 3.0) * (v - 3.0) / 2.0; };
  const Interval in = profile_interval(p, 3.0, 0.0, -10.0, 10.0, 5.0);
  EXPECT_NEAR(in.upper, 3.0 + std::min(kZ, 1.0), 1e-6);  // the feasible edge at 4
  EXPECT_EQ(in.upper_end, EndState::kAtBound);
}

// Ends the search cannot settle are said to be not found, at the farthest
// value known inside, never passed off as a bound or an end.
TEST(ProfileInterval, UnsettledEndsAreReportedNotFound) {
  // Never drops to the target on the right, for all the room there is.
  Profile flat;
  flat.at = [](double v) { return v < 0 ? -v * v / 2 : -1.0 + 1.0 / (1.0 + v); };
  const Interval open = profile_interval(flat, 0.0, 0.0, -10.0, 1e300, 1.0);
  EXPECT_EQ(open.upper_end, EndState::kNotFound);
  EXPECT_LT(open.upper_drop, kProfileDrop95);
  EXPECT_NEAR(-flat.at(open.upper), open.upper_drop, 1e-12);
  EXPECT_NE(open.lower_end, EndState::kNotFound);
  EXPECT_NEAR(open.lower, -kZ, 1e-6);

  // Jumps past the target: no value has the drop.
  Profile jump;
  jump.at = [](double v) { return v < 5 ? -0.01 * v * v : -3.0; };
  const Interval cliff = profile_interval(jump, 0.0, 0.0, -100.0, 100.0, 1.0);
  EXPECT_EQ(cliff.upper_end, EndState::kNotFound);
  EXPECT_NEAR(cliff.upper, 5.0, 1e-9);
  EXPECT_NEAR(cliff.upper_drop, 0.25, 1e-6);
}

// A profile whose warm-started fits fall short beyond 2 (as held fits do that
// start down a slope): the harder search at an end shows it inside, and the
// search goes on to the true end; a known inside point is started from.
TEST(ProfileInterval, EndsShownInsideByAHarderSearchAreSearchedOn) {
  const double sigma = 3.0;
  auto truth = [&](double v) { return -v * v / (2 * sigma * sigma); };
  bool warm_on_the_maximum = false;  // once a harder search has found it
  Profile p;
  p.restart = [&] { warm_on_the_maximum = false; };
  p.at = [&](double v) {
    return std::fabs(v) > 2 && !warm_on_the_maximum ? truth(v) - 0.5 * (std::fabs(v) - 2) : truth(v);
  };
  const Interval plain = profile_interval(p, 0.0, 0.0, -100, 100, 1.0, 1e-9);
  EXPECT_LT(plain.upper, kZ * sigma - 0.5);  // too early without help
  p.confirm = [&](double v) {
    warm_on_the_maximum = true;
    return truth(v);
  };
  const Interval in = profile_interval(p, 0.0, 0.0, -100, 100, 1.0, 1e-9);
  EXPECT_NEAR(in.upper, kZ * sigma, 1e-6);
  EXPECT_NEAR(in.lower, -kZ * sigma, 1e-6);
  EXPECT_NE(in.upper_end, EndState::kNotFound);
  EXPECT_NE(in.lower_end, EndState::kNotFound);

  std::vector<double> asked;
  Profile seeded;
  seeded.at = [&](double v) { asked.push_back(v); return truth(v); };
  seeded.known_inside = [](double direction) { return direction > 0 ? 5.0 : NAN; };
  const Interval s = profile_interval(seeded, 0.0, 0.0, -100, 100, 1.0, 1e-9);
  EXPECT_NEAR(s.upper, kZ * sigma, 1e-6);
  EXPECT_NE(std::find(asked.begin(), asked.end(), 5.0), asked.end());
}

TEST(ProfileInterval, EachSideStartsFromARestart) {
  int restarts = 0;
  Profile p;
  p.at = [](double v) { return -v * v / 2; };
  p.restart = [&] { ++restarts; };
  profile_interval(p, 0.0, 0.0, -5, 5, 1.0);
  EXPECT_EQ(restarts, 2);
}

}  // namespace
}  // namespace dogpop_analysis
