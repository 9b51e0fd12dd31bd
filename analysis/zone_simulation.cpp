#include "analysis/zone_simulation.h"

#include <algorithm>
#include <cmath>

#include "analysis/random_numbers.h"

namespace dogpop_analysis {
namespace {

// A survey's chance of seeing a dog where detection varies stops short of
// certainty, as a street survey's does.
constexpr double kMostSimulatedPseen = 0.99;

}  // namespace

int marked_dogs(const PopulationTruth& truth) {
  // Percent times dogs first: 60 * 600 / 100 is exact where 0.6 * 600 is not.
  return static_cast<int>(std::lround(truth.marked_percent * truth.tdog / 100.0));
}

dogpop_zone simulate_zone(const PopulationTruth& truth, const SurveyDesign& design,
                          std::uint64_t seed, std::uint64_t replicate) {
  Random rng(stream_seed(seed, replicate));
  const double cum = truth.cum / 100.0, cm = truth.cm / 100.0, uov = truth.uov / 100.0;
  const double base_pseen = truth.pseen / 100.0;
  const double surveyed = design.compound_survey_percent / 100.0;

  // The dogs as they are. The draws come in a fixed order, the population
  // first: replicate r holds the same dogs in every design, so designs are
  // compared on the same zones.
  const int marked = marked_dogs(truth);
  const int mc = rng.binomial(marked, cm), mu = marked - mc;
  const int unmarked = truth.tdog - marked;
  const int uc = rng.binomial(unmarked, cum), uu = unmarked - uc;
  // Unconfined dogs out on the street on the day of the compound survey.
  const int muv = rng.binomial(mu, uov), uuv = rng.binomial(uu, uov);

  dogpop_zone out{};
  out.marked_confined = mc;
  out.marked_unconfined = mu;
  // The compound survey sees each dog of every category with the same chance.
  out.smc = rng.binomial(mc, surveyed);
  out.smucv = rng.binomial(muv, surveyed);
  out.smucuv = rng.binomial(mu - muv, surveyed);
  out.sumc = rng.binomial(uc, surveyed);
  out.sumucv = rng.binomial(uuv, surveyed);
  out.sumucuv = rng.binomial(uu - uuv, surveyed);

  // Street surveys count every dog on the street with chance PSEEN, or,
  // where detection varies, with the survey's own. Its factor is drawn only
  // then, so a zone of equal chances holds the same draws as ever.
  out.surveys = design.street_surveys;
  const double spread = truth.pseen_spread / 100.0;
  for (int s = 0; s < design.street_surveys; ++s) {
    const double pseen =
        spread > 0 ? std::min(kMostSimulatedPseen, base_pseen * rng.uniform(1.0 - spread, 1.0 + spread))
                   : base_pseen;
    const int street = rng.binomial(truth.sdog, pseen);
    if (design.roaming == Roaming::kAnew) {
      out.k[s] = street + rng.binomial(uu, pseen * uov);
      out.m[s] = rng.binomial(mu, pseen * uov);
    } else {
      out.k[s] = street + rng.binomial(uuv, pseen);
      out.m[s] = rng.binomial(muv, pseen);
    }
  }
  return out;
}

}  // namespace dogpop_analysis
