// Fits with a derived quantity held where no TDOG can give it: the range
// left for TDOG is empty, and the fit says so instead of evaluating. Fits
// from a near start reach the maximum a far start reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/tests/expected_counts.h"
#include "analysis/zone_fit.h"
#include "analysis/zone_setup.h"

namespace dogpop_analysis {
namespace {

TEST(HeldQuantity, AValueNoTdogCanGiveLeavesAnEmptyRange) {
  const ZoneData z = expected_counts();
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  const ParameterSetup& t = setup.parameter[kTdog];
  const ParameterSetup& s = setup.parameter[kSdog];
  const ParameterValues start = setup.starts();
  struct Case {
    HeldQuantity quantity;
    double value;
  };
  for (const Case& c : {Case{HeldQuantity::kTotalDogs, 0.5 * (t.lower + s.lower)},
                        Case{HeldQuantity::kStreetPerCompoundDog, 2 * s.upper / t.lower}}) {
    const FitOutcome o = fit_with_held_quantity(z, setup, start, c.quantity, c.value);
    EXPECT_EQ(o.loglik, -INFINITY) << c.value;
    EXPECT_EQ(o.evaluations, 0);
    EXPECT_EQ(o.values, start);
  }
  // Just inside the range, the same fit finds a finite maximum.
  const FitOutcome inside = fit_with_held_quantity(z, setup, start, HeldQuantity::kTotalDogs,
                                                   t.lower + s.lower + 1.0);
  EXPECT_TRUE(std::isfinite(inside.loglik));
}

// A profile's next fit, from the held fit at a value close by: started
// near, with the minimiser's small first radius, it reaches the maximum the
// default start reaches, on each kind of held fit and on either side.
TEST(HeldQuantity, FitsFromANearStartReachTheMaximumOfAFarOne) {
  const ZoneData z = expected_counts();
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  const FitOutcome best = fit_parameters(z, setup, setup.starts(), setup.estimated());
  ASSERT_EQ(best.ifail, 0);
  const ParameterValues& e = best.values;
  std::vector<int> rest;
  for (int p : setup.estimated()) {
    if (p != kTdog) rest.push_back(p);
  }
  enum Held { kTdogHeld, kTotalHeld, kRatioHeld };
  struct Case {
    const char* what;
    Held held;
    double value;      // held at
    double near_value;  // where the start's held fit was made
  };
  const double total = e[kTdog] + e[kSdog], ratio = e[kSdog] / e[kTdog];
  const Case cases[] = {
      {"TDOG above", kTdogHeld, 1.3 * e[kTdog], 1.28 * e[kTdog]},
      {"TDOG below", kTdogHeld, 0.8 * e[kTdog], 0.81 * e[kTdog]},
      {"total dogs above", kTotalHeld, 1.3 * total, 1.28 * total},
      {"street dogs per compound dog below", kRatioHeld, 0.6 * ratio, 0.61 * ratio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FitOutcome near_fit, far_fit;
    if (c.held == kTdogHeld) {
      ParameterValues from = e;
      from[kTdog] = c.near_value;
      from = fit_parameters(z, setup, from, rest).values;
      from[kTdog] = c.value;
      near_fit = fit_parameters(z, setup, from, rest, false, Start::kNear);
      far_fit = fit_parameters(z, setup, from, rest);
    } else {
      const HeldQuantity q = c.held == kTotalHeld ? HeldQuantity::kTotalDogs : HeldQuantity::kStreetPerCompoundDog;
      const ParameterValues from = fit_with_held_quantity(z, setup, e, q, c.near_value).values;
      near_fit = fit_with_held_quantity(z, setup, from, q, c.value, Start::kNear);
      far_fit = fit_with_held_quantity(z, setup, from, q, c.value);
    }
    EXPECT_EQ(near_fit.ifail, 0);
    EXPECT_NEAR(near_fit.loglik, far_fit.loglik, 1e-7);
    EXPECT_LT(near_fit.loglik, best.loglik);
  }
}

}  // namespace
}  // namespace dogpop_analysis
