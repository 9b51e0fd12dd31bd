/*
 * Turns a plan into a report by simulating and fitting every replicate of every candidate design.
 * Replicates carry one running index across the designs, from which the design and the replicate
 * number are worked out, so threads can take them in whatever order. The outcomes are summarised
 * design by design, and only when the summaries are in are the designs judged and a recommendation
 * drawn. A run goes through the designs in batches, while plan_report does the same from outcomes
 * already gathered.
 */
#include "dogpop_runs/plan_run.h"

#include <algorithm>

#include "dogpop_runs/parallel_tasks.h"

namespace dogpop_runs {

// Sorts copies, so the plan keeps the user's order. Street surveys 4, 2 with shares 50, 10 give
// (2, 10), (2, 50), (4, 10), (4, 50). Replicate indexes count in this order, so changing it
// changes which design an index means.
std::vector<CandidateDesign> candidate_designs(const PlanDesign& plan) {
  std::vector<int> streets = plan.street_surveys;
  std::vector<double> compound = plan.compound_survey_percent;
  std::sort(streets.begin(), streets.end());
  std::sort(compound.begin(), compound.end());
  std::vector<CandidateDesign> out;
  for (int s : streets) {
    for (double c : compound) out.push_back({s, c});
  }
  return out;
}

size_t plan_replicates(const PlanDesign& plan) {
  return candidate_designs(plan).size() * static_cast<size_t>(plan.replicates);
}

namespace {

// Without an interval the bounds stay at their defaults; has_interval says whether they may be
// read.
QuantityOutcome outcome_of(double estimate, const dogpop_interval& interval) {
  QuantityOutcome q;
  q.estimate = estimate;
  if (interval.found) {
    q.has_interval = true;
    q.lower = interval.lower;
    q.upper = interval.upper;
  }
  return q;
}

}  // namespace

dogpop_settings plan_fit_settings(const PlanDesign& plan) {
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  settings.intervals = plan.intervals;
  settings.seed = plan.seed;
  settings.model = plan.model;
  return settings;
}

// Plans the zone before fitting it, so a zone with an open parameter is set aside without the cost
// of a fit. On either early return the quantities stay unfilled, and the status tells why.
ReplicateOutcome fit_simulated_zone(const dogpop_zone& zone, const dogpop_settings& settings) {
  ReplicateOutcome out;
  // A zone the fit refuses (street surveys but no marked dog unconfined) or
  // one whose data leave a parameter open gives no usable estimates.
  dogpop_plan plan;
  bool identified = dogpop_plan_zone(&zone, &settings, &plan, nullptr) == 0;
  // The loop condition tests identified first, so plan is read only if planning succeeded, and the
  // loop ends at the first open parameter.
  for (int p = 0; identified && p < DOGPOP_PARAMETER_COUNT; ++p) {
    identified = plan.parameter[p].role != DOGPOP_NOT_IDENTIFIED;
  }
  dogpop_result r;
  if (!identified || dogpop_analyse_zone(&zone, &settings, &r, nullptr) != 0) {
    out.status = ReplicateStatus::kNotIdentified;
    return out;
  }
  if (!r.converged) {
    out.status = ReplicateStatus::kNotConverged;
    return out;
  }
  out.quantity[kPlanTdog] = outcome_of(r.parameter[DOGPOP_TDOG].value,
                                       r.parameter[DOGPOP_TDOG].interval);
  out.quantity[kPlanSdog] = outcome_of(r.parameter[DOGPOP_SDOG].value,
                                       r.parameter[DOGPOP_SDOG].interval);
  const dogpop_derived_result& total = r.derived[DOGPOP_TOTAL_DOGS];
  const dogpop_derived_result& coverage = r.derived[DOGPOP_COVERAGE_ALL_DOGS];
  out.quantity[kPlanTotalDogs] = outcome_of(total.value, total.interval);
  out.quantity[kPlanCoverageAll] = outcome_of(coverage.value, coverage.interval);
  return out;
}

ReplicateOutcome run_replicate(const PlanDesign& plan, const std::vector<CandidateDesign>& designs,
                               const dogpop_settings& settings, size_t index) {
  const size_t per_design = static_cast<size_t>(plan.replicates);
  // With 500 replicates, index 1203 is design 1203 / 500 = 2, replicate 1203 % 500 = 203. The
  // simulation gets the plan's seed and that replicate number, nothing that depends on the thread
  // or batch.
  const CandidateDesign& d = designs[index / per_design];
  dogpop_zone zone;
  // The design file's checks keep every argument in range.
  dogpop_simulate_zone(&plan.population, d.street_surveys, d.compound_survey_percent,
                       plan.roaming, plan.seed, index % per_design, &zone);
  return fit_simulated_zone(zone, settings);
}

namespace {

// Adds the summaries of designs[first], designs[first + 1], ... from the
// outcomes of their replicates, all of one design's in a row.
void add_summaries(const PlanDesign& plan, const std::vector<CandidateDesign>& designs,
                   size_t first, const std::vector<ReplicateOutcome>& outcomes,
                   PlanReport* report) {
  const size_t per_design = static_cast<size_t>(plan.replicates);
  // The division counts whole designs only. first is the position of the batch's first design in
  // the full list, while d counts within outcomes.
  for (size_t d = 0; d < outcomes.size() / per_design; ++d) {
    const std::vector<ReplicateOutcome> mine(outcomes.begin() + d * per_design,
                                             outcomes.begin() + (d + 1) * per_design);
    report->designs.push_back(summarise_design(designs[first + d].street_surveys,
                                               designs[first + d].compound_survey_percent,
                                               report->truth, mine));
  }
}

// The truths have to be in place before add_summaries, which measures every design against them.
PlanReport started_report(const PlanDesign& plan) {
  PlanReport report;
  report.plan = plan;
  report.truth = plan_truths(plan.population);
  return report;
}

// judge_designs writes into the summaries, and recommend then reads them, so the order matters.
void finish_report(const PlanDesign& plan, PlanReport* report) {
  judge_designs(plan, &report->designs);
  report->recommendation = recommend(report->designs);
}

}  // namespace

PlanReport plan_report(const PlanDesign& plan, const std::vector<ReplicateOutcome>& outcomes) {
  PlanReport report = started_report(plan);
  add_summaries(plan, candidate_designs(plan), 0, outcomes, &report);
  finish_report(plan, &report);
  return report;
}

PlanReport run_plan(const PlanDesign& plan, int jobs, const std::function<void()>& finished,
                    const volatile int* stop) {
  PlanReport report = started_report(plan);
  dogpop_settings settings = plan_fit_settings(plan);
  // The fits get the stop flag as well, not just the task loop, so a stop need not wait for long
  // fits under way to run their course.
  settings.stop = stop;
  const std::vector<CandidateDesign> designs = candidate_designs(plan);
  const size_t per_design = static_cast<size_t>(plan.replicates);
  // Enough fits at once to keep every job busy, few enough that their
  // outcomes (some 150 bytes each) take a few megabytes.
  constexpr size_t kFitsPerBatch = 32768;
  // With 500 replicates a batch is 32768 / 500 = 65 designs, or 32500 fits. With 100000 the
  // division gives 0, and the floor of 1 keeps the loop moving forward.
  const size_t batch_designs = std::max<size_t>(1, kFitsPerBatch / per_design);
  std::vector<ReplicateOutcome> outcomes;
  for (size_t first = 0; first < designs.size(); first += batch_designs) {
    const size_t count = std::min(batch_designs, designs.size() - first);
    // Fresh outcomes for every batch, sized before the threads start: each task writes its own
    // element, and the vector must not grow meanwhile.
    outcomes.assign(count * per_design, ReplicateOutcome{});
    run_tasks(
        outcomes.size(), jobs,
        [&](size_t i) {
          // i counts within the batch, the replicate index over the whole plan: with 65 designs of
          // 500 to a batch, the second batch starts at 65 * 500 = 32500.
          outcomes[i] = run_replicate(plan, designs, settings, first * per_design + i);
        },
        finished, stop);
    // Has to come before the summaries: after a stop some slots may still hold blank outcomes,
    // which would be counted as results.
    if (stop && *stop) break;
    add_summaries(plan, designs, first, outcomes, &report);
  }
  finish_report(plan, &report);
  return report;
}

}  // namespace dogpop_runs
