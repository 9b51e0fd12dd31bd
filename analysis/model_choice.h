// Which model fits a zone: the base model (one chance of seeing a dog for
// every street survey), the survey-detection model (each survey its own), or
// the analysis's choice between them zone by zone.
#pragma once

#include "analysis/zone_analysis.h"

namespace dogpop_analysis {

// "base", "survey-detection", "auto"; nullptr for anything else.
const char* model_name(int model);
// A model by that name, whatever the case; -1 for anything else.
int model_by_name(const char* name);

// The level of the likelihood-ratio test of equal chances that picks the
// survey-detection model for a zone under auto: the same 5 % at which the
// goodness-of-fit check warns.
constexpr double kEqualChancesTestLevel = 0.05;

// Whether the zone can be fitted with each survey's own chance: two or more
// street surveys used in the fit, and PSEEN estimated. Otherwise the two
// models are one.
bool survey_detection_applies(const ZoneData& zone, const ZoneSetup& setup);

// The p-value of the likelihood-ratio test of equal chances: twice the gain
// in log-likelihood against chi-square on (surveys - 1) degrees of freedom.
double equal_chances_p_value(const ZoneResult& base, const ZoneResult& survey_detection, int surveys);

// Said of PSEEN where a survey's own chance sits on its upper bound and each
// interval is widened to hold the base model's too.
constexpr const char* kWidenedNote =
    "; a survey's own chance is on its upper bound, where this model's intervals fall short, so "
    "each interval also holds the base model's";

// The zone analysed with `model` (enum dogpop_model). The base model is
// analyse_zone's own; the survey-detection model fits each survey's chance
// within PSEEN's range in the setup; auto analyses the base model, fits the
// survey-detection model and, where the test rejects equal chances, gives
// that one its intervals and keeps it. Where a survey-detection result has
// some survey's own chance on the upper bound of PSEEN's range, each of its
// intervals is widened to the hull of its own and the base model's. With
// calibrated intervals auto keeps the base model, whose zones they draw.
// The result names the model kept and the AIC of each fitted.
ZoneResult analyse_zone_with_model(const ZoneData& zone, const ZoneSetup& setup,
                                   const AnalysisOptions& options, int model);

}  // namespace dogpop_analysis
