// Known corrections for lost marks and for marked dogs seen more readily:
// the likelihood beside LOGLIK, the street counts it expects, and a fit that
// takes them back to the zone's truth.
#include "analysis/corrected_likelihood.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/tests/expected_counts.h"
#include "analysis/street_fit.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_fit.h"

namespace dogpop_analysis {
namespace {

const ParameterValues kTruth = {200, 40, 30, 40, 60, 50};

TEST(CorrectedLikelihood, IsLoglikWithoutCorrections) {
  const ZoneData z = expected_counts();
  for (const ParameterValues& v : {kTruth, ParameterValues{260, 10, 70, 20, 35, 90}}) {
    EXPECT_NEAR(corrected_loglik(z, v), zone_loglik(z, v), 1e-9 * std::fabs(zone_loglik(z, v)));
  }
}

// At the truth, each marked dog out (60 % of 30) is counted with chance
// ratio x 50 %, then seen as marked with chance retention, else as unmarked.
TEST(CorrectedLikelihood, StreetCountsMoveAsTheCorrectionsSay) {
  struct Case {
    double retention, ratio;
    double marked_mean, unmarked_mean;
  } cases[] = {
      {1.0, 1.0, 9.0, 51.5},
      {2.0 / 3.0, 1.0, 6.0, 54.5},
      {1.0, 1.5, 13.5, 51.5},
      {0.8, 1.5, 10.8, 54.2},
  };
  for (const Case& c : cases) {
    ZoneData z = expected_counts();
    z.mark_retention = c.retention, z.marked_sighting_ratio = c.ratio;
    const StreetMoments s = street_moments(z, kTruth);
    EXPECT_NEAR(s.marked_mean, c.marked_mean, 1e-12) << c.retention << " " << c.ratio;
    EXPECT_NEAR(s.unmarked_mean, c.unmarked_mean, 1e-12) << c.retention << " " << c.ratio;
    const double seen = c.marked_mean / 30;
    EXPECT_NEAR(s.marked_variance, 30 * seen * (1 - seen), 1e-12);
  }
}

// The counts a third of the marks lost would bring: fitted without the
// correction, PSEEN comes out low and SDOG high; with it, near the truth.
TEST(CorrectedLikelihood, TheCorrectedFitFindsTheZoneAgain) {
  ZoneData z = expected_counts();
  z.k[0] = 54, z.k[1] = 55;
  z.m[0] = 5, z.m[1] = 7;
  AnalysisOptions options;
  options.intervals = false;
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  const ZoneResult plain = analyse_zone(z, setup, options);
  z.mark_retention = 2.0 / 3.0;
  ASSERT_FALSE(set_up_zone(z, FitSettings{}, &setup));
  const ZoneResult corrected = analyse_zone(z, setup, options);
  EXPECT_NEAR(corrected.parameter[kPseen].value, 50, 3);
  EXPECT_NEAR(corrected.parameter[kSdog].value, 40, 6);
  EXPECT_LT(plain.parameter[kPseen].value, 40);
  EXPECT_GT(plain.parameter[kSdog].value, 55);
}

}  // namespace
}  // namespace dogpop_analysis
