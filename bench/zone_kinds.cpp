#include "zone_kinds.h"

#include <cmath>

#include "analysis/random_numbers.h"

namespace dogpop_bench {

using namespace dogpop_analysis;

// Draws of a kind before giving up on a zone it describes (a kind with no
// marked unconfined dog rejects most draws).
constexpr int kMaxDraws = 1000;

std::vector<Kind> zone_kinds() {
  std::vector<Kind> k;
  Kind base{"ordinary"};
  k.push_back(base);
  Kind small = base;
  small.name = "small (TDOG 30-80)";
  small.tdog = {30, 80};
  k.push_back(small);
  Kind large = base;
  large.name = "large (TDOG 1500-4000)";
  large.tdog = {1500, 4000};
  large.compound_survey = {5, 15};
  k.push_back(large);
  Kind near0 = base;
  near0.name = "shares near 0 %";
  near0.cum = {2, 8}, near0.cm = {2, 8}, near0.uov = {5, 12}, near0.marked = {8, 15};
  k.push_back(near0);
  Kind near100 = base;
  near100.name = "shares near 100 %";
  near100.cum = {92, 98}, near100.cm = {92, 98}, near100.uov = {85, 95}, near100.marked = {85, 95};
  k.push_back(near100);
  Kind low_pseen = base;
  low_pseen.name = "PSEEN 5-15 %";
  low_pseen.pseen = {5, 15};
  k.push_back(low_pseen);
  Kind high_pseen = base;
  high_pseen.name = "PSEEN 70-90 %";
  high_pseen.pseen = {70, 90};
  k.push_back(high_pseen);
  Kind one = base;
  one.name = "one street survey";
  one.surveys_lo = one.surveys_hi = 1;
  k.push_back(one);
  Kind five = base;
  five.name = "five street surveys";
  five.surveys_lo = five.surveys_hi = 5;
  k.push_back(five);
  Kind small_compound = base;
  small_compound.name = "compound survey 3-8 %";
  small_compound.compound_survey = {3, 8};
  k.push_back(small_compound);
  Kind few_street = base;
  few_street.name = "SDOG 0-5";
  few_street.sdog_absolute = {0, 5};
  k.push_back(few_street);
  Kind few_marked_seen = base;
  few_marked_seen.name = "marked seen < 2 a survey";
  few_marked_seen.marked = {10, 20}, few_marked_seen.uov = {5, 15}, few_marked_seen.pseen = {10, 25};
  k.push_back(few_marked_seen);
  Kind none_out = base;
  none_out.name = "no marked unconfined";
  none_out.cm = {99, 99.9}, none_out.marked = {5, 15};
  none_out.no_marked_unconfined = true;
  k.push_back(none_out);
  return k;
}

DrawnZone draw_zone(const Kind& kind, std::uint64_t seed, std::uint64_t index) {
  DrawnZone c;
  for (std::uint64_t attempt = 0; attempt < kMaxDraws; ++attempt) {
    Random rng(stream_seed(seed, index * kMaxDraws + attempt));
    PopulationTruth& t = c.truth;
    t.tdog = static_cast<int>(std::lround(rng.uniform(kind.tdog.lo, kind.tdog.hi)));
    t.sdog = kind.sdog_absolute.lo >= 0
                 ? rng.integer(static_cast<int>(kind.sdog_absolute.lo), static_cast<int>(kind.sdog_absolute.hi))
                 : static_cast<int>(std::lround(t.tdog * rng.uniform(kind.sdog_per_tdog.lo, kind.sdog_per_tdog.hi)));
    t.marked_percent = rng.uniform(kind.marked.lo, kind.marked.hi);
    t.cum = rng.uniform(kind.cum.lo, kind.cum.hi);
    t.cm = rng.uniform(kind.cm.lo, kind.cm.hi);
    t.uov = rng.uniform(kind.uov.lo, kind.uov.hi);
    t.pseen = rng.uniform(kind.pseen.lo, kind.pseen.hi);
    SurveyDesign design;
    design.street_surveys = rng.integer(kind.surveys_lo, kind.surveys_hi);
    design.compound_survey_percent = rng.uniform(kind.compound_survey.lo, kind.compound_survey.hi);
    const dogpop_zone s = simulate_zone(t, design, seed, index * kMaxDraws + attempt);
    if (kind.no_marked_unconfined != (s.marked_unconfined == 0)) continue;
    if (s.marked_confined + s.marked_unconfined == 0) continue;
    c.raw = s;
    c.zone = zone_data(s);
    c.usable = true;
    return c;
  }
  return c;
}

}  // namespace dogpop_bench
