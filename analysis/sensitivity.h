// How much the known corrections matter for one zone: total dogs, the
// coverage of all dogs and the verdict against the target, fitted again with
// profile intervals at each mark retention and marked sighting ratio of a
// small grid, so a campaign sees what an unmeasured mark loss or sighting
// ratio could do to its answer.
#pragma once

#include <vector>

#include "analysis/zone_result.h"
#include "dogpop_analysis.h"

namespace dogpop_analysis {

// The grid: marks kept (percent) and ratios, each retention with each ratio.
constexpr double kSensitivityRetentions[] = {100, 90, 80};
constexpr double kSensitivityRatios[] = {1, 1.2, 1.5};

// The zone under each pair of the grid, with the settings otherwise as given
// (profile intervals, at the settings' level); the settings have passed
// their checks. A pair whose setup the zone refuses comes back unfitted.
std::vector<SensitivityRow> sensitivity_rows(const dogpop_zone& zone, const dogpop_settings& settings);

}  // namespace dogpop_analysis
