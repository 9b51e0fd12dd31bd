// `dogpop plan`: every candidate design simulated replicate by replicate
// from the model, each simulated zone fitted exactly as `dogpop fit` fits a
// zone of a survey file, and the fits summarised design by design.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/zone_simulation.h"
#include "cli/plan_design.h"
#include "cli/plan_summary.h"
#include "cli/progress_bar.h"
#include "cli/zone_data.h"

namespace dogpop_cli {

struct PlanReport {
  PlanDesign plan;
  PlanTruths truth{};
  std::vector<DesignSummary> designs;  // fewest street surveys first, then smallest compound survey
  Recommendation recommendation;
};

// The candidate designs of a plan in report order.
std::vector<dogpop_analysis::SurveyDesign> candidate_designs(const PlanDesign& plan);

// One simulated zone as a survey file row would give it.
ZoneData zone_from_counts(const dogpop_analysis::SimulatedCounts& counts);

// The fit of one simulated zone with the command's defaults (starts, bounds,
// profile intervals), reduced to what a plan summarises. A zone with a
// parameter the data cannot inform is not fitted.
ReplicateOutcome fit_simulated_zone(const ZoneData& zone);

// Progress, when given, advances once per replicate. The report is the same
// for every job count.
PlanReport run_plan(const PlanDesign& plan, int jobs, ProgressBar* progress = nullptr);

// Replicates a plan simulates in all.
size_t plan_replicates(const PlanDesign& plan);

}  // namespace dogpop_cli
