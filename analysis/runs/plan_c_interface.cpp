/*
 * Stands between the plain structs a C caller fills and reads and the run library's own types. On
 * the way in, a design is checked field by field, then copied into a PlanDesign and run, with the
 * caller's progress callback wrapped as the run's per-replicate hook. On the way out, optional
 * values become a flag and a number, and missing indexes become -1. The conversion does no
 * checking itself and copies lists by the caller's counts, so the checks have to come first.
 */
#include "analysis/runs/plan_c_interface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "analysis/c_text.h"
#include "analysis/input_checks.h"
#include "dogpop_analysis.h"

using dogpop_analysis::Problem;
using dogpop_analysis::copy_text;

using dogpop_analysis::number_text;

namespace dogpop_runs {

// Collects every problem it finds instead of stopping at the first, so a caller can show them
// together. An empty result means the design can be converted and run. The two checks that compute
// something from several fields, marked dogs and total work, run only while nothing has been
// refused, since they need values already in range.
std::vector<Problem> plan_design_problems(const dogpop_plan_design& d) {
  std::vector<Problem> out;
  // The message starts with the field's name, so the texts passed in read on from it: "replicates"
  // and "must be a whole number...".
  auto refuse = [&](const std::string& field, const std::string& message) {
    Problem p;
    p.subject = DOGPOP_SUBJECT_PLAN;
    p.field = field;
    p.message = field + " " + message;
    out.push_back(p);
  };
  const dogpop_population& p = d.population;
  auto dogs = [&](const char* field, int v, int lowest) {
    if (v < lowest || v > DOGPOP_MAX_SIMULATED_DOGS) {
      refuse(field, "must be a whole number of dogs from " + std::to_string(lowest) + " to " +
                        std::to_string(DOGPOP_MAX_SIMULATED_DOGS) + ", not " + std::to_string(v));
    }
  };
  dogs("TDOG", p.tdog, 1);
  dogs("SDOG", p.sdog, 0);
  const std::pair<const char*, double> shares[] = {{"marked_percent", p.marked_percent},
                                                   {"CUM", p.cum}, {"CM", p.cm},
                                                   {"UOV", p.uov}, {"PSEEN", p.pseen},
                                                   {"pseen_spread", p.pseen_spread}};
  for (const auto& [field, v] : shares) {
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too. The other checks on floating-point values take the same form.
    if (!(v >= 0 && v <= 100)) refuse(field, "must be a percentage from 0 to 100, not " + number_text(v));
  }
  // A share above 0 can still come to no dog in a small population, so the count itself is tested,
  // not the percentage.
  if (out.empty() && dogpop_marked_dogs(&p) == 0) {
    refuse("marked_percent", "of TDOG rounds to no marked dog: the estimates rest on marked "
                             "dogs, at least one is needed");
  }
  // The upper end is this design's own TDOG: an average above the number of dogs would mean less
  // than one compound.
  if (d.has_dogs_per_compound &&
      !(d.dogs_per_compound >= kFewestDogsPerCompound && d.dogs_per_compound <= p.tdog)) {
    refuse("dogs_per_compound", "must be a number of dogs from " + number_text(kFewestDogsPerCompound) +
                                    " to TDOG (" + std::to_string(p.tdog) + "), not " +
                                    number_text(d.dogs_per_compound));
  }
  // The count is settled before the list is read: a count out of range skips the loop, which would
  // otherwise read past the entries.
  if (d.street_survey_count < 1 || d.street_survey_count > DOGPOP_MAX_SURVEYS) {
    refuse("street_surveys", "must list 1 to " + std::to_string(DOGPOP_MAX_SURVEYS) +
                                 " counts of street surveys, not " +
                                 std::to_string(d.street_survey_count));
  } else {
    // Insertion fails for a value already met, so the list 2, 3, 2 is refused at its third entry.
    // A repeated count would be simulated and reported as two identical candidate designs.
    std::set<int> seen;
    for (int i = 0; i < d.street_survey_count; ++i) {
      const int s = d.street_surveys[i];
      if (s < 1 || s > DOGPOP_MAX_SURVEYS) {
        refuse("street_surveys", "must be whole numbers from 1 to " +
                                     std::to_string(DOGPOP_MAX_SURVEYS) + ", not " + std::to_string(s));
      } else if (!seen.insert(s).second) {
        refuse("street_surveys", "lists " + std::to_string(s) + " twice");
      }
    }
  }
  if (d.compound_share_count < 1 || d.compound_share_count > DOGPOP_MAX_PLAN_SHARES) {
    refuse("compound_survey_percent", "must list 1 to " + std::to_string(DOGPOP_MAX_PLAN_SHARES) +
                                          " shares, not " + std::to_string(d.compound_share_count));
  } else {
    std::set<double> seen;
    for (int i = 0; i < d.compound_share_count; ++i) {
      const double c = d.compound_survey_percent[i];
      // Unlike the population's percentages, 0 is refused here: a compound survey has to cover
      // some share.
      if (!(c > 0 && c <= 100)) {
        refuse("compound_survey_percent", "must be percentages above 0 and at most 100, not " + number_text(c));
      } else if (!seen.insert(c).second) {
        refuse("compound_survey_percent", "lists " + number_text(c) + " twice");
      }
    }
  }
  if (d.replicates < 1 || d.replicates > kMaxReplicates) {
    refuse("replicates", "must be a whole number from 1 to " + std::to_string(kMaxReplicates) +
                             ", not " + std::to_string(d.replicates));
  }
  if (d.seed > kMaxSeed) refuse("seed", "must be a whole number from 0 to 2^53");
  if (d.roaming != DOGPOP_ROAMING_ANEW && d.roaming != DOGPOP_ROAMING_SAME) {
    refuse("roaming", "must be DOGPOP_ROAMING_ANEW or DOGPOP_ROAMING_SAME");
  }
  if (d.intervals != DOGPOP_PROFILE_INTERVALS && d.intervals != DOGPOP_CALIBRATED_INTERVALS) {
    refuse("intervals", "must be DOGPOP_PROFILE_INTERVALS or DOGPOP_CALIBRATED_INTERVALS");
  }
  // The range test relies on the model constants being consecutive, with the base model lowest and
  // auto highest.
  if (d.model < DOGPOP_MODEL_BASE || d.model > DOGPOP_MODEL_AUTO) {
    refuse("model", "must be DOGPOP_MODEL_BASE, DOGPOP_MODEL_SURVEY_DETECTION or DOGPOP_MODEL_AUTO");
  } else if (d.intervals == DOGPOP_CALIBRATED_INTERVALS && d.model == DOGPOP_MODEL_SURVEY_DETECTION) {
    refuse("model", "calibrated intervals take the base model: give model base or auto, or profile "
                    "intervals with the survey-detection model");
  }
  // An infinite width would pass the test above 0, so finiteness is asked for separately. The
  // costs below are tested likewise, but may be 0.
  if (d.has_target_width && !(d.target_width_percent > 0 && std::isfinite(d.target_width_percent))) {
    refuse("total_dogs_width_percent", "must be a percentage of the true total above 0");
  }
  if (d.has_costs && !(d.street_survey_cost >= 0 && std::isfinite(d.street_survey_cost))) {
    refuse("street_survey", "cost must be 0 or more");
  }
  if (d.has_costs &&
      !(d.compound_survey_percent_cost >= 0 && std::isfinite(d.compound_survey_percent_cost))) {
    refuse("compound_survey_percent", "cost must be 0 or more");
  }
  // plan_design_from_c copies the lists by their counts, so it may run only once the counts have
  // passed. With calibrated intervals and 500 replicates, 31 designs make 31 * 500 * 64 = 992000
  // and pass; 32 make 1024000 and are refused.
  if (out.empty() && plan_work(plan_design_from_c(d)) > kMaxPlanFits) {
    refuse("replicates", "times the designs make more work than the " +
                             std::to_string(kMaxPlanFits) + " fits with profile intervals a plan runs");
  }
  return out;
}

// Copies without checking: both counts must already be in range. The has_ flags decide whether an
// optional is set, so a number left in a field whose flag is 0 is ignored. design_line keeps its
// default.
PlanDesign plan_design_from_c(const dogpop_plan_design& d) {
  PlanDesign out;
  out.population = d.population;
  if (d.has_dogs_per_compound) out.dogs_per_compound = d.dogs_per_compound;
  out.street_surveys.assign(d.street_surveys, d.street_surveys + d.street_survey_count);
  out.compound_survey_percent.assign(d.compound_survey_percent,
                                     d.compound_survey_percent + d.compound_share_count);
  out.replicates = d.replicates;
  out.seed = d.seed;
  out.roaming = d.roaming;
  out.intervals = d.intervals;
  out.model = d.model;
  if (d.has_target_width) out.target_width_percent = d.target_width_percent;
  if (d.has_costs) out.costs = DesignCosts{d.street_survey_cost, d.compound_survey_percent_cost, ""};
  return out;
}

namespace {

// An absent value is written as flag 0 and number 0, so a reader must look at the flag to tell it
// from a true 0.
void quantity_to_c(const QuantitySummary& q, dogpop_plan_quantity_summary* out) {
  out->truth = q.truth;
  out->usable_percent = q.usable_percent;
  auto put = [](const std::optional<double>& v, int* has, double* slot) {
    *has = v.has_value();
    *slot = v.value_or(0);
  };
  put(q.median_estimate, &out->has_estimate, &out->median_estimate);
  put(q.bias_percent, &out->has_bias, &out->bias_percent);
  put(q.median_width_percent, &out->has_width, &out->median_width_percent);
  // Both ends of the width range share has_width_range, which the low end sets; this local only
  // takes the flag put writes for the high end.
  int has_high = 0;
  put(q.median_width_low_percent, &out->has_width_range, &out->median_width_low_percent);
  put(q.median_width_high_percent, &has_high, &out->median_width_high_percent);
  put(q.coverage_percent, &out->has_coverage, &out->coverage_percent);
  // These two have no flag of their own, so 0 also stands for no value.
  out->coverage_se_percent = q.coverage_se_percent.value_or(0);
  out->held_of_usable_percent = q.held_of_usable_percent.value_or(0);
}

}  // namespace

void design_summary_to_c(const DesignSummary& d, dogpop_design_summary* out) {
  // Clears the struct first, so that bytes no assignment below reaches, padding included, do not
  // carry over from the caller's memory.
  std::memset(out, 0, sizeof *out);
  out->street_surveys = d.street_surveys;
  out->compound_survey_percent = d.compound_survey_percent;
  out->replicates = d.replicates;
  out->usable = d.usable;
  out->not_identified = d.not_identified;
  out->not_converged = d.not_converged;
  for (int q = 0; q < kPlanQuantityCount; ++q) quantity_to_c(d.quantity[q], &out->quantity[q]);
  out->has_cost = d.cost.has_value();
  out->cost = d.cost.value_or(0);
  out->has_compounds_to_visit = d.compounds_to_visit.has_value();
  out->compounds_to_visit = d.compounds_to_visit.value_or(0);
  out->meets_target = d.meets_target;
  out->borderline = d.borderline;
  out->has_replicates_to_settle = 0;  // no longer given: `settle` says it in words
  out->replicates_to_settle = 0;
  copy_text(design_label(d), out->label);
  copy_text(settle_words(d), out->settle);
  copy_text(d.coverage_flag, out->coverage_flag);
  copy_text(d.usable_flag, out->usable_flag);
}

namespace {

// Index 0 is a real design, the first in report order, so none has to be -1.
int index_or_none(const std::optional<size_t>& i) { return i ? static_cast<int>(*i) : -1; }

}  // namespace

void plan_summary_to_c(const PlanReport& r, dogpop_plan_summary* out) {
  std::memset(out, 0, sizeof *out);
  out->design_count = static_cast<int>(r.designs.size());
  out->recommended = index_or_none(r.recommendation.recommended);
  out->closest = index_or_none(r.recommendation.closest);
  out->settled = index_or_none(r.recommendation.settled);
  for (int q = 0; q < kPlanQuantityCount; ++q) out->truth[q] = r.truth[q];
  // The warnings are worked out here from the plan and its judged designs, not stored in the
  // report. Those beyond the struct's fixed number of slots are dropped, and warning_count counts
  // what was copied.
  const std::vector<std::string> warnings = precision_warnings(r.plan, r.designs);
  out->warning_count = static_cast<int>(std::min<size_t>(warnings.size(), DOGPOP_MAX_PLAN_WARNINGS));
  for (int i = 0; i < out->warning_count; ++i) copy_text(warnings[i], out->warning[i]);
}

PlanReport run_plan_from_c(const dogpop_plan_design& design, const dogpop_run_options& o) {
  const PlanDesign plan = plan_design_from_c(design);
  const size_t total = plan_replicates(plan);
  std::atomic<size_t> done{0};
  std::function<void()> finished;
  // Runs on the worker threads, so the caller's callback must bear being called from several at
  // once. The atomic increment gives each call its own count, but the calls may arrive out of
  // order. Capturing locals by reference holds because run_plan joins its threads before it
  // returns.
  if (o.progress) finished = [&] { o.progress(o.progress_context, ++done, total); };
  return run_plan(plan, o.jobs, finished, o.stop);
}

}  // namespace dogpop_runs

// Quantities and truths are copied by index from one numbering to the other, so a mismatch would
// put numbers under the wrong quantity.
static_assert(int{dogpop_runs::kPlanQuantityCount} == int{DOGPOP_PLAN_QUANTITY_COUNT} &&
                  int{dogpop_runs::kPlanCoverageAll} == int{DOGPOP_PLAN_COVERAGE_ALL_DOGS},
              "one numbering of a plan's quantities");
// The checks mix the constants of both headers, so the two sets of limits have to agree.
static_assert(dogpop_runs::kMaxReplicates == DOGPOP_MAX_PLAN_REPLICATES &&
                  dogpop_runs::kMaxPlanFits == DOGPOP_MAX_PLAN_FITS &&
                  dogpop_runs::kMaxCompoundShares == DOGPOP_MAX_PLAN_SHARES,
              "one set of a plan's limits");

