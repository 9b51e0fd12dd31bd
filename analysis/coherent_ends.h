// Total dogs' interval made to agree with TDOG's and SDOG's. Total dogs is
// TDOG + SDOG, so any interval that admits TDOG up to its upper end admits
// total dogs up to that end plus SDOG's least value, and one that rules out
// TDOG below its lower end rules out total dogs below that plus SDOG's least
// value; likewise with the two swapped. A profile interval has this by
// construction (the total's profile maximises over the same region as each
// part's), a calibrated one does not (each end has its own cut-off). The
// coverages follow: coverage of all dogs is a map of total dogs, and then
// never exceeds coverage of compound dogs at either end.
#pragma once

#include "analysis/zone_result.h"
#include "analysis/zone_setup.h"

namespace dogpop_analysis {

// Widens total dogs' upper end and raises its lower end to what TDOG's and
// SDOG's intervals imply, each moved end taking the part's flags and Monte
// Carlo error; a part open at its upper bound makes the total open there.
// Then maps coverage of all dogs from total dogs again. Does nothing unless
// TDOG, SDOG and total dogs all have intervals.
void make_total_coherent(const ZoneSetup& setup, double marked, ZoneResult* result);

}  // namespace dogpop_analysis
