// The whole analysis of one zone: the fit, standard errors, profile intervals
// of every estimated parameter and of the derived quantities, and the status
// in plain words.
#pragma once

#include "cli/zone_data.h"
#include "cli/zone_plan.h"
#include "cli/zone_result.h"

namespace dogpop_cli {

struct AnalysisOptions {
  bool intervals = true;
  bool trace = false;  // let the library trace the first evaluations of the fit
};

ZoneResult analyse_zone(const ZoneData& zone, const ZonePlan& plan, const AnalysisOptions& options);

// The status line for a minimiser outcome (IFAIL on return).
std::string describe_status(int ifail);

}  // namespace dogpop_cli
