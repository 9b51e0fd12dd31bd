// `dogpop plan`: every candidate design simulated replicate by replicate
// from the model, each simulated zone fitted exactly as `dogpop fit` fits a
// zone of a survey file, and the fits summarised design by design.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dogpop_analysis.h"
#include "dogpop_runs/design_summary.h"
#include "dogpop_runs/plan_design.h"

namespace dogpop_runs {

struct PlanReport {
  PlanDesign plan;
  PlanTruths truth{};
  std::vector<DesignSummary> designs;  // fewest street surveys first, then smallest compound survey
  Recommendation recommendation;
};

struct CandidateDesign {
  int street_surveys = 0;
  double compound_survey_percent = 0;
};

// The candidate designs of a plan in report order.
std::vector<CandidateDesign> candidate_designs(const PlanDesign& plan);

// Replicates a plan simulates in all.
size_t plan_replicates(const PlanDesign& plan);

// The settings every simulated zone of a plan is fitted with: the command's
// defaults (starts, bounds) with the plan's kind of interval, a calibrated
// interval's draws from the plan's seed.
dogpop_settings plan_fit_settings(const PlanDesign& plan);

// The fit of one simulated zone, reduced to what a plan summarises. A zone
// the fit refuses, or with a parameter the data cannot inform, is not
// identified.
ReplicateOutcome fit_simulated_zone(const dogpop_zone& zone, const dogpop_settings& settings);

// Replicate `index` of the plan (designs in report order, each with
// plan.replicates replicates): its simulated zone, fitted with `settings`.
ReplicateOutcome run_replicate(const PlanDesign& plan, const std::vector<CandidateDesign>& designs,
                               const dogpop_settings& settings, size_t index);

// The report of a plan from the outcomes of all its replicates at once, in
// index order.
PlanReport plan_report(const PlanDesign& plan, const std::vector<ReplicateOutcome>& outcomes);

// `finished`, when given, is called once per replicate fitted. The report is the same
// for every job count. Designs run a batch at a time: memory stays bounded
// however many designs a plan has. Once *stop (when given) is nonzero, the
// run ends soon and its report is not to be used.
PlanReport run_plan(const PlanDesign& plan, int jobs, const std::function<void()>& finished = {},
                    const volatile int* stop = nullptr);

}  // namespace dogpop_runs
