// The plan run between the C interface's plain structs and the run
// library's own: the checks of a caller's design, and the summaries in the
// structs a caller reads.
#pragma once

#include <vector>

#include "analysis/input_checks.h"
#include "dogpop_analysis.h"
#include "dogpop_runs/plan_run.h"

namespace dogpop_runs {

// Every value of the design inside the range a design file allows; each
// problem names its field.
std::vector<dogpop_analysis::Problem> plan_design_problems(const dogpop_plan_design& design);

PlanDesign plan_design_from_c(const dogpop_plan_design& design);

// Runs a design plan_design_problems passes, with the options' jobs,
// progress and stop.
PlanReport run_plan_from_c(const dogpop_plan_design& design, const dogpop_run_options& options);

void design_summary_to_c(const DesignSummary& summary, dogpop_design_summary* out);
void plan_summary_to_c(const PlanReport& report, dogpop_plan_summary* out);

}  // namespace dogpop_runs
