// The plan run through the C interface, as Python and R call it: a design
// it refuses names the field at fault; a design it runs gives the very
// summaries the run library gives the command, for any number of jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "dogpop_analysis.h"
#include "dogpop_runs/plan_run.h"

namespace {

using RunHandle = std::unique_ptr<dogpop_plan_run, decltype(&dogpop_plan_run_free)>;

// The shared baseline: two street survey counts times two compound shares make 4 designs, at 12
// replicates each 48 replicates in all. One test spoils it field by field, so it must be valid as
// it stands; the other repeats its values by hand in a PlanDesign, so a change here must be made
// there too.
dogpop_plan_design small_design() {
  dogpop_plan_design d;
  // Fields not set below, such as roaming and intervals, keep these defaults.
  dogpop_default_plan_design(&d);
  d.population = {300, 60, 60, 40, 30, 60, 50, 0};
  d.street_survey_count = 2;
  d.street_surveys[0] = 3;
  d.street_surveys[1] = 1;
  d.compound_share_count = 2;
  d.compound_survey_percent[0] = 40;
  d.compound_survey_percent[1] = 10;
  d.replicates = 12;
  d.seed = 5;
  // Each has_ flag marks its optional value as given, so the number alone never has to mean
  // "absent".
  d.has_target_width = 1;
  d.target_width_percent = 60;
  d.has_costs = 1;
  d.street_survey_cost = 12;
  d.compound_survey_percent_cost = 8;
  d.has_dogs_per_compound = 1;
  d.dogs_per_compound = 3;
  return d;
}

TEST(PlanEntryPoint, RefusesADesignNamingTheFieldAtFault) {
  struct Case {
    const char* field;
    std::function<void(dogpop_plan_design*)> spoil;
  };
  // The names are those the check reports, not always the struct's members: target_width_percent
  // is reported as total_dogs_width_percent, street_survey_cost as street_survey. street_surveys
  // appears three times: an empty list, 3 given twice, and a count of 6.
  const Case cases[] = {
      {"TDOG", [](dogpop_plan_design* d) { d->population.tdog = 0; }},
      {"SDOG", [](dogpop_plan_design* d) { d->population.sdog = DOGPOP_MAX_SIMULATED_DOGS + 1; }},
      {"PSEEN", [](dogpop_plan_design* d) { d->population.pseen = 101; }},
      {"marked_percent", [](dogpop_plan_design* d) { d->population.marked_percent = 0.01; }},
      {"street_surveys", [](dogpop_plan_design* d) { d->street_survey_count = 0; }},
      {"street_surveys", [](dogpop_plan_design* d) { d->street_surveys[1] = 3; }},
      {"street_surveys", [](dogpop_plan_design* d) { d->street_surveys[0] = 6; }},
      {"compound_survey_percent", [](dogpop_plan_design* d) { d->compound_survey_percent[0] = 0; }},
      {"compound_survey_percent",
       [](dogpop_plan_design* d) { d->compound_share_count = DOGPOP_MAX_PLAN_SHARES + 1; }},
      {"replicates", [](dogpop_plan_design* d) { d->replicates = 0; }},
      {"replicates",  // 15 designs of the most replicates: more fits than a plan runs
       [](dogpop_plan_design* d) {
         // Each setting here is acceptable alone: counts 1 to 5, shares 40, 10 and 70, replicates
         // at their maximum. Only the product, 5 x 3 designs times the replicates, is too large,
         // and the blame falls on replicates.
         d->street_survey_count = 5;
         for (int s = 0; s < 5; ++s) d->street_surveys[s] = s + 1;
         d->compound_share_count = 3;
         d->compound_survey_percent[2] = 70;
         d->replicates = DOGPOP_MAX_PLAN_REPLICATES;
       }},
      {"seed", [](dogpop_plan_design* d) { d->seed = ~0ull; }},
      {"roaming", [](dogpop_plan_design* d) { d->roaming = 7; }},
      {"intervals", [](dogpop_plan_design* d) { d->intervals = DOGPOP_NO_INTERVALS; }},
      {"dogs_per_compound", [](dogpop_plan_design* d) { d->dogs_per_compound = 0; }},
      {"total_dogs_width_percent", [](dogpop_plan_design* d) { d->target_width_percent = -1; }},
      {"street_survey", [](dogpop_plan_design* d) { d->street_survey_cost = -1; }},
  };
  for (const Case& c : cases) {
    // A fresh copy each round, so that one case's fault cannot carry into the next.
    dogpop_plan_design d = small_design();
    c.spoil(&d);
    dogpop_problems problems;
    EXPECT_EQ(dogpop_run_plan(&d, nullptr, &problems), nullptr) << c.field;
    // Stops the test here because the entry read next is filled only if a problem was reported.
    ASSERT_GE(problems.count, 1) << c.field;
    EXPECT_EQ(problems.problem[0].subject, DOGPOP_SUBJECT_PLAN);
    EXPECT_STREQ(problems.problem[0].field, c.field);
  }
  // The control: unspoiled, the design reports no problems, so each refusal above comes from its
  // spoil alone.
  const dogpop_plan_design sound = small_design();
  EXPECT_EQ(dogpop_check_plan_design(&sound, nullptr), 0);
}

// Compares with no tolerance: both sides should come from the same computation, so even a
// last-digit difference is a failure.
void expect_same_quantity(const dogpop_runs::QuantitySummary& q, const dogpop_plan_quantity_summary& c) {
  EXPECT_EQ(q.truth, c.truth);
  EXPECT_EQ(q.usable_percent, c.usable_percent);
  // An absent optional must match a flag of 0; its value is then not compared.
  auto same = [](const std::optional<double>& v, int has, double value) {
    EXPECT_EQ(v.has_value(), has != 0);
    if (v) {
      EXPECT_EQ(*v, value);
    }
  };
  same(q.median_estimate, c.has_estimate, c.median_estimate);
  same(q.bias_percent, c.has_bias, c.bias_percent);
  same(q.median_width_percent, c.has_width, c.median_width_percent);
  // One flag covers both ends of the range, as has_coverage does for the three coverage figures
  // below.
  same(q.median_width_low_percent, c.has_width_range, c.median_width_low_percent);
  same(q.median_width_high_percent, c.has_width_range, c.median_width_high_percent);
  same(q.coverage_percent, c.has_coverage, c.coverage_percent);
  same(q.coverage_se_percent, c.has_coverage, c.coverage_se_percent);
  same(q.held_of_usable_percent, c.has_coverage, c.held_of_usable_percent);
}

TEST(PlanEntryPoint, GivesTheRunLibrarysSummariesForAnyJobCount) {
  const dogpop_plan_design design = small_design();
  // The same plan as the command holds it.
  dogpop_runs::PlanDesign plan;
  plan.population = design.population;
  plan.street_surveys = {3, 1};
  plan.compound_survey_percent = {40, 10};
  plan.replicates = design.replicates;
  plan.seed = design.seed;
  plan.target_width_percent = design.target_width_percent;
  plan.costs = dogpop_runs::DesignCosts{12, 8, ""};
  plan.dogs_per_compound = 3;
  // The reference is run once, with one job; both job counts below must reproduce it exactly.
  const dogpop_runs::PlanReport expected = dogpop_runs::run_plan(plan, 1);

  for (int jobs : {1, 4}) {
    // Atomic, so that no count is lost if several jobs report progress at once.
    std::atomic<size_t> calls{0}, last_total{0};
    dogpop_run_options options{};
    options.jobs = jobs;
    options.progress_context = &calls;
    // A lambda must capture nothing to become a C function pointer, so the counter travels through
    // the context.
    options.progress = [](void* context, size_t, size_t total) {
      ++*static_cast<std::atomic<size_t>*>(context);
      (void)total;
    };
    // The handle frees the run even when an ASSERT leaves the test early.
    RunHandle run(dogpop_run_plan(&design, &options, nullptr), &dogpop_plan_run_free);
    ASSERT_NE(run, nullptr);
    // One call per replicate of each design: 4 x 12 = 48, whatever the number of jobs.
    EXPECT_EQ(calls.load(), 4u * design.replicates) << jobs;
    dogpop_plan_summary summary;
    dogpop_plan_run_summary(run.get(), &summary);
    ASSERT_EQ(summary.design_count, static_cast<int>(expected.designs.size()));
    // The C summary writes "no such design" as -1, since 0 is a valid index.
    const auto index = [](const std::optional<size_t>& i) { return i ? static_cast<int>(*i) : -1; };
    EXPECT_EQ(summary.recommended, index(expected.recommendation.recommended));
    EXPECT_EQ(summary.closest, index(expected.recommendation.closest));
    EXPECT_EQ(summary.settled, index(expected.recommendation.settled));
    EXPECT_EQ(summary.warning_count,
              static_cast<int>(dogpop_runs::precision_warnings(plan, expected.designs).size()));
    for (size_t i = 0; i < expected.designs.size(); ++i) {
      const dogpop_runs::DesignSummary& e = expected.designs[i];
      dogpop_design_summary c;
      ASSERT_EQ(dogpop_plan_run_design(run.get(), i, &c), 0);
      EXPECT_EQ(c.street_surveys, e.street_surveys);
      EXPECT_EQ(c.compound_survey_percent, e.compound_survey_percent);
      EXPECT_EQ(c.usable, e.usable);
      EXPECT_EQ(c.not_identified, e.not_identified);
      EXPECT_EQ(c.not_converged, e.not_converged);
      // Dereferencing is valid only because the plan gives costs and, for the next line, dogs per
      // compound.
      EXPECT_EQ(c.cost, *e.cost);
      EXPECT_EQ(c.compounds_to_visit, *e.compounds_to_visit);
      EXPECT_EQ(c.meets_target != 0, e.meets_target);
      EXPECT_EQ(c.borderline != 0, e.borderline);
      EXPECT_EQ(c.label, dogpop_runs::design_label(e));
      EXPECT_EQ(c.coverage_flag, e.coverage_flag);
      EXPECT_EQ(c.usable_flag, e.usable_flag);
      for (int q = 0; q < DOGPOP_PLAN_QUANTITY_COUNT; ++q) {
        expect_same_quantity(e.quantity[q], c.quantity[q]);
      }
    }
    dogpop_design_summary none;
    // The first index past the end is refused with 1.
    EXPECT_EQ(dogpop_plan_run_design(run.get(), expected.designs.size(), &none), 1);
  }
}

}  // namespace
