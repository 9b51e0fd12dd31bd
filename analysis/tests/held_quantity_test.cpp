// Fits with a derived quantity held where no TDOG can give it: the range
// left for TDOG is empty, and the fit says so instead of evaluating.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace dogpop_analysis
