// What the model expects each street survey to count at given parameter
// values: the mean and standard deviation of the unmarked and of the marked
// dogs counted, the normal approximations the likelihood uses.
#pragma once

#include <vector>

#include "analysis/parameters.h"
#include "analysis/zone_data.h"
#include "analysis/zone_result.h"

namespace dogpop_analysis {

// One entry per street survey of the zone; values in natural units.
std::vector<StreetSurveyFit> street_fits(const ZoneData& zone, const ParameterValues& values);

}  // namespace dogpop_analysis
