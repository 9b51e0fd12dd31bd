// The survey-detection model: each street survey has its own chance of
// seeing a dog (weather, hour and team differ), the rest as in the model,
// whose single PSEEN is the special case of equal chances. The marked dogs
// counted on a survey tell its chance, UOV coming from the compound survey.
//
// Given the other parameters, each survey's terms depend on its own chance
// alone, so the log-likelihood maximised over the chances is the compound
// survey's term plus each survey's best terms: a one-dimensional maximum per
// survey. The fits run over the other parameters, with this objective.
#pragma once

#include <array>

#include "analysis/parameters.h"
#include "analysis/zone_data.h"

namespace dogpop_analysis {

// One survey's chance of seeing a dog at its best (percent), and whether
// that lies on the bound of PSEEN's range.
struct SurveyChance {
  double pseen = 0;
  bool on_lower = false, on_upper = false;
};
using SurveyChances = std::array<SurveyChance, kMaxSurveys>;

// The log-likelihood maximised over each survey's chance, within the zone's
// range for them; values[kPseen] is not read. With `chances`, where each
// survey's best chance lies.
double survey_detection_loglik(const ZoneData& zone, const ParameterValues& values,
                               SurveyChances* chances = nullptr);

// The zone's counts fitted with each street survey's own chance, each kept
// within PSEEN's range lower..upper (percent).
ZoneData with_survey_detection(const ZoneData& zone, double lower, double upper);

}  // namespace dogpop_analysis
