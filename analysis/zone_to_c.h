// One zone's analysis into the C interface's result, in the steps a run of
// many zones takes apart: the settings checked once for the run, each zone
// set up, then analysed. dogpop_analyse_zone takes them all at once.
#pragma once

#include <optional>
#include <vector>

#include "analysis/input_checks.h"
#include "analysis/zone_setup.h"
#include "dogpop_analysis.h"

namespace dogpop_analysis {

// What dogpop_check_settings finds.
std::vector<Problem> settings_problems(const dogpop_settings& settings);

// The zone set up for a fit with the settings (which passed
// settings_problems): the problem when the settings do not fit the zone.
std::optional<Problem> zone_setup(const dogpop_zone& zone, const dogpop_settings& settings,
                                  ZoneSetup* setup);

// The analysis of a zone set up with the settings (which passed
// settings_problems), as dogpop_analyse_zone fills *result.
void analyse_set_up_zone(const dogpop_zone& zone, const dogpop_settings& settings,
                         const ZoneSetup& setup, dogpop_result* result);

}  // namespace dogpop_analysis
