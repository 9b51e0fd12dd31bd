// Zones are independent: each is analysed on its own thread with its own
// blocks, and the results come back in input order whatever the job count.
#pragma once

#include <vector>

#include "cli/parallel_tasks.h"
#include "cli/zone_analysis.h"

namespace dogpop_cli {

// jobs <= 0 means one job per hardware thread.
std::vector<ZoneResult> analyse_zones(const std::vector<ZoneData>& zones,
                                      const std::vector<ZonePlan>& plans,
                                      const AnalysisOptions& options, int jobs,
                                      ProgressBar* progress = nullptr);

}  // namespace dogpop_cli
