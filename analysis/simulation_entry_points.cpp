// The C interface of the simulator: plain structs in and out, the checks a
// caller from any language needs before the draws.
#include <cmath>

#include "dogpop_analysis.h"
#include "analysis/zone_simulation.h"

using namespace dogpop_analysis;

namespace {

bool share(double v) { return std::isfinite(v) && v >= 0 && v <= 100; }

bool sound(const dogpop_population* p) {
  return p && p->tdog >= 1 && p->tdog <= DOGPOP_MAX_SIMULATED_DOGS && p->sdog >= 0 &&
         p->sdog <= DOGPOP_MAX_SIMULATED_DOGS && share(p->marked_percent) && share(p->cum) &&
         share(p->cm) && share(p->uov) && share(p->pseen);
}

PopulationTruth truth_of(const dogpop_population& p) {
  PopulationTruth t;
  t.tdog = p.tdog;
  t.sdog = p.sdog;
  t.marked_percent = p.marked_percent;
  t.cum = p.cum;
  t.cm = p.cm;
  t.uov = p.uov;
  t.pseen = p.pseen;
  t.pseen_spread = p.pseen_spread;
  return t;
}

}  // namespace

extern "C" {

int dogpop_marked_dogs(const dogpop_population* population) {
  return sound(population) ? marked_dogs(truth_of(*population)) : -1;
}

int dogpop_simulate_zone(const dogpop_population* population, int street_surveys,
                         double compound_survey_percent, int roaming, uint64_t seed,
                         uint64_t replicate, dogpop_zone* out) {
  if (!sound(population) || !out || street_surveys < 0 || street_surveys > DOGPOP_MAX_SURVEYS ||
      !share(compound_survey_percent) ||
      (roaming != DOGPOP_ROAMING_ANEW && roaming != DOGPOP_ROAMING_SAME)) {
    return 1;
  }
  SurveyDesign design;
  design.street_surveys = street_surveys;
  design.compound_survey_percent = compound_survey_percent;
  design.roaming = roaming == DOGPOP_ROAMING_SAME ? Roaming::kSame : Roaming::kAnew;
  *out = simulate_zone(truth_of(*population), design, seed, replicate);
  return 0;
}

}  // extern "C"
