// Calibrated intervals through the C interface: reproducible from the seed
// and the zone alone, wider than the profile where PSEEN's estimate sits on
// its bound, and stopped when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "dogpop_analysis.h"

namespace {

dogpop_zone zone_of(std::initializer_list<int> counts) {
  dogpop_zone z{};
  const int* c = counts.begin();
  z.marked_confined = c[0], z.marked_unconfined = c[1];
  z.smc = c[2], z.smucv = c[3], z.smucuv = c[4], z.sumc = c[5], z.sumucv = c[6], z.sumucuv = c[7];
  z.surveys = static_cast<int>((counts.size() - 8) / 2);
  for (int s = 0; s < z.surveys; ++s) z.k[s] = c[8 + 2 * s], z.m[s] = c[9 + 2 * s];
  return z;
}

// One street survey; the fit puts PSEEN and CUM on their upper bounds, where
// the street count's variance vanishes and SDOG's profile is a spike.
const dogpop_zone kOnBound = zone_of({7, 8, 1, 2, 1, 6, 0, 0, 15, 1});
const dogpop_zone kHill = zone_of({83, 34, 32, 2, 9, 15, 2, 10, 9, 5, 11, 0});
// An end moving by more than this share of its interval's width between
// seeds is a jump a campaign would notice (SDOG's upper end below moved by
// 1.4 widths when each end read its cut-off from its own 59 draws alone).
constexpr double kSeedSpreadShare = 0.15;

dogpop_result analysed(const dogpop_zone& zone, int kind, uint64_t seed = DOGPOP_DEFAULT_SEED,
                       const volatile int* stop = nullptr, bool few = false) {
  dogpop_settings s;
  dogpop_default_settings(&s);
  s.intervals = kind;
  s.seed = seed;
  s.stop = stop;
  if (few) {  // three parameters estimated: a quicker zone
    for (int p : {DOGPOP_CUM, DOGPOP_CM, DOGPOP_UOV}) s.parameter[p].has_fixed = 1;
    s.parameter[DOGPOP_CUM].fixed = 40, s.parameter[DOGPOP_CM].fixed = 30;
    s.parameter[DOGPOP_UOV].fixed = 30;
  }
  dogpop_result r;
  EXPECT_EQ(dogpop_analyse_zone(&zone, &s, &r, nullptr), 0);
  return r;
}

void expect_same_intervals(const dogpop_result& a, const dogpop_result& b) {
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    EXPECT_EQ(a.parameter[p].interval.lower, b.parameter[p].interval.lower) << p;
    EXPECT_EQ(a.parameter[p].interval.upper, b.parameter[p].interval.upper) << p;
  }
  for (int d = 0; d < DOGPOP_DERIVED_COUNT; ++d) {
    EXPECT_EQ(a.derived[d].interval.lower, b.derived[d].interval.lower) << d;
    EXPECT_EQ(a.derived[d].interval.upper, b.derived[d].interval.upper) << d;
  }
}

TEST(CalibratedIntervals, TheSeedAndTheZoneAloneFixTheNumbers) {
  const dogpop_result first = analysed(kHill, DOGPOP_CALIBRATED_INTERVALS, 11, nullptr, true);
  EXPECT_EQ(first.interval_kind, DOGPOP_CALIBRATED_INTERVALS);
  // Another zone analysed in between, on another thread.
  dogpop_result again;
  std::thread([&] {
    analysed(kOnBound, DOGPOP_CALIBRATED_INTERVALS, 11, nullptr, true);
    again = analysed(kHill, DOGPOP_CALIBRATED_INTERVALS, 11, nullptr, true);
  }).join();
  expect_same_intervals(first, again);
  const dogpop_result other = analysed(kHill, DOGPOP_CALIBRATED_INTERVALS, 12, nullptr, true);
  EXPECT_NE(other.parameter[DOGPOP_SDOG].interval.upper, first.parameter[DOGPOP_SDOG].interval.upper);
  for (int p : {DOGPOP_TDOG, DOGPOP_SDOG, DOGPOP_PSEEN}) {
    const dogpop_parameter_result& pr = first.parameter[p];
    EXPECT_TRUE(pr.interval.found);
    EXPECT_LE(pr.interval.lower, pr.value);
    EXPECT_GE(pr.interval.upper, pr.value);
    // Each end says how far other draws would move it, and the result what it drew from.
    EXPECT_GE(pr.interval.lower_mc_se, 0.0);
    EXPECT_GE(pr.interval.upper_mc_se, 0.0);
    EXPECT_LT(pr.interval.upper_mc_se, pr.interval.upper - pr.interval.lower);
  }
  EXPECT_EQ(first.seed, 11u);
  EXPECT_EQ(first.replicates, DOGPOP_DEFAULT_REPLICATES);
  const dogpop_result profile = analysed(kHill, DOGPOP_PROFILE_INTERVALS, 11, nullptr, true);
  EXPECT_TRUE(std::isnan(profile.parameter[DOGPOP_SDOG].interval.upper_mc_se));
  EXPECT_EQ(profile.replicates, 0);
}

