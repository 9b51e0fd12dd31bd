// The lower bound of total dogs where no marked dog was counted on the
// street, worked by hand, and the verdict that follows from it.
#include "analysis/street_bound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/coverage_target.h"

namespace dogpop_analysis {
namespace {

// 146 marked dogs, 26 of them unconfined; three street surveys counting 119
// unmarked dogs and no marked one; TDOG's interval from 300 up.
ZoneData no_marked_seen() {
  return zone_data({120, 26, 0, 0, 0, 0, 0, 0, 3, {40, 35, 44}, {}});
}

ZoneResult tdog_from(double lower) {
  ZoneResult r;
  r.parameter[kTdog].interval = Interval{};
  r.parameter[kTdog].interval->lower = lower;
  r.parameter[kTdog].interval->upper = 2 * lower;
  r.parameter[kUov].interval = Interval{};
  r.parameter[kUov].interval->upper = 40;
  for (int p : {kSdog, kPseen}) r.parameter[p].role = Role::kNotIdentified;
  return r;
}

TEST(StreetBound, WorkedCases) {
  // q <= 1 - 0.01^(1/78) = 0.0573315; the mean unmarked count >= Byar's
  // 1 % bound of 119 over three surveys = 31.6988.
  const double q = 0.05733154488211478, mean = 31.698807318518686;
  const std::optional<StreetBound> b = street_bound(no_marked_seen(), tdog_from(300));
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->total_dogs_at_least, (1 - q) * 300 + q * 146 + mean, 1e-6);
  EXPECT_NEAR(b->coverage_at_most, 100.0 * 146 / b->total_dogs_at_least, 1e-9);

  // No marked dog unconfined: q <= UOV's upper end, 40 %.
  ZoneData none_out = no_marked_seen();
  none_out.marked_confined = 146, none_out.marked_unconfined = 0;
  const std::optional<StreetBound> u = street_bound(none_out, tdog_from(300));
  ASSERT_TRUE(u);
  EXPECT_NEAR(u->total_dogs_at_least, 0.6 * 300 + 0.4 * 146 + mean, 1e-6);

  ZoneData no_surveys = no_marked_seen();
  no_surveys.surveys = 0;
  EXPECT_FALSE(street_bound(no_surveys, tdog_from(300)));
  ZoneResult tdog_unknown = tdog_from(300);
  tdog_unknown.parameter[kTdog].interval.reset();
  EXPECT_FALSE(street_bound(no_marked_seen(), tdog_unknown));
}

TEST(StreetBound, GivesTheVerdictItsUpperBoundOfCoverageAllows) {
  ZoneResult r = tdog_from(300);
  r.street_bound = street_bound(no_marked_seen(), r);
  ASSERT_TRUE(r.street_bound);
  const double at_most = r.street_bound->coverage_at_most;
  judge_against_target(at_most + 1, 146, &r);
  EXPECT_EQ(r.verdict, TargetVerdict::kBelow);
  judge_against_target(at_most - 1, 146, &r);
  EXPECT_EQ(r.verdict, TargetVerdict::kCannotTell) << "a bound from below cannot show a zone above target";
}

}  // namespace
}  // namespace dogpop_analysis
