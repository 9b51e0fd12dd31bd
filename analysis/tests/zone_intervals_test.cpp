// Whole-zone analyses against values found independently: the highest
// maximum of many spread starts, and the ends of the total-dogs interval by
// bisection on the slow dense profile (SDOG free, TDOG following, many starts
// at every point) of dense_profile.h.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/dense_profile.h"
#include "analysis/zone_analysis.h"
#include "analysis/random_numbers.h"
#include "analysis/zone_simulation.h"

namespace dogpop_analysis {
namespace {

// A survey file's row: marked_confined, marked_unconfined, smc, smucv, smucuv,
// sumc, sumucv, sumucuv, then k and m of each street survey.
ZoneData zone_of(const std::vector<int>& v) {
  ZoneData z;
  z.marked_confined = v[0], z.marked_unconfined = v[1];
  z.smc = v[2], z.smucv = v[3], z.smucuv = v[4], z.sumc = v[5], z.sumucv = v[6], z.sumucuv = v[7];
  z.surveys = static_cast<int>(v.size() - 8) / 2;
  for (int s = 0; s < z.surveys; ++s) z.k[s] = v[8 + 2 * s], z.m[s] = v[9 + 2 * s];
  return z;
}

ZoneResult analysed(const ZoneData& z, ZoneSetup* setup) {
  EXPECT_FALSE(set_up_zone(z, FitSettings{}, setup));
  return analyse_zone(z, *setup, AnalysisOptions{});
}

struct KnownZone {
  const char* what;
  std::vector<int> counts;
  double max_loglik;              // best of many starts
  double total_lower, total_upper;  // where the dense profile drops 1.92
};

// Zones whose total-dogs interval used to end far too early (the first four)
// and whose fit used to stop on a lower maximum along the UOV * PSEEN ridge
// (the last three).
const KnownZone kKnownZones[] = {
    {"A: upper end was 187", {22, 24, 0, 0, 0, 1, 1, 0, 49, 11, 48, 16, 50, 9, 48, 10}, -18.646385, 98.615, 1391.71},
    {"B: upper end was 56.9", {7, 8, 1, 2, 1, 6, 0, 0, 15, 1}, -3.448363, 36.248, 110.236},
    {"C: upper end below SDOG's plus TDOG's bound", {0, 14, 0, 1, 6, 0, 1, 10, 13, 0, 11, 0, 10, 1, 10, 0, 10, 0},
     -16.030873, 35.672, 329.624},
    {"D: upper end next to the estimate", {16, 6, 1, 2, 0, 5, 0, 0, 22, 3}, -2.323854, 52.627, 196.994},
    {"E: stopped at -16.892739", {109, 337, 6, 7, 1, 3, 0, 0, 26, 84, 26, 61}, -16.268663, 490.905, 794.673},
    {"F: stopped at -20.752726", {109, 155, 5, 7, 2, 0, 0, 0, 82, 59, 86, 70, 86, 74}, -20.555747, 349.195, 458.588},
    {"G: stopped at -19.312747", {70, 4, 8, 1, 0, 4, 0, 0, 12, 2, 13, 1, 11, 1, 16, 0, 15, 2}, -19.261852, 100.280, 222.329},
};

TEST(ZoneIntervals, KnownZonesReachTheMaximumAndTheTrueTotalDogsEnds) {
  for (const KnownZone& k : kKnownZones) {
    SCOPED_TRACE(k.what);
    ZoneSetup setup;
    const ZoneResult r = analysed(zone_of(k.counts), &setup);
    ASSERT_TRUE(r.converged);
    EXPECT_NEAR(r.loglik, k.max_loglik, 1e-5);
    const Interval& total = *r.derived[kTotalDogs].interval;
    EXPECT_NEAR(total.lower, k.total_lower, 2e-4 * k.total_lower);
    EXPECT_NEAR(total.upper, k.total_upper, 2e-4 * k.total_upper);
    EXPECT_EQ(total.lower_end, EndState::kFound);
    EXPECT_EQ(total.upper_end, EndState::kFound);
    for (const Warning& w : r.warnings) EXPECT_NE(w.derived, kTotalDogs);
  }
}

TEST(ZoneIntervals, StartsEndingInDifferentMaximaAreSaidInWords) {
  ZoneSetup setup;
  const ZoneResult r = analysed(zone_of(kKnownZones[4].counts), &setup);
  EXPECT_GT(r.starts, 1);
  EXPECT_TRUE(r.other_start_was_better);
  bool said = false;
  for (const Warning& w : r.warnings) said |= w.kind == WarningKind::kSeveralMaxima;
  EXPECT_TRUE(said);
  // The lower maximum (SDOG 102.9, UOV 87.0, PSEEN 24.9, 0.62 below) lies
  // inside the region the intervals describe, so they reach past it.
  EXPECT_GT(r.parameter[kSdog].interval->upper, 102.9);
  EXPECT_GT(r.parameter[kUov].interval->upper, 87.0);
  EXPECT_LT(r.parameter[kPseen].interval->lower, 24.9);
}

// With no marked dog unconfined, street dogs and the chance of seeing a dog
// cannot be told apart; holding both at guesses made the street counts pull
// TDOG to wherever the guesses put it (TDOG 555 lay outside 405 to 547 here).
TEST(ZoneIntervals, StreetCountsThatCannotBeReadLeaveCompoundDogsAlone) {
  const std::vector<int> compound = {63, 0, 35, 0, 0, 64, 96, 65};
  const std::vector<std::vector<int>> streets = {{}, {230, 0, 212, 0, 210, 0, 238, 0}, {20, 0}};
  std::vector<ZoneResult> results;
  for (const std::vector<int>& street : streets) {
    std::vector<int> counts = compound;
    counts.insert(counts.end(), street.begin(), street.end());
    ZoneSetup setup;
    results.push_back(analysed(zone_of(counts), &setup));
    EXPECT_EQ(setup.street_surveys_left_out, !street.empty());
  }
  for (const ZoneResult& r : results) {
    ASSERT_TRUE(r.parameter[kTdog].interval);
    EXPECT_EQ(r.parameter[kSdog].role, Role::kNotIdentified);
    EXPECT_EQ(r.parameter[kTdog].value, results[0].parameter[kTdog].value);
    EXPECT_EQ(r.parameter[kTdog].interval->lower, results[0].parameter[kTdog].interval->lower);
    EXPECT_EQ(r.parameter[kTdog].interval->upper, results[0].parameter[kTdog].interval->upper);
  }
  EXPECT_GT(results[0].parameter[kTdog].interval->upper, 555);
  // A fixed PSEEN makes the street counts readable again.
  std::vector<int> counts = compound;
  counts.insert(counts.end(), streets[1].begin(), streets[1].end());
  FitSettings fixed;
  fixed.parameter[kPseen].fixed = 30;
  ZoneSetup setup;
  ASSERT_FALSE(set_up_zone(zone_of(counts), fixed, &setup));
  EXPECT_FALSE(setup.street_surveys_left_out);
  const ZoneResult r = analyse_zone(zone_of(counts), setup, AnalysisOptions{});
  EXPECT_EQ(r.parameter[kSdog].role, Role::kEstimated);
  EXPECT_NE(r.parameter[kTdog].value, results[0].parameter[kTdog].value);
}

// What SDOG >= 0 implies for the intervals, and that every end is found or
// said not to be, on a few hundred small simulated zones.
TEST(ZoneIntervals, EndsHoldTheRulesAndAreFoundOrSaidNotFoundOnSmallZones) {
  constexpr int kZones = 200;
  constexpr double kSlack = 1e-6;  // relative: rounding of the ends
  Random random(17);
  int checked = 0;
  for (int i = 0; i < kZones; ++i) {
    PopulationTruth t;
    t.tdog = random.integer(8, 60);
    t.sdog = random.integer(0, 30);
    t.marked_percent = random.uniform(20, 70);
    t.cum = random.uniform(5, 95), t.cm = random.uniform(5, 95);
    t.uov = random.uniform(10, 95), t.pseen = random.uniform(10, 95);
    SurveyDesign d;
    d.street_surveys = random.integer(1, 5);
    d.compound_survey_percent = random.uniform(10, 60);
    const ZoneData z = zone_data(simulate_zone(t, d, 17, static_cast<std::uint64_t>(i)));
    if (z.marked() == 0) continue;
    ZoneSetup setup;
    if (set_up_zone(z, FitSettings{}, &setup)) continue;
    const ZoneResult r = analyse_zone(z, setup, AnalysisOptions{});
    SCOPED_TRACE("zone " + std::to_string(i));
    // Of a parameter p, or of derived quantity q when p is kNoQuantity.
    auto said_not_found = [&](int p, int q, Side end) {
      for (const Warning& w : r.warnings) {
        if (w.kind == WarningKind::kEndNotFound && w.parameter == p && w.derived == q && w.end == end) return true;
      }
      return false;
    };
    auto check_ends = [&](int p, int q, const Interval& in) {
      const std::string name = p != kNoQuantity ? parameter_name(p) : derived_name(q);
      for (const bool upper : {false, true}) {
        const EndState state = upper ? in.upper_end : in.lower_end;
        const bool found = state != EndState::kNotFound;
        const bool bound = state == EndState::kAtBound;
        const double drop = upper ? in.upper_drop : in.lower_drop;
        if (!found) {
          EXPECT_TRUE(said_not_found(p, q, upper ? Side::kUpper : Side::kLower)) << name;
        } else if (!bound && (upper ? in.upper : in.lower) != 0) {
          EXPECT_NEAR(drop, kProfileDrop95, 1e-3) << name;
        }
      }
    };
    for (int p : setup.estimated()) {
      if (r.parameter[p].interval) check_ends(p, kNoQuantity, *r.parameter[p].interval);
    }
    const ParameterResult& tr = r.parameter[kTdog];
    const ParameterResult& sr = r.parameter[kSdog];
    const DerivedResult& total = r.derived[kTotalDogs];
    if (!tr.interval || !sr.interval || !total.interval) continue;
    ++checked;
    check_ends(kNoQuantity, kTotalDogs, *total.interval);
    check_ends(kNoQuantity, kStreetPerCompound, *r.derived[kStreetPerCompound].interval);
    const double upper = total.interval->upper * (1 + kSlack);
    EXPECT_GE(upper, tr.interval->upper);
    EXPECT_GE(upper, sr.interval->upper + tr.lower_bound);
    EXPECT_LE(total.interval->lower * (1 - kSlack), tr.interval->lower + sr.interval->upper);
    // Street dogs per compound dog reaches at least SDOG's upper end over
    // TDOG's upper end, and the coverage of all dogs goes no higher than that
    // of compound dogs.
    const Interval& ratio = *r.derived[kStreetPerCompound].interval;
    EXPECT_GE(ratio.upper * (1 + kSlack), sr.interval->upper / tr.interval->upper);
    EXPECT_LE(r.derived[kCoverageAll].interval->lower,
              r.derived[kCoverageOwned].interval->lower * (1 + kSlack));
    EXPECT_LE(r.derived[kCoverageAll].interval->upper,
              r.derived[kCoverageOwned].interval->upper * (1 + kSlack));
  }
  EXPECT_GT(checked, kZones / 2);
}

}  // namespace
}  // namespace dogpop_analysis
