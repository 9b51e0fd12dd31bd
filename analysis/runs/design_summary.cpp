/*
 * Turns the replicate fits of survey designs into figures, verdicts and the sentences a planner
 * reads. summarise_design reduces one design's replicates to a summary per quantity, and
 * judge_designs then adds costs, verdict and flags in place. recommend and settle_words rely on
 * those verdicts, so they must come after judge_designs, while precision_warnings needs only the
 * summaries. A figure that cannot be computed stays an empty optional, and later steps pass over
 * it or count it as a failure.
 */
#include "dogpop_runs/design_summary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dogpop_text/number_text.h"

namespace dogpop_runs {

// The names stand in the order of PlanQuantity, which must change together with this array; q must
// be below kPlanQuantityCount.
const char* plan_quantity_name(int q) {
  static const char* const names[] = {"TDOG", "SDOG", "total_dogs", "coverage_all_dogs"};
  return names[q];
}

PlanTruths plan_truths(const dogpop_population& p) {
  const double total = static_cast<double>(p.tdog) + p.sdog;
  // In PlanQuantity order, since callers index the result by it. With 600 compound dogs, 400
  // street dogs and 250 of them marked, the last value is 25. The population must have at least
  // one dog, or the division has no meaning.
  return {static_cast<double>(p.tdog), static_cast<double>(p.sdog), total,
          100.0 * dogpop_marked_dogs(&p) / total};
}

namespace {

// Sorts its own copy, so the caller's order is untouched. v must not be empty, which
// summarise_quantity ensures by returning first. An even count averages the middle two: 1, 2, 3, 4
// gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The Monte Carlo 95% range of the median of sorted values: the order
// statistics j and n + 1 - j (1-based) with j = n/2 - 1.96 sqrt(n)/2, from
// the normal approximation to the binomial count of values below the median.
std::optional<std::pair<double, double>> median_range(const std::vector<double>& sorted) {
  const int n = static_cast<int>(sorted.size());
  // With five values even the smallest to the largest holds the median only 93.75% of the time (1
  // - 2/2^5); with six it is 96.9%.
  if (n < kMinWidthsForRange) return std::nullopt;
  // For n = 500, 250 - 21.9 is floored to j = 228, giving the 228th and 273rd values. For n = 6
  // the formula gives 0, which the lower limit of 1 turns into the smallest and largest values.
  const int j = std::max(1, static_cast<int>(std::floor(0.5 * n - 0.98 * std::sqrt(n))));
  return std::make_pair(sorted[j - 1], sorted[n - j]);
}

// Gathers estimates and interval widths in one pass, then fills the summary from the figure that
// needs least to the one that needs most. Each early return leaves the remaining figures empty.
QuantitySummary summarise_quantity(int q, double truth,
                                   const std::vector<ReplicateOutcome>& replicates) {
  QuantitySummary s;
  s.truth = truth;
  std::vector<double> estimates, widths;
  int held = 0;
  for (const ReplicateOutcome& r : replicates) {
    // A replicate skipped here still counts in the denominator of the usable and coverage
    // percentages.
    if (r.status != ReplicateStatus::kUsable) continue;
    const QuantityOutcome& o = r.quantity[q];
    estimates.push_back(o.estimate);
    // An estimate without an interval still enters the median and the bias.
    if (!o.has_interval) continue;
    widths.push_back(o.upper - o.lower);
    // The interval includes its ends, so a truth equal to a bound is held.
    held += o.lower <= truth && truth <= o.upper ? 1 : 0;
  }
  const double all = static_cast<double>(replicates.size());
  // Counts intervals, not usable fits, so it can differ between quantities of the same design.
  // Without replicates it stays 0.
  if (all > 0) s.usable_percent = 100.0 * widths.size() / all;
  if (estimates.empty()) return s;
  s.median_estimate = median(estimates);
  // Summed in sorted order, so the mean does not depend on the replicates' order.
  std::sort(estimates.begin(), estimates.end());
  double sum = 0;
  for (double e : estimates) sum += e;
  // A mean estimate of 1050 for a truth of 1000 is a bias of 5%. A truth of 0 has no relative
  // error, so the figure stays empty.
  if (truth != 0) s.bias_percent = 100.0 * (sum / estimates.size() / truth - 1.0);
  // Coverage stays empty too, not 0, when no replicate gave an interval; coverage_holds then fails
  // the design and recommend passes it over.
  if (widths.empty()) return s;
  // median_range picks values by rank and needs them sorted.
  std::sort(widths.begin(), widths.end());
  if (truth != 0) {
    s.median_width_percent = 100.0 * median(widths) / truth;
    if (const auto range = median_range(widths)) {
      s.median_width_low_percent = 100.0 * range->first / truth;
      s.median_width_high_percent = 100.0 * range->second / truth;
    }
  }
  // Every replicate counts: one without an interval holds nothing.
  const double share = held / all;
  // With 500 replicates, 450 intervals and 430 of them holding the truth, coverage is 86% with a
  // standard error of about 1.6 points, while the share among usable intervals is 95.6%.
  s.coverage_percent = 100.0 * share;
  s.coverage_se_percent = 100.0 * std::sqrt(share * (1.0 - share) / all);
  s.held_of_usable_percent = 100.0 * held / widths.size();
  return s;
}

std::string one_decimal(double v) { return dogpop_text::fixed(v, 1); }

// A share below a floor, to a tenth, or to as many more digits as it takes
// to read as below it: 92.96% is "92.96%", never "93.0%" below 93.0%.
std::string below_words(double v, double floor) {
  constexpr int kMostDecimals = 6;
  for (int decimals = 1;; ++decimals) {
    const std::string s = dogpop_text::fixed(v, decimals);
    // The cap ends the loop for a value so near the floor that even six decimals round up to it.
    if (decimals == kMostDecimals || std::stod(s) < floor) return s;
  }
}

// Judged on the usable intervals alone: a design whose replicates often give
// nothing is flagged for that, not for narrow intervals.
std::string coverage_flag(const DesignSummary& d) {
  std::string low;
  for (int q = 0; q < kPlanQuantityCount; ++q) {
    const std::optional<double>& c = d.quantity[q].held_of_usable_percent;
    // A quantity without intervals has no share to judge and is left to usable_flag. A share
    // exactly at the floor is not flagged.
    if (!c || *c >= kCoverageFloorPercent) continue;
    low += std::string(low.empty() ? "" : ", ") + plan_quantity_name(q) + " " +
           below_words(*c, kCoverageFloorPercent) + "%";
  }
  if (low.empty()) return "";
  return "intervals too narrow: " + low + " of them held the truth, below " +
         one_decimal(kCoverageFloorPercent) + "%; do not trust this design's intervals";
}

std::string usable_flag(const DesignSummary& d) {
  std::string low;
  for (int q = 0; q < kPlanQuantityCount; ++q) {
    // This is never empty: a design without replicates has 0 and is flagged for every quantity.
    const double u = d.quantity[q].usable_percent;
    if (u >= kMinUsablePercent) continue;
    low += std::string(low.empty() ? "" : ", ") + plan_quantity_name(q) + " " + one_decimal(u) + "%";
  }
  if (low.empty()) return "";
  return "few usable replicates: " + low + " of replicates gave an interval, below " +
         one_decimal(kMinUsablePercent) + "%; a team using this design would often get none";
}

// Design a before design b when both meet the target: cheaper first.
bool cheaper(const DesignSummary& a, const DesignSummary& b) {
  // Missing or equal costs fall through to the surveys. Designs equal in everything compare false
  // both ways, so the loops in recommend keep the earlier one.
  if (a.cost && b.cost && *a.cost != *b.cost) return *a.cost < *b.cost;
  if (a.street_surveys != b.street_surveys) return a.street_surveys < b.street_surveys;
  return a.compound_survey_percent < b.compound_survey_percent;
}

// Uses coverage over all replicates, unlike coverage_flag. A design with intervals in 95% of
// replicates, 95% of them holding the truth, covers 90.25% and fails here although it is not
// flagged as too narrow.
bool coverage_holds(const DesignSummary& d) {
  const std::optional<double>& c = d.quantity[kPlanTotalDogs].coverage_percent;
  return c && *c >= kCoverageFloorPercent;
}

std::string percent_words(double v) { return one_decimal(v) + "%"; }

// 30 as "30%", 12.5 as "12.5%".
std::string plain_percent(double v) { return dogpop_text::significant(v) + "%"; }

}  // namespace

std::string design_label(const DesignSummary& d) {
  return std::to_string(d.street_surveys) + " street survey" + (d.street_surveys == 1 ? "" : "s") +
         ", compound survey of " + dogpop_text::significant(d.compound_survey_percent) + "%";
}

DesignSummary summarise_design(int street_surveys, double compound_survey_percent,
                               const PlanTruths& truth,
                               const std::vector<ReplicateOutcome>& replicates) {
  DesignSummary d;
  d.street_surveys = street_surveys;
  d.compound_survey_percent = compound_survey_percent;
  d.replicates = static_cast<int>(replicates.size());
  for (const ReplicateOutcome& r : replicates) {
    d.usable += r.status == ReplicateStatus::kUsable ? 1 : 0;
    d.not_identified += r.status == ReplicateStatus::kNotIdentified ? 1 : 0;
    d.not_converged += r.status == ReplicateStatus::kNotConverged ? 1 : 0;
  }
  for (int q = 0; q < kPlanQuantityCount; ++q) {
    // truth and each replicate's quantities share the PlanQuantity index.
    d.quantity[q] = summarise_quantity(q, truth[q], replicates);
  }
  return d;
}

double compounds_to_visit(const dogpop_population& population, double dogs_per_compound,
                          double percent) {
  // Only compound dogs count here; street dogs are not reached by visiting compounds.
  const double compounds = percent / 100.0 * population.tdog / dogs_per_compound;
  // 10% of 600 dogs at 3 a compound is 20 compounds, not 21 from rounding error.
  constexpr double kRoundingSlack = 1e-9;
  // The slack is relative, one part in a billion: enough to absorb rounding error, yet 20.5
  // compounds still become 21.
  return std::ceil(compounds * (1 - kRoundingSlack));
}

std::string compounds_to_visit_words(double compounds) {
  // The cast drops any fraction, so the count must already be whole, as compounds_to_visit returns
  // it.
  const std::string count = std::to_string(static_cast<long long>(compounds));
  return "about " + count + (compounds == 1 ? " compound" : " compounds") + " to visit";
}

// Works on designs already summarised, since the verdict reads their total-dogs figures.
void judge_designs(const PlanDesign& plan, std::vector<DesignSummary>* designs) {
  for (DesignSummary& d : *designs) {
    if (plan.costs) {
      // The compound price is per percentage point: at 100 a street survey and 50 a point, three
      // surveys and 20% cost 1300.
      d.cost = plan.costs->street_survey * d.street_surveys +
               plan.costs->compound_survey_percent * d.compound_survey_percent;
    }
    if (plan.dogs_per_compound) {
      d.compounds_to_visit =
          compounds_to_visit(plan.population, *plan.dogs_per_compound, d.compound_survey_percent);
    }
    const QuantitySummary& total = d.quantity[kPlanTotalDogs];
    const std::optional<double>& width = total.median_width_percent;
    const bool enough_usable = total.usable_percent >= kMinUsablePercent;
    // Without a target any width passes; with one, a design that has no median width fails.
    const bool narrow_enough =
        !plan.target_width_percent || (width && *width <= *plan.target_width_percent);
    d.meets_target = d.usable > 0 && enough_usable && narrow_enough && coverage_holds(d);
    // Borderline only where the width decides the verdict.
    d.borderline = false;
    d.judged_on_width = false;
    // The conditions are those of meets_target without the width comparison. A design that fails
    // on usable replicates or coverage is therefore never called borderline, as more precision in
    // its width would not change the verdict.
    if (plan.target_width_percent && width && enough_usable && coverage_holds(d)) {
      const double target = *plan.target_width_percent;
      d.judged_on_width = true;
      // The two ends are set together, so testing the low one covers both. A range of 27.5 to 28.7
      // is borderline for a target of 28 but not for 30; with no range at all the verdict counts
      // as borderline.
      d.borderline = !total.median_width_low_percent ||
                     (*total.median_width_low_percent <= target &&
                      target <= *total.median_width_high_percent);
    }
    d.coverage_flag = coverage_flag(d);
    d.usable_flag = usable_flag(d);
  }
}

// Returns indices into designs, so they hold only while that vector keeps its order. If no design
// has a total-dogs interval, or designs is empty, every field stays empty.
Recommendation recommend(const std::vector<DesignSummary>& designs) {
  Recommendation r;
  for (size_t i = 0; i < designs.size(); ++i) {
    if (designs[i].meets_target &&
        (!r.recommended || cheaper(designs[i], designs[*r.recommended]))) {
      r.recommended = i;
    }
  }
  if (r.recommended) {
    // A clear winner needs no alternative, so settled stays empty.
    if (!designs[*r.recommended].borderline) return r;
    for (size_t i = 0; i < designs.size(); ++i) {
      if (designs[i].meets_target && !designs[i].borderline &&
          (!r.settled || cheaper(designs[i], designs[*r.settled]))) {
        r.settled = i;
      }
    }
    return r;
  }
  auto width = [&](size_t i) { return designs[i].quantity[kPlanTotalDogs].median_width_percent; };
  auto coverage = [&](size_t i) { return designs[i].quantity[kPlanTotalDogs].coverage_percent; };
  for (size_t i = 0; i < designs.size(); ++i) {
    // A narrow width counts as near the target only if the intervals hold the truth often enough;
    // otherwise the most overconfident design would win.
    if (!coverage_holds(designs[i]) || !width(i)) continue;
    if (!r.closest || *width(i) < *width(*r.closest) ||
        (*width(i) == *width(*r.closest) && cheaper(designs[i], designs[*r.closest]))) {
      r.closest = i;
    }
  }
  if (r.closest) return r;
  // Reached when no design has both sufficient coverage and a median width, so coverage alone
  // ranks them, highest first.
  for (size_t i = 0; i < designs.size(); ++i) {
    if (!coverage(i)) continue;
    if (!r.closest || *coverage(i) > *coverage(*r.closest) ||
        (*coverage(i) == *coverage(*r.closest) && cheaper(designs[i], designs[*r.closest]))) {
      r.closest = i;
    }
  }
  return r;
}

// No number of replicates "to settle" a borderline design is given: it
// grows as one over the square of the median's distance to the target, a
// distance the Monte Carlo range says may be nothing, so the seed alone
// moved it by a factor of several hundred (691 to 630,027 on the example
// design at 500 replicates, seeds 1 to 20). What holds whatever the seed:
// the range halves with four times the replicates.
std::string settle_words(const DesignSummary& d) {
  const QuantitySummary& t = d.quantity[kPlanTotalDogs];
  const std::string at = "at " + std::to_string(d.replicates) + " replicates";
  const bool range = t.median_width_low_percent && t.median_width_high_percent;
  const std::string range_text =
      range ? "the Monte Carlo range of its median width, " + one_decimal(*t.median_width_low_percent) + " to " +
                  one_decimal(*t.median_width_high_percent) + "%, "
            : "";
  if (!d.judged_on_width) return "";
  if (!d.borderline) return range ? "settled " + at + ": " + range_text + "is clear of the target" : "";
  // A borderline design lacks a range when fewer than kMinWidthsForRange replicates gave an
  // interval.
  if (!range) return "not settled " + at + ": too few usable replicates for a Monte Carlo range: more would settle it";
  return "not settled " + at + ": " + range_text +
         "holds the target; four times the replicates would halve that range, and a median width on the "
         "target itself no number of replicates settles";
}

double useful_width_percent(const PlanDesign& plan) {
  return plan.target_width_percent.value_or(kUsefulWidthPercent);
}

std::vector<std::string> precision_warnings(const PlanDesign& plan,
                                            const std::vector<DesignSummary>& designs) {
  std::vector<std::string> out;
  const double useful = useful_width_percent(plan);
  const std::string why = plan.target_width_percent ? "the target for total dogs"
                                                    : "an interval as wide as the truth";
  for (int q : {kPlanTdog, kPlanSdog}) {
    // The truth is read from the first design for all of them, so the designs must be summaries of
    // the same population. A truth of 0 has no relative width to warn about.
    if (designs.empty() || designs[0].quantity[q].truth == 0) continue;
    const char* what = q == kPlanTdog ? "TDOG (compound dogs)" : "SDOG (street dogs)";
    // Only designs that give the interval often enough to be planned on.
    std::optional<size_t> narrowest;
    for (size_t i = 0; i < designs.size(); ++i) {
      const QuantitySummary& s = designs[i].quantity[q];
      if (!s.median_width_percent || s.usable_percent < kMinUsablePercent) continue;
      if (!narrowest || *s.median_width_percent < *designs[*narrowest].quantity[q].median_width_percent) {
        narrowest = i;
      }
    }
    if (!narrowest) {
      out.push_back(std::string("No design gives an interval of ") + what + " in " +
                    plain_percent(kMinUsablePercent) + " of replicates.");
      continue;
    }
    const double w = *designs[*narrowest].quantity[q].median_width_percent;
    // A width exactly at the limit is still useful. Without a target, 120% of the truth draws the
    // warning and 100% does not.
    if (w <= useful) continue;
    out.push_back(std::string("No design pins ") + what + " down to " + plain_percent(useful) +
                  " of the truth (" + why + "): its narrowest median 95% interval, with " +
                  design_label(designs[*narrowest]) + ", is " + percent_words(w) + " of the truth wide.");
  }
  return out;
}

}  // namespace dogpop_runs
