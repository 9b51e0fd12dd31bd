// Zones are independent: each is analysed on its own thread with its own
// blocks, and the results come back in input order whatever the job count.
#pragma once

#include <vector>

#include "cli/zone_analysis.h"

namespace dogpop_cli {

// jobs <= 0 means one job per hardware thread.
std::vector<ZoneResult> analyse_zones(const std::vector<ZoneData>& zones,
                                      const dogpop_settings& settings, int jobs);

int default_jobs();

}  // namespace dogpop_cli
