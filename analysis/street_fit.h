// What the model expects each street survey to count at given parameter
// values: the mean and standard deviation of the unmarked and of the marked
// dogs counted, the normal approximations the likelihood uses.
#pragma once

#include <vector>

#include "analysis/parameters.h"
#include "analysis/zone_data.h"
#include "analysis/zone_result.h"

namespace dogpop_analysis {

// What the model expects one street survey to count: the means and
// variances of the unmarked and the marked dogs counted, with the zone's
// known corrections (a marked dog out is counted with chance ratio x PSEEN,
// and then seen as marked with chance retention, else as unmarked).
struct StreetMoments {
  double unmarked_mean, unmarked_variance, marked_mean, marked_variance;
};
StreetMoments street_moments(const ZoneData& zone, const ParameterValues& values);

// One entry per street survey of the zone; values in natural units. In the
// survey-detection model each survey at its own best chance.
std::vector<StreetSurveyFit> street_fits(const ZoneData& zone, const ParameterValues& values);

}  // namespace dogpop_analysis
