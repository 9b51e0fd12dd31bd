// What a plan reports for each design: over its simulated zones, how many
// gave usable estimates, and for each quantity of interest the truth, the
// median estimate, the bias, the median width of the 95% intervals with its
// Monte Carlo range and how often the intervals held the truth (a replicate
// without one counted as a miss); then which design to recommend.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dogpop_runs/plan_design.h"

namespace dogpop_runs {

enum PlanQuantity { kPlanTdog, kPlanSdog, kPlanTotalDogs, kPlanCoverageAll, kPlanQuantityCount };

// "TDOG", "SDOG", "total_dogs", "coverage_all_dogs".
const char* plan_quantity_name(int q);

using PlanTruths = std::array<double, kPlanQuantityCount>;

// TDOG, SDOG, TDOG + SDOG and the percentage of all dogs that are marked.
PlanTruths plan_truths(const dogpop_population& population);

// Intervals that hold the truth less often than this are too narrow to
// trust: two Monte Carlo standard errors (about 1 point each at 500
// replicates) below the nominal 95%.
constexpr double kCoverageFloorPercent = 93.0;

// A design meets a target only when at least this share of its replicates
// give total dogs' interval: a design that usually gives nothing is no plan,
// however good its few usable replicates look.
constexpr double kMinUsablePercent = 90.0;

// Without a target width, an interval as wide as the truth itself (about
// plus or minus half of it) is the least precision worth a survey.
constexpr double kUsefulWidthPercent = 100.0;

// The Monte Carlo range of a median width is the order-statistic 95%
// interval of the median; below this many widths it cannot reach 95%.
constexpr int kMinWidthsForRange = 6;

enum class ReplicateStatus { kUsable, kNotIdentified, kNotConverged };

// One simulated zone's fit, reduced to what the summaries need.
struct QuantityOutcome {
  double estimate = 0;
  bool has_interval = false;
  double lower = 0, upper = 0;
};

struct ReplicateOutcome {
  ReplicateStatus status = ReplicateStatus::kUsable;
  std::array<QuantityOutcome, kPlanQuantityCount> quantity{};
};

struct QuantitySummary {
  double truth = 0;
  // Replicates whose fit was usable and gave this quantity's interval, of all.
  double usable_percent = 0;
  // Empty when no replicate was usable; the relative ones also when the truth is 0.
  std::optional<double> median_estimate;
  std::optional<double> bias_percent;          // mean estimate over truth, minus one
  std::optional<double> median_width_percent;  // of the truth, over the usable intervals
  // The Monte Carlo 95% range of that median (order statistics of the
  // widths); empty with fewer than kMinWidthsForRange widths.
  std::optional<double> median_width_low_percent, median_width_high_percent;
  // Intervals holding the truth, of all replicates: a replicate without an
  // interval counts as one that misses.
  std::optional<double> coverage_percent;
  std::optional<double> coverage_se_percent;   // its Monte Carlo standard error
  std::optional<double> held_of_usable_percent;  // the same share among usable intervals only
};

struct DesignSummary {
  int street_surveys = 0;
  double compound_survey_percent = 0;
  int replicates = 0, usable = 0, not_identified = 0, not_converged = 0;
  std::array<QuantitySummary, kPlanQuantityCount> quantity{};
  std::optional<double> cost;               // when the design file gives costs
  std::optional<double> compounds_to_visit; // when it gives dogs per compound
  bool meets_target = false;
  // The target width lies within the Monte Carlo range of total dogs' median
  // width: whether the design meets it is not settled by these replicates.
  bool borderline = false;
  bool judged_on_width = false;  // against the plan's width target, which its replicates allow
  std::string coverage_flag;   // "" or, in words, which intervals are too narrow
  std::string usable_flag;     // "" or, in words, which quantities are too often missing
};

// "3 street surveys, compound survey of 20%"
std::string design_label(const DesignSummary& d);

// The summary of one design's replicates (in any order; the result does not
// depend on it). Leaves cost, compounds, the verdict and the flags to
// judge_designs.
DesignSummary summarise_design(int street_surveys, double compound_survey_percent,
                               const PlanTruths& truth,
                               const std::vector<ReplicateOutcome>& replicates);

// Compounds a team visits for a compound survey of `percent` of the compound
// dogs, `dogs_per_compound` dogs in each on average (rounded up).
double compounds_to_visit(const dogpop_population& population, double dogs_per_compound,
                          double percent);

// "about 20 compounds to visit", "about 1 compound to visit".
std::string compounds_to_visit_words(double compounds);

// Fills each design's cost and compounds to visit, whether it meets the
// target (at least kMinUsablePercent of replicates giving total dogs'
// interval, median width of total dogs within the target when there is one,
// and total dogs' intervals holding the truth in at least
// kCoverageFloorPercent of replicates), whether that is borderline, and its
// flags.
void judge_designs(const PlanDesign& plan, std::vector<DesignSummary>* designs);

struct Recommendation {
  std::optional<size_t> recommended;  // the design to use
  std::optional<size_t> closest;      // when none meets the target: the nearest miss
  // When the recommended design is borderline: the cheapest that meets the
  // target clear of Monte Carlo error, if any.
  std::optional<size_t> settled;
};

// The cheapest design that meets the target: by cost when the designs have
// costs, else (and among equal costs) fewest street surveys, then the
// smallest compound survey. When none meets it, the closest: of those whose
// intervals hold the truth often enough, the narrowest total-dogs interval;
// failing that, the design whose intervals hold it most often.
Recommendation recommend(const std::vector<DesignSummary>& designs);

// Whether the replicates used settle a design's verdict against the width
// target, in words: "settled at 500 replicates: the Monte Carlo range of its
// median width, 27.5 to 28.7%, is clear of the target", or for a borderline
// design "not settled at 500 replicates: ..." and what more replicates can
// and cannot do; "" for a design not judged against a target.
std::string settle_words(const DesignSummary& d);

// The width a quantity's interval must reach to be of use: the target when
// the plan has one, else kUsefulWidthPercent.
double useful_width_percent(const PlanDesign& plan);

// For TDOG and SDOG, when no design gives a median interval as narrow as
// useful_width_percent: a sentence saying so and naming the narrowest.
std::vector<std::string> precision_warnings(const PlanDesign& plan,
                                            const std::vector<DesignSummary>& designs);

}  // namespace dogpop_runs
