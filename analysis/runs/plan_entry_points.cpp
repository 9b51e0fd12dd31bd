// The plan run's C interface: the caller's plain design in, the run's
// summaries out through a handle.
#include <cstring>
#include <new>

#include "analysis/input_checks.h"
#include "analysis/runs/plan_c_interface.h"
#include "dogpop_analysis.h"

// What the caller's handle points to. It owns the whole report, and the summaries are copied out
// of it on request.
struct dogpop_plan_run {
  dogpop_runs::PlanReport report;
};

extern "C" {

// Leaves the population and both lists empty, so the result does not pass the check until the
// caller fills them in.
DOGPOP_ANALYSIS_API void dogpop_default_plan_design(dogpop_plan_design* design) {
  std::memset(design, 0, sizeof *design);
  const dogpop_runs::PlanDesign defaults;
  design->replicates = defaults.replicates;
  design->seed = defaults.seed;
  design->roaming = defaults.roaming;
  design->intervals = defaults.intervals;
  design->model = defaults.model;
}

DOGPOP_ANALYSIS_API int dogpop_check_plan_design(const dogpop_plan_design* design,
                                                 dogpop_problems* problems) {
  return dogpop_analysis::report_problems(dogpop_runs::plan_design_problems(*design), problems);
}

// The caller owns the handle and gives it back to dogpop_plan_run_free. A run ended by its stop
// flag still returns a handle, though its report is not to be used.
DOGPOP_ANALYSIS_API dogpop_plan_run* dogpop_run_plan(const dogpop_plan_design* design,
                                                     const dogpop_run_options* options,
                                                     dogpop_problems* problems) {
  if (dogpop_check_plan_design(design, problems) != 0) return nullptr;
  // With no options given, jobs is 0, which means one per hardware thread, and there is no
  // progress callback or stop flag.
  const dogpop_run_options none{};
  try {
    return new dogpop_plan_run{dogpop_runs::run_plan_from_c(*design, options ? *options : none)};
  } catch (const std::bad_alloc&) {
    // Null with nothing refused: the design had passed its check, but memory ran out.
    return nullptr;
  }
}

DOGPOP_ANALYSIS_API void dogpop_plan_run_free(dogpop_plan_run* run) { delete run; }

DOGPOP_ANALYSIS_API void dogpop_plan_run_summary(const dogpop_plan_run* run, dogpop_plan_summary* out) {
  dogpop_runs::plan_summary_to_c(run->report, out);
}

// Returns 1 and a zeroed struct for an index past the last design, 0 otherwise.
DOGPOP_ANALYSIS_API int dogpop_plan_run_design(const dogpop_plan_run* run, size_t index,
                                               dogpop_design_summary* out) {
  if (index >= run->report.designs.size()) {
    std::memset(out, 0, sizeof *out);
    return 1;
  }
  dogpop_runs::design_summary_to_c(run->report.designs[index], out);
  return 0;
}

}  // extern "C"
