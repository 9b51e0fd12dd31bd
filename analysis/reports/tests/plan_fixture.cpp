/*
 * Makes a plan report without simulating: each row of literals is expanded into a design summary,
 * with estimates and widths derived from the truths and the row by fixed factors. The finished
 * designs then go through judge_designs and recommend, in that order, so verdicts and
 * recommendation are computed rather than written by hand.
 */
#include "plan_fixture.h"

namespace dogpop_cli_test {

using namespace dogpop_cli;

namespace {

struct Row {
  int streets;
  double compound;
  int usable, not_identified, not_converged;
  double width, low, high, coverage, coverage_se;  // of total dogs, when any replicate is usable
};

DesignSummary design_of(const Row& row, const PlanTruths& truth) {
  DesignSummary d;
  d.street_surveys = row.streets;
  d.compound_survey_percent = row.compound;
  // The three outcomes must add up to the plan's 200 replicates, as in 195 + 4 + 1. A row with
  // none would divide by zero below.
  d.replicates = row.usable + row.not_identified + row.not_converged;
  d.usable = row.usable;
  d.not_identified = row.not_identified;
  d.not_converged = row.not_converged;
  for (int q = 0; q < kPlanQuantityCount; ++q) {
    QuantitySummary& s = d.quantity[q];
    s.truth = truth[q];
    s.usable_percent = 100.0 * row.usable / d.replicates;
    // With nothing usable, only the truth and a usable share of 0 are filled in; the other fields
    // keep their defaults.
    if (row.usable == 0) continue;
    // The factor and the bias below must agree: 1.01 times the truth is 1% too high.
    s.median_estimate = truth[q] * 1.01;
    s.bias_percent = 1;
    // TDOG twice as wide as total dogs, SDOG four times.
    const double scale = q == kPlanTotalDogs ? 1 : q == kPlanSdog ? 4 : 2;
    // A row width of 19.0 gives 38.0 for TDOG and 76.0 for SDOG.
    s.median_width_percent = scale * row.width;
    s.median_width_low_percent = scale * row.low;
    s.median_width_high_percent = scale * row.high;
    s.coverage_percent = s.held_of_usable_percent = q == kPlanTotalDogs ? row.coverage : 96;
    s.coverage_se_percent = q == kPlanTotalDogs ? row.coverage_se : 0.9;
  }
  return d;
}

}  // namespace

PlanReport hand_made_plan(double target_width_percent) {
  PlanReport r;
  r.plan.population = {600, 100, 60, 40, 30, 60, 50, 0};
  r.plan.street_surveys = {1, 2, 4};
  r.plan.compound_survey_percent = {10, 40};
  r.plan.replicates = 200;
  r.plan.seed = 7;
  r.plan.target_width_percent = target_width_percent;
  r.plan.costs = DesignCosts{12, 8, "USD"};
  r.plan.population.tdog = 600;
  r.plan.dogs_per_compound = 3;
  // Taken after the last change to the population, from which the truths are computed.
  r.truth = plan_truths(r.plan.population);
  // One row for each pairing of the plan's three survey counts and two compound percentages, with
  // the percentage changing fastest.
  const Row rows[] = {
      {1, 10, 200, 0, 0, 31.2, 29.0, 33.1, 88.5, 2.3},  // too narrow
      {1, 40, 195, 4, 1, 19.0, 17.9, 20.2, 95.4, 1.5},
      {2, 10, 200, 0, 0, 28.4, 26.9, 30.2, 94.0, 1.7},  // borderline at a target of 30
      {2, 40, 0, 200, 0, 0, 0, 0, 0, 0},                // nothing usable
      {4, 10, 200, 0, 0, 26.0, 24.8, 27.1, 95.5, 1.5},
      {4, 40, 200, 0, 0, 12.5, 11.8, 13.3, 96.5, 1.3},
  };
  for (const Row& row : rows) r.designs.push_back(design_of(row, r.truth));
  // The outcome depends on the caller's target width: at 30, the row with median 28.4 has a range
  // of 26.9 to 30.2, which straddles it.
  judge_designs(r.plan, &r.designs);
  r.recommendation = recommend(r.designs);
  return r;
}

}  // namespace dogpop_cli_test