// Whatever their cut-offs, total dogs' ends agree with TDOG's and SDOG's:
// here, with PSEEN on its bound, SDOG's calibrated upper end is far above the
// profile's spike.
TEST(CalibratedIntervals, TotalDogsAgreeWithTheirParts) {
  for (const dogpop_zone& zone : {kOnBound, kHill}) {
    const dogpop_result r = analysed(zone, DOGPOP_CALIBRATED_INTERVALS);
    const dogpop_interval& t = r.parameter[DOGPOP_TDOG].interval;
    const dogpop_interval& s = r.parameter[DOGPOP_SDOG].interval;
    const dogpop_interval& total = r.derived[DOGPOP_TOTAL_DOGS].interval;
    const double t_least = r.parameter[DOGPOP_TDOG].lower_bound;
    EXPECT_GE(total.upper, t.upper + r.parameter[DOGPOP_SDOG].lower_bound);
    EXPECT_GE(total.upper, s.upper + t_least);
    EXPECT_GE(total.lower, t.lower + r.parameter[DOGPOP_SDOG].lower_bound);
    EXPECT_GE(total.lower, s.lower + t_least);
    EXPECT_TRUE(total.upper_at_bound || !(t.upper_at_bound || s.upper_at_bound));
  }
}

// Five seeds on one zone: each end of TDOG, SDOG and total dogs moves by a
// small share of its interval's width (each end's own 59 draws alone moved
// them by a tenth to a fifth), and no end is open with one seed and finite
// with another.
TEST(CalibratedIntervals, EndsBarelyMoveWithTheSeed) {
  struct Spread {
    double lo = INFINITY, hi = -INFINITY, width = 0;
    int open = 0;
  };
  Spread spread[3][2];
  constexpr int kSeeds = 5;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const dogpop_result r = analysed(kHill, DOGPOP_CALIBRATED_INTERVALS, 100 + seed);
    const dogpop_interval in[3] = {r.parameter[DOGPOP_TDOG].interval, r.parameter[DOGPOP_SDOG].interval,
                                   r.derived[DOGPOP_TOTAL_DOGS].interval};
    for (int q = 0; q < 3; ++q) {
      for (int side = 0; side < 2; ++side) {
        Spread& s = spread[q][side];
        const double end = side == 0 ? in[q].lower : in[q].upper;
        s.lo = std::min(s.lo, end), s.hi = std::max(s.hi, end);
        s.width += (in[q].upper - in[q].lower) / kSeeds;
        s.open += side == 0 ? in[q].lower_at_bound : in[q].upper_at_bound;
      }
    }
  }
  for (int q = 0; q < 3; ++q) {
    for (int side = 0; side < 2; ++side) {
      const Spread& s = spread[q][side];
      EXPECT_LT(s.hi - s.lo, kSeedSpreadShare * s.width) << "quantity " << q << " side " << side;
      EXPECT_TRUE(s.open == 0 || s.open == kSeeds) << "quantity " << q << " side " << side;
    }
  }
}

