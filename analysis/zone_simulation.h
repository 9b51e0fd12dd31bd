// One zone's field data drawn from the model: the marking records, the
// compound survey and the street surveys a team would bring back from a
// zone holding the given population. Used to plan surveys before any data
// exist and to measure fits on data whose truth is known.
//
// Seeded: the same seed and replicate give the same counts on every
// platform, and replicate r's counts do not depend on which others are drawn.
#pragma once

#include <cstdint>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

// What the zone holds. Shares in percent, as in a fit.
struct PopulationTruth {
  int tdog = 0;               // dogs kept by compounds
  int sdog = 0;               // street dogs
  double marked_percent = 0;  // share of compound dogs marked before the surveys
  double cum = 0, cm = 0, uov = 0, pseen = 0;
  double pseen_spread = 0;  // percent: each survey's PSEEN times 1 +- up to this share
};

// How the dogs of a compound that are out on the street behave from one
// street survey to the next.
enum class Roaming {
  kAnew,  // every day each unconfined dog is out with chance UOV afresh (the model's assumption)
  kSame,  // the dogs out on the day of the compound survey are out every day
};

struct SurveyDesign {
  int street_surveys = 0;               // 0..5
  double compound_survey_percent = 0;   // share of compound dogs the compound survey sees
  Roaming roaming = Roaming::kAnew;
};

// round(marked_percent / 100 * TDOG), halves away from zero.
int marked_dogs(const PopulationTruth& truth);

// Replicate number `replicate` of the series `seed`. Expects a population
// with 0 <= marked dogs <= TDOG, shares and the compound survey within
// 0..100 percent and 0..5 street surveys; allocates nothing. Street surveys
// past the design's are 0.
dogpop_zone simulate_zone(const PopulationTruth& truth, const SurveyDesign& design,
                          std::uint64_t seed, std::uint64_t replicate);

}  // namespace dogpop_analysis
