// The summaries of a plan on a hand-made table of replicate results, and the
// recommendation rule on a small table of designs with and without costs.
#include "dogpop_runs/plan_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dogpop_runs {
namespace {

struct Row {
  ReplicateStatus status;
  double estimate;
  bool has_interval;
  double lower, upper;
};

// Replicates whose only filled quantity is q.
std::vector<ReplicateOutcome> table_of(int q, const std::vector<Row>& rows) {
  std::vector<ReplicateOutcome> out;
  for (const Row& r : rows) {
    ReplicateOutcome o;
    o.status = r.status;
    o.quantity[q] = {r.estimate, r.has_interval, r.lower, r.upper};
    out.push_back(o);
  }
  return out;
}

constexpr auto kUsable = ReplicateStatus::kUsable;
constexpr auto kNotIdentified = ReplicateStatus::kNotIdentified;
constexpr auto kNotConverged = ReplicateStatus::kNotConverged;
const PlanTruths kTruth = {100, 20, 120, 50};

TEST(PlanSummary, TruthsOfThePopulation) {
  dogpop_population p{};
  p.tdog = 600;
  p.sdog = 100;
  p.marked_percent = 60;
  const PlanTruths t = plan_truths(p);
  EXPECT_EQ(t[kPlanTdog], 600);
  EXPECT_EQ(t[kPlanSdog], 100);
  EXPECT_EQ(t[kPlanTotalDogs], 700);
  EXPECT_DOUBLE_EQ(t[kPlanCoverageAll], 100.0 * 360 / 700);
}

TEST(PlanSummary, HandMadeResults) {
  // Unusable replicates carry wild values that must not reach any summary.
  const std::vector<Row> rows = {
      {kUsable, 110, true, 100, 130},   // holds the truth 120, width 30
      {kNotIdentified, 1e6, true, 0, 1},
      {kUsable, 120, true, 110, 125},   // holds, 15
      {kUsable, 130, true, 125, 140},   // misses, 15
      {kNotConverged, -1e6, true, 0, 1e9},
      {kUsable, 125, true, 115, 135},   // holds, 20
      {kUsable, 140, true, 121, 160},   // misses, 39
  };
  std::vector<ReplicateOutcome> reps = table_of(kPlanTotalDogs, rows);
  const DesignSummary d = summarise_design(3, 20, kTruth, reps);
  EXPECT_EQ(d.street_surveys, 3);
  EXPECT_EQ(d.compound_survey_percent, 20);
  EXPECT_EQ(d.replicates, 7);
  EXPECT_EQ(d.usable, 5);
  EXPECT_EQ(d.not_identified, 1);
  EXPECT_EQ(d.not_converged, 1);
  const QuantitySummary& s = d.quantity[kPlanTotalDogs];
  EXPECT_EQ(s.truth, 120);
  EXPECT_EQ(*s.median_estimate, 125);
  EXPECT_NEAR(*s.bias_percent, 100.0 * (125.0 / 120 - 1), 1e-12);
  EXPECT_NEAR(*s.median_width_percent, 100.0 * 20 / 120, 1e-12);
  EXPECT_FALSE(s.median_width_low_percent) << "five widths give no Monte Carlo range";
  // Every replicate counts: the two unusable ones hold nothing.
  EXPECT_NEAR(s.usable_percent, 100.0 * 5 / 7, 1e-12);
  EXPECT_NEAR(*s.coverage_percent, 100.0 * 3 / 7, 1e-12);
  EXPECT_NEAR(*s.coverage_se_percent, 100 * std::sqrt(3.0 / 7 * 4.0 / 7 / 7), 1e-12);
  EXPECT_NEAR(*s.held_of_usable_percent, 60, 1e-12);

  // The same replicates in another order: the same summary to the last bit.
  std::reverse(reps.begin(), reps.end());
  const QuantitySummary r = summarise_design(3, 20, kTruth, reps).quantity[kPlanTotalDogs];
  EXPECT_EQ(*r.bias_percent, *s.bias_percent);
  EXPECT_EQ(*r.median_width_percent, *s.median_width_percent);
}

TEST(PlanSummary, EvenCountsAndReplicatesWithoutAnInterval) {
  const std::vector<Row> rows = {
      {kUsable, 90, true, 80, 100},   // holds the truth 100 at its upper end, width 20
      {kUsable, 100, true, 90, 105},  // holds, 15
      {kUsable, 110, true, 101, 130}, // misses, 29
      {kUsable, 120, true, 95, 140},  // holds, 45
      {kUsable, 95, false, 0, 0},     // an estimate, no interval
  };
  const QuantitySummary s = summarise_design(1, 10, kTruth, table_of(kPlanTdog, rows)).quantity[kPlanTdog];
  EXPECT_EQ(*s.median_estimate, 100);
  EXPECT_NEAR(*s.bias_percent, 3, 1e-12);
  EXPECT_NEAR(*s.median_width_percent, 24.5, 1e-12);  // the middle two of four
  EXPECT_NEAR(s.usable_percent, 80, 1e-12);
  EXPECT_NEAR(*s.coverage_percent, 60, 1e-12) << "the replicate without an interval misses";
  EXPECT_NEAR(*s.coverage_se_percent, 100 * std::sqrt(0.6 * 0.4 / 5), 1e-12);
  EXPECT_NEAR(*s.held_of_usable_percent, 75, 1e-12);
}

// The Monte Carlo range of the median width: order statistics j and n + 1 - j
// of the sorted widths, j = floor(n/2 - 0.98 sqrt(n)) and at least 1.
TEST(PlanSummary, MonteCarloRangeOfTheMedianWidth) {
  const struct {
    int n, j;
  } cases[] = {{6, 1}, {10, 1}, {20, 5}, {100, 40}, {501, 228}};
  for (const auto& c : cases) {
    std::vector<Row> rows;
    // Widths 1..n in a shuffled order, all around the truth.
    for (int i = 0; i < c.n; ++i) {
      const double w = 1 + (i * 7919) % c.n;
      rows.push_back({kUsable, 100, true, 100 - w / 2, 100 + w / 2});
    }
    const QuantitySummary s =
        summarise_design(1, 10, kTruth, table_of(kPlanTdog, rows)).quantity[kPlanTdog];
    ASSERT_TRUE(s.median_width_low_percent) << c.n;
    EXPECT_DOUBLE_EQ(*s.median_width_low_percent, c.j) << c.n;  // width j of a truth of 100
    EXPECT_DOUBLE_EQ(*s.median_width_high_percent, c.n + 1 - c.j) << c.n;
  }
}

TEST(PlanSummary, NoStreetDogsAndNoUsableReplicates) {
  PlanTruths no_street_dogs = kTruth;
  no_street_dogs[kPlanSdog] = 0;
  const QuantitySummary s =
      summarise_design(1, 10, no_street_dogs,
                       table_of(kPlanSdog, {{kUsable, 3, true, 0, 8}, {kUsable, 1, true, 0.5, 4}}))
          .quantity[kPlanSdog];
  EXPECT_EQ(*s.median_estimate, 2);
  EXPECT_FALSE(s.bias_percent) << "relative to a truth of 0";
  EXPECT_FALSE(s.median_width_percent);
  EXPECT_EQ(*s.coverage_percent, 50);

  const DesignSummary none =
      summarise_design(1, 10, kTruth, table_of(kPlanTdog, {{kNotIdentified, 5, true, 0, 9}}));
  EXPECT_EQ(none.usable, 0);
  for (const QuantitySummary& q : none.quantity) {
    EXPECT_FALSE(q.median_estimate);
    EXPECT_FALSE(q.coverage_percent);
  }
}

DesignSummary design(int streets, double compound, double width, double coverage) {
  DesignSummary d;
  d.street_surveys = streets;
  d.compound_survey_percent = compound;
  d.replicates = d.usable = 500;
  for (QuantitySummary& q : d.quantity) {
    q.usable_percent = 100;
    q.median_width_percent = width;
    q.median_width_low_percent = width - 1;
    q.median_width_high_percent = width + 1;
    q.coverage_percent = q.held_of_usable_percent = 97;
    q.coverage_se_percent = 1;
  }
  d.quantity[kPlanTotalDogs].coverage_percent = coverage;
  d.quantity[kPlanTotalDogs].held_of_usable_percent = coverage;
  return d;
}

// Design names in the table below.
std::string name_of(const std::optional<size_t>& i) {
  if (!i) return "none";
  const char* const names[] = {"A", "B", "C", "D", "E"};
  return names[*i];
}

TEST(PlanRecommendation, CheapestDesignThatMeetsTheTarget) {
  const std::vector<DesignSummary> designs = {
      design(1, 10, 35, 95),  // A: too wide for 30
      design(1, 20, 25, 91),  // B: narrow but its intervals miss too often
      design(2, 10, 28, 94),  // C
      design(3, 5, 24, 96),   // D: more street surveys, a smaller compound survey
      design(2, 40, 18, 95),  // E: the narrowest
  };
  const DesignCosts streets_cheap{2, 10, ""};  // A 102, B 202, C 104, D 56, E 404
  struct Case {
    const char* what;
    std::optional<double> target;
    std::optional<DesignCosts> costs;
    std::string recommended, closest;
  } cases[] = {
      {"fewest street surveys, then smallest compound survey", 30, std::nullopt, "C", "none"},
      {"by cost", 30, streets_cheap, "D", "none"},
      {"only one is narrow enough", 20, streets_cheap, "E", "none"},
      {"none: the narrowest of those that hold the truth", 10, std::nullopt, "none", "E"},
      {"no target: coverage alone", std::nullopt, std::nullopt, "A", "none"},
      {"no target, by cost", std::nullopt, streets_cheap, "D", "none"},
  };
  for (const Case& c : cases) {
    PlanDesign plan;
    plan.target_width_percent = c.target;
    plan.costs = c.costs;
    std::vector<DesignSummary> judged = designs;
    judge_designs(plan, &judged);
    const Recommendation r = recommend(judged);
    EXPECT_EQ(name_of(r.recommended), c.recommended) << c.what;
    EXPECT_EQ(name_of(r.closest), c.closest) << c.what;
    EXPECT_EQ(judged[3].cost.has_value(), c.costs.has_value()) << c.what;
  }
}

TEST(PlanRecommendation, CostsAndFlagsInWords) {
  std::vector<DesignSummary> designs = {design(3, 20, 25, 91), design(1, 10, 35, 95)};
  designs[1].quantity[kPlanSdog].held_of_usable_percent = 88.25;
  PlanDesign plan;
  plan.target_width_percent = 30;
  plan.costs = DesignCosts{12, 8, ""};
  judge_designs(plan, &designs);
  EXPECT_EQ(*designs[0].cost, 3 * 12 + 20 * 8);
  EXPECT_FALSE(designs[0].meets_target);
  EXPECT_EQ(designs[0].coverage_flag,
            "intervals too narrow: total_dogs 91.0% of them held the truth, below 93.0%; do not "
            "trust this design's intervals");
  EXPECT_EQ(designs[1].coverage_flag,
            "intervals too narrow: SDOG 88.2% of them held the truth, below 93.0%; do not trust "
            "this design's intervals");
  // Neither meets the target and neither's total-dogs intervals hold the
  // truth often enough: the closest is the one that holds it most often.
  designs[1].quantity[kPlanTotalDogs].coverage_percent = 92;
  judge_designs(plan, &designs);
  const Recommendation r = recommend(designs);
  EXPECT_FALSE(r.recommended);
  EXPECT_EQ(r.closest, 1u);
}

// Compounds to visit, rounded up, and one compound in the singular.
TEST(PlanRecommendation, CompoundsToVisitInWords) {
  const struct {
    int tdog;
    double dogs_per_compound, percent;
    const char* words;
  } cases[] = {
      {600, 3, 10, "about 20 compounds to visit"},
      {200, 4, 30, "about 15 compounds to visit"},
      {600, 600, 10, "about 1 compound to visit"},
      {600, 7, 1, "about 1 compound to visit"},
      {600, 0.5, 100, "about 1200 compounds to visit"},
  };
  for (const auto& c : cases) {
    dogpop_population population{};
    population.tdog = c.tdog;
    EXPECT_EQ(compounds_to_visit_words(compounds_to_visit(population, c.dogs_per_compound, c.percent)),
              c.words);
  }
}

TEST(PlanRecommendation, ADesignWithNoUsableReplicateMeetsNothing) {
  std::vector<DesignSummary> designs = {design(1, 10, 20, 95)};
  designs[0].usable = 0;
  for (QuantitySummary& q : designs[0].quantity) q = QuantitySummary{};
  judge_designs(PlanDesign{}, &designs);
  EXPECT_FALSE(designs[0].meets_target);
  EXPECT_EQ(designs[0].coverage_flag, "");
  EXPECT_EQ(designs[0].usable_flag,
            "few usable replicates: TDOG 0.0%, SDOG 0.0%, total_dogs 0.0%, coverage_all_dogs 0.0% "
            "of replicates gave an interval, below 90.0%; a team using this design would often "
            "get none");
  const Recommendation r = recommend(designs);
  EXPECT_FALSE(r.recommended);
  EXPECT_FALSE(r.closest);
}

// A design meets the target only when 90% of its replicates give total
// dogs' interval, however narrow and true the few usable ones are.
TEST(PlanRecommendation, TooFewUsableReplicatesMeetNothing) {
  const struct {
    double usable_percent;
    bool meets;
  } cases[] = {{30, false}, {89.9, false}, {90, true}, {100, true}};
  for (const auto& c : cases) {
    std::vector<DesignSummary> designs = {design(1, 10, 20, 96)};
    designs[0].quantity[kPlanTotalDogs].usable_percent = c.usable_percent;
    PlanDesign plan;
    plan.target_width_percent = 30;
    judge_designs(plan, &designs);
    EXPECT_EQ(designs[0].meets_target, c.meets) << c.usable_percent;
    EXPECT_EQ(designs[0].usable_flag.empty(), c.meets) << c.usable_percent;
    EXPECT_EQ(recommend(designs).recommended.has_value(), c.meets) << c.usable_percent;
  }
}

// The rows either side of the coverage floor (93 % of usable intervals
// holding the truth): at the floor a design may meet the target; just below
// it does not, and its flag never rounds the share up to the floor.
TEST(PlanRecommendation, TheCoverageFloorsBoundaryRows) {
  const struct {
    double coverage;
    bool meets;
    const char* shown;  // in the flag; "" for none
  } cases[] = {{93.04, true, ""},  {93.0, true, ""},      {92.99, false, "92.99%"},
               {92.96, false, "92.96%"}, {92.94, false, "92.9%"}, {92.9, false, "92.9%"}};
  for (const auto& c : cases) {
    std::vector<DesignSummary> designs = {design(1, 10, 20, c.coverage)};
    PlanDesign plan;
    plan.target_width_percent = 30;
    judge_designs(plan, &designs);
    EXPECT_EQ(designs[0].meets_target, c.meets) << c.coverage;
    EXPECT_EQ(recommend(designs).recommended.has_value(), c.meets) << c.coverage;
    const std::string& flag = designs[0].coverage_flag;
    if (*c.shown == 0) {
      EXPECT_EQ(flag, "") << c.coverage;
    } else {
      EXPECT_NE(flag.find(std::string("total_dogs ") + c.shown + " of them held the truth, below 93.0%"),
                std::string::npos)
          << c.coverage << ": " << flag;
    }
  }
}

// A target inside the Monte Carlo range of the median width leaves the
// verdict open: marked, said not settled at the replicates used (with what
// more replicates can do, and no number of them the seed would move), and
// the cheapest design clear of it named beside the recommendation; a range
// clear of the target is said settled.
TEST(PlanRecommendation, BorderlineDesigns) {
  struct Case {
    const char* what;
    double width, low, high;
    bool meets, borderline;
    const char* settle;
  } cases[] = {
      {"inside, just below", 29.5, 28.5, 31.5, true, true,
       "not settled at 500 replicates: the Monte Carlo range of its median width, 28.5 to 31.5%, holds the "
       "target; four times the replicates would halve that range, and a median width on the target itself "
       "no number of replicates settles"},
      {"inside, just above", 31, 28, 32, false, true, "not settled at 500 replicates: the Monte Carlo range"},
      {"on the target", 30, 29, 31, true, true, "not settled at 500 replicates: the Monte Carlo range"},
      {"clear below", 25, 24, 26, true, false,
       "settled at 500 replicates: the Monte Carlo range of its median width, 24.0 to 26.0%, is clear of the target"},
      {"clear above", 35, 31, 40, false, false, "settled at 500 replicates: the Monte Carlo range"},
  };
  for (const Case& c : cases) {
    std::vector<DesignSummary> designs = {design(1, 10, c.width, 96), design(3, 40, 15, 96)};
    QuantitySummary& t = designs[0].quantity[kPlanTotalDogs];
    t.median_width_low_percent = c.low;
    t.median_width_high_percent = c.high;
    PlanDesign plan;
    plan.target_width_percent = 30;
    judge_designs(plan, &designs);
    EXPECT_EQ(designs[0].meets_target, c.meets) << c.what;
    EXPECT_EQ(designs[0].borderline, c.borderline) << c.what;
    EXPECT_EQ(settle_words(designs[0]).rfind(c.settle, 0), 0u) << c.what << ": " << settle_words(designs[0]);
    const Recommendation r = recommend(designs);
    EXPECT_EQ(r.recommended, c.meets ? 0u : 1u) << c.what;
    EXPECT_EQ(r.settled, c.meets && c.borderline ? std::optional<size_t>(1) : std::nullopt)
        << c.what;
  }
  // Too few widths for a range: borderline until more replicates tell.
  std::vector<DesignSummary> few = {design(1, 10, 25, 96)};
  few[0].quantity[kPlanTotalDogs].median_width_low_percent.reset();
  few[0].quantity[kPlanTotalDogs].median_width_high_percent.reset();
  PlanDesign plan;
  plan.target_width_percent = 30;
  judge_designs(plan, &few);
  EXPECT_TRUE(few[0].borderline);
  EXPECT_EQ(settle_words(few[0]),
            "not settled at 500 replicates: too few usable replicates for a Monte Carlo range: more would settle it");
  // Without a target there is no verdict to settle.
  std::vector<DesignSummary> untargeted = {design(1, 10, 25, 96)};
  judge_designs(PlanDesign{}, &untargeted);
  EXPECT_EQ(settle_words(untargeted[0]), "");
}

}  // namespace
}  // namespace dogpop_runs