TEST(CalibratedIntervals, ReplicatesOutsideTheirRangeAreRefused) {
  dogpop_settings s;
  dogpop_default_settings(&s);
  EXPECT_EQ(s.replicates, DOGPOP_DEFAULT_REPLICATES);
  dogpop_problems problems;
  for (int replicates : {DOGPOP_MIN_REPLICATES - 1, DOGPOP_MAX_REPLICATES + 1, -1}) {
    s.replicates = replicates;
    ASSERT_EQ(dogpop_check_settings(&s, &problems), 1) << replicates;
    EXPECT_STREQ(problems.problem[0].field, "replicates");
  }
  for (int replicates : {0, DOGPOP_MIN_REPLICATES, DOGPOP_MAX_REPLICATES}) {
    s.replicates = replicates;
    EXPECT_EQ(dogpop_check_settings(&s, &problems), 0) << replicates;
  }
}

TEST(CalibratedIntervals, WiderThanTheProfileWherePseenIsOnItsBound) {
  const dogpop_result profile = analysed(kOnBound, DOGPOP_PROFILE_INTERVALS);
  const dogpop_result calibrated = analysed(kOnBound, DOGPOP_CALIBRATED_INTERVALS);
  ASSERT_EQ(profile.parameter[DOGPOP_PSEEN].on_bound, DOGPOP_ON_UPPER);
  EXPECT_EQ(profile.interval_kind, DOGPOP_PROFILE_INTERVALS);
  const dogpop_interval& sp = profile.parameter[DOGPOP_SDOG].interval;
  const dogpop_interval& sc = calibrated.parameter[DOGPOP_SDOG].interval;
  // The profile holds only the spike around SDOG = k1 = 15.
  EXPECT_LT(sp.upper - sp.lower, 1.0);
  EXPECT_GT(sc.upper - sc.lower, 10 * (sp.upper - sp.lower));
  // Coverage of all dogs is the marked dogs over total dogs, ends swapped.
  const dogpop_interval& total = calibrated.derived[DOGPOP_TOTAL_DOGS].interval;
  const dogpop_interval& cov = calibrated.derived[DOGPOP_COVERAGE_ALL_DOGS].interval;
  EXPECT_DOUBLE_EQ(cov.lower, 100.0 * 15 / total.upper);
  EXPECT_DOUBLE_EQ(cov.upper, 100.0 * 15 / total.lower);
}

// A stopped run says so and gives no verdict from intervals it never found
// (here coverage of all dogs far above a target of 10%).
TEST(CalibratedIntervals, AStopGivesUpAtOnceAndSaysSo) {
  const volatile int stop = 1;
  dogpop_settings s;
  dogpop_default_settings(&s);
  s.intervals = DOGPOP_CALIBRATED_INTERVALS;
  s.stop = &stop;
  s.coverage_target = 10;
  dogpop_result r;
  ASSERT_EQ(dogpop_analyse_zone(&kHill, &s, &r, nullptr), 0);
  const dogpop_result profile = analysed(kHill, DOGPOP_PROFILE_INTERVALS);
  EXPECT_FALSE(r.converged);
  EXPECT_STREQ(r.status, "stopped before its calibrated intervals were found: run it again to the end");
  EXPECT_EQ(r.coverage_verdict, DOGPOP_CANNOT_TELL);
  // Every end that needed draws was given up before its search: not
  // searched; only an end the profile left open stays open, drawing nothing.
  // An interval with no end searched is none.
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    const dogpop_interval& in = r.parameter[p].interval;
    for (const int end : {in.lower_end, in.upper_end}) {
      EXPECT_TRUE(end == DOGPOP_END_NOT_SEARCHED || end == DOGPOP_END_AT_BOUND) << p;
    }
    EXPECT_EQ(in.found, in.lower_end != DOGPOP_END_NOT_SEARCHED || in.upper_end != DOGPOP_END_NOT_SEARCHED) << p;
  }
  EXPECT_FALSE(r.derived[DOGPOP_COVERAGE_ALL_DOGS].interval.found);
  EXPECT_LT(r.interval_evaluations, 3 * profile.interval_evaluations);
}

TEST(CalibratedIntervals, UnknownKindsAreRefused) {
  dogpop_settings s;
  dogpop_default_settings(&s);
  EXPECT_EQ(s.intervals, DOGPOP_PROFILE_INTERVALS);
  EXPECT_EQ(s.seed, DOGPOP_DEFAULT_SEED);
  s.intervals = 3;
  dogpop_problems problems;
  ASSERT_EQ(dogpop_check_settings(&s, &problems), 1);
  EXPECT_STREQ(problems.problem[0].field, "intervals");
}

}  // namespace
