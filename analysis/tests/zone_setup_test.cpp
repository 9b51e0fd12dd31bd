// Start values, bounds, scales and what the data cannot tell.
#include "analysis/zone_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/block_packing.h"
#include "analysis/tests/expected_counts.h"
#include "dogpop.h"

namespace dogpop_analysis {
namespace {

TEST(MomentEstimates, RecoverTheValuesBehindExpectedCounts) {
  const ParameterValues v = moment_estimates(expected_counts());
  const double want[] = {200, 40, 30, 40, 60, 50};
  for (int p = 0; p < kParameterCount; ++p) EXPECT_NEAR(v[p], want[p], 1e-9) << parameter_name(p);
}

TEST(ZoneSetupTest, BoundsKeepEveryValueMeaningfulAndStartsInside) {
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(expected_counts(), FitSettings{}, &setup));
  EXPECT_EQ(setup.parameter[kTdog].lower, 50 + 150);  // the marked dogs plus unmarked ones found
  EXPECT_EQ(setup.parameter[kSdog].lower, 0.0);
  for (int p = kCum; p < kParameterCount; ++p) {
    EXPECT_GT(setup.parameter[p].lower, 0.0);
    EXPECT_LT(setup.parameter[p].upper, 100.0);
  }
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterSetup& pp = setup.parameter[p];
    EXPECT_EQ(pp.role, Role::kEstimated);
    EXPECT_GT(pp.start, pp.lower) << parameter_name(p);
    EXPECT_LT(pp.start, pp.upper) << parameter_name(p);
    EXPECT_DOUBLE_EQ(pp.start * pp.scale, 1.0) << "scaled start of order 1";
  }
  // TDOG's moment estimate sits on its lower bound here (a census), so the
  // start moves inside.
  EXPECT_GT(setup.parameter[kTdog].start, 200.0);
}

TEST(ZoneSetupTest, ParametersTheDataCannotTellAreNamed) {
  ZoneData z = expected_counts();
  z.surveys = 0;
  z.smc = z.smucv = z.smucuv = 0;
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  for (int p : {kSdog, kPseen, kCm}) {
    EXPECT_EQ(setup.parameter[p].role, Role::kNotIdentified) << parameter_name(p);
    EXPECT_FALSE(setup.parameter[p].why_not_identified.empty());
  }
  EXPECT_EQ(setup.estimated(), (std::vector<int>{kTdog, kCum, kUov}));

  // Fixed, they are simply held.
  FitSettings s;
  s.parameter[kSdog].fixed = 25;
  ASSERT_FALSE(set_up_zone(z, s, &setup));
  EXPECT_EQ(setup.parameter[kSdog].role, Role::kFixed);
  EXPECT_EQ(setup.parameter[kSdog].start, 25);
}

TEST(ZoneSetupTest, NoMarkedDogOnTheStreetLeavesStreetDogsUndetermined) {
  // The marked counts' normal density grows without limit as PSEEN falls, so
  // the fit would run to PSEEN's bound and SDOG to tens of thousands.
  ZoneData z = expected_counts();
  z.m[0] = z.m[1] = 0;
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  EXPECT_EQ(setup.parameter[kSdog].role, Role::kNotIdentified);
  EXPECT_EQ(setup.parameter[kPseen].role, Role::kNotIdentified);
  FitSettings s;
  s.parameter[kPseen].fixed = 40;
  ASSERT_FALSE(set_up_zone(z, s, &setup));
  EXPECT_EQ(setup.parameter[kSdog].role, Role::kEstimated);
  z.m[1] = 1;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  EXPECT_EQ(setup.parameter[kSdog].role, Role::kEstimated);
}

TEST(ZoneSetupTest, SettingsThatDoNotFitTheZoneAreRefused) {
  FitSettings s;
  s.parameter[kTdog].fixed = 120;
  ZoneSetup setup;
  EXPECT_EQ(set_up_zone(expected_counts(), s, &setup).value().message,
            "TDOG fixed at 120 is below the 200 compound dogs the zone's marked dogs and compound "
            "survey already account for");
  FitSettings narrow;
  narrow.parameter[kTdog].upper = 150;
  EXPECT_EQ(set_up_zone(expected_counts(), narrow, &setup).value().message,
            "TDOG: the bounds leave no room (from 200 to 150 for this zone)");
}

TEST(BlockPacking, TheLibrarySeesTheZoneAsLaidOut) {
  ZoneData z = expected_counts();
  z.surveys = 3;
  z.k[2] = 49;
  z.m[2] = 9;
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  const ParameterValues v = {230, 35, 28, 41, 57, 52};
  FitBlocks b = pack_blocks(z, setup, v, {kTdog, kUov, kPseen}, kUntracedCounterStart);
  EXPECT_EQ(b.n, 3);
  const int want_head[] = {1, 5, 6, 2, 3, 4, 0, 20, 30, 20, 18, 12, 45, 63, 42, 3, 51, 52, 49, 8, 10, 9, 0};
  for (int i = 0; i < 23; ++i) EXPECT_EQ(b.iuser[i], want_head[i]) << "IUSER(" << i + 1 << ")";
  EXPECT_EQ(b.user[4 * kSdog + 2], setup.parameter[kSdog].lower);  // ignored slots: the bounds
  EXPECT_EQ(b.user[4 * kSdog + 3], setup.parameter[kSdog].upper);

  // The objective at the packed start is minus the log-likelihood at v.
  double fc = 0;
  FUNCT1(&b.n, b.xc.data(), &fc, b.iuser.data(), b.user.data());
  EXPECT_EQ(b.iuser[kCounterIndex], kUntracedCounterStart + 1);
  const double cum = 0.28, cm = 0.41, uov = 0.57, pseen = 0.52;
  const double ll = LOGLIK(&v[0], &v[1], &cum, &cm, &pseen, &z.surveys, z.k, z.m,
                           &z.marked_confined, &z.marked_unconfined, &z.smc, &z.smucv, &z.smucuv,
                           &z.sumc, &z.sumucv, &z.sumucuv, &uov);
  EXPECT_NEAR(fc, -ll, 1e-12 * std::fabs(ll));
  const ParameterValues back = unpack_point(b, v, {kTdog, kUov, kPseen});
  for (int p = 0; p < kParameterCount; ++p) EXPECT_NEAR(back[p], v[p], 1e-12 * v[p]);
}

}  // namespace
}  // namespace dogpop_analysis
