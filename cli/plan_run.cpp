#include "cli/plan_run.h"

#include <algorithm>

#include "cli/parallel_tasks.h"
#include "cli/zone_analysis.h"
#include "cli/zone_plan.h"

namespace dogpop_cli {

std::vector<dogpop_analysis::SurveyDesign> candidate_designs(const PlanDesign& plan) {
  std::vector<int> streets = plan.street_surveys;
  std::vector<double> compound = plan.compound_survey_percent;
  std::sort(streets.begin(), streets.end());
  std::sort(compound.begin(), compound.end());
  std::vector<dogpop_analysis::SurveyDesign> out;
  for (int s : streets) {
    for (double c : compound) {
      dogpop_analysis::SurveyDesign d;
      d.street_surveys = s;
      d.compound_survey_percent = c;
      d.roaming = plan.roaming;
      out.push_back(d);
    }
  }
  return out;
}

size_t plan_replicates(const PlanDesign& plan) {
  return candidate_designs(plan).size() * static_cast<size_t>(plan.replicates);
}

ZoneData zone_from_counts(const dogpop_analysis::SimulatedCounts& c) {
  ZoneData z;
  z.name = "simulated";
  z.line = 0;
  z.marked_confined = c.marked_confined;
  z.marked_unconfined = c.marked_unconfined;
  z.smc = c.smc, z.smucv = c.smucv, z.smucuv = c.smucuv;
  z.sumc = c.sumc, z.sumucv = c.sumucv, z.sumucuv = c.sumucuv;
  z.isurv = c.isurv;
  for (int s = 0; s < c.isurv; ++s) {
    z.k[s] = c.k[s];
    z.m[s] = c.m[s];
  }
  return z;
}

namespace {

QuantityOutcome outcome_of(double estimate, const std::optional<Interval>& interval) {
  QuantityOutcome q;
  q.estimate = estimate;
  if (interval) {
    q.has_interval = true;
    q.lower = interval->lower;
    q.upper = interval->upper;
  }
  return q;
}

}  // namespace

ReplicateOutcome fit_simulated_zone(const ZoneData& zone) {
  ReplicateOutcome out;
  ZonePlan plan;
  plan_zone(zone, FitSettings{}, &plan);  // without settings nothing can conflict
  for (const ParameterPlan& p : plan.parameter) {
    if (p.role == Role::kNotIdentified) {
      out.status = ReplicateStatus::kNotIdentified;
      return out;
    }
  }
  const ZoneResult r = analyse_zone(zone, plan, AnalysisOptions{});
  if (!r.converged) {
    out.status = ReplicateStatus::kNotConverged;
    return out;
  }
  out.quantity[kPlanTdog] = outcome_of(r.parameter[kTdog].value, r.parameter[kTdog].interval);
  out.quantity[kPlanSdog] = outcome_of(r.parameter[kSdog].value, r.parameter[kSdog].interval);
  const DerivedResult& total = r.derived[kTotalDogs];
  const DerivedResult& coverage = r.derived[kCoverageAll];
  out.quantity[kPlanTotalDogs] = outcome_of(total.value.value_or(0), total.interval);
  out.quantity[kPlanCoverageAll] = outcome_of(coverage.value.value_or(0), coverage.interval);
  return out;
}

PlanReport run_plan(const PlanDesign& plan, int jobs, ProgressBar* progress) {
  PlanReport report;
  report.plan = plan;
  report.truth = plan_truths(plan.population);
  const std::vector<dogpop_analysis::SurveyDesign> designs = candidate_designs(plan);
  const size_t per_design = static_cast<size_t>(plan.replicates);
  std::vector<ReplicateOutcome> outcomes(designs.size() * per_design);
  // Replicate r draws the same stream in every design, so the designs are
  // compared on the same simulated populations.
  run_tasks(
      outcomes.size(), jobs,
      [&](size_t i) {
        const dogpop_analysis::SimulatedCounts counts = dogpop_analysis::simulate_zone(
            plan.population, designs[i / per_design], plan.seed, i % per_design);
        outcomes[i] = fit_simulated_zone(zone_from_counts(counts));
      },
      progress);
  for (size_t d = 0; d < designs.size(); ++d) {
    const std::vector<ReplicateOutcome> mine(outcomes.begin() + d * per_design,
                                             outcomes.begin() + (d + 1) * per_design);
    report.designs.push_back(summarise_design(designs[d].street_surveys,
                                              designs[d].compound_survey_percent, report.truth,
                                              mine));
  }
  judge_designs(plan, &report.designs);
  report.recommendation = recommend(report.designs);
  return report;
}

}  // namespace dogpop_cli
