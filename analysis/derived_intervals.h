// The rules that give the derived quantities their intervals, the same for
// profile and calibrated intervals: the range a quantity of TDOG and SDOG
// may take, the maps from the one estimated when only one is, and the
// coverages from total dogs and TDOG.
#pragma once

#include "analysis/profile_interval.h"
#include "analysis/zone_result.h"
#include "analysis/zone_setup.h"

namespace dogpop_analysis {

struct QuantityRange {
  double lower = 0, upper = 0;
};

// What TDOG's and SDOG's ranges allow total dogs and street dogs per
// compound dog.
QuantityRange total_dogs_range(const ZoneSetup& setup);
QuantityRange street_per_compound_range(const ZoneSetup& setup);

// With only one of TDOG and SDOG estimated, total dogs' and street dogs per
// compound dog's intervals are maps of that one's (the other held at its
// value); each end keeps its state, drop and Monte Carlo error. Does nothing
// unless exactly one has an interval and total dogs has a value.
void map_from_the_estimated_part(ZoneResult* result);

// Coverage of all dogs from total dogs' interval, coverage of compound dogs
// from TDOG's (estimated), `marked` dogs over each: the higher the dogs, the
// lower the coverage, so the ends swap. Each does nothing without the
// interval it maps.
void map_coverage_of_all_dogs(double marked, ZoneResult* result);
void map_coverage_of_compound_dogs(double marked, ZoneResult* result);

// The state of an end that is the sum of two ends: not searched if either
// was not, open if either is open, else not found if either was not.
EndState summed_end(EndState a, EndState b);

}  // namespace dogpop_analysis
