#include "analysis/model_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "analysis/quantiles.h"
#include "analysis/survey_detection.h"

namespace dogpop_analysis {
namespace {

ZoneSetup survey_detection_setup(const ZoneSetup& setup) {
  ZoneSetup out = setup;
  out.parameter[kPseen].role = Role::kPerSurvey;
  return out;
}

ZoneResult analysed_with_survey_detection(const ZoneData& zone, const ZoneSetup& setup,
                                          const AnalysisOptions& options) {
  const ParameterSetup& pseen = setup.parameter[kPseen];
  return analyse_zone(with_survey_detection(zone, pseen.lower, pseen.upper),
                      survey_detection_setup(setup), options);
}

}  // namespace

const char* model_name(int model) {
  switch (model) {
    case DOGPOP_MODEL_BASE: return "base";
    case DOGPOP_MODEL_SURVEY_DETECTION: return "survey-detection";
    case DOGPOP_MODEL_AUTO: return "auto";
    default: return nullptr;
  }
}

int model_by_name(const char* name) {
  if (!name) return -1;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (int m = DOGPOP_MODEL_BASE; m <= DOGPOP_MODEL_AUTO; ++m) {
    if (lower == model_name(m)) return m;
  }
  return -1;
}

bool survey_detection_applies(const ZoneData& zone, const ZoneSetup& setup) {
  return zone.surveys >= 2 && !setup.street_surveys_left_out &&
         setup.parameter[kPseen].role == Role::kEstimated;
}

double equal_chances_p_value(const ZoneResult& base, const ZoneResult& survey_detection, int surveys) {
  const double statistic = std::max(0.0, 2.0 * (survey_detection.loglik - base.loglik));
  return chi_square_upper_tail(statistic, surveys - 1);
}

ZoneResult analyse_zone_with_model(const ZoneData& zone, const ZoneSetup& setup,
                                   const AnalysisOptions& options, int model) {
  const bool applies = survey_detection_applies(zone, setup);
  if (model == DOGPOP_MODEL_SURVEY_DETECTION && applies) {
    ZoneResult r = analysed_with_survey_detection(zone, setup, options);
    r.aic_survey_detection = r.aic;
    return r;
  }
  ZoneResult base = analyse_zone(zone, setup, options);
  base.aic_base = base.aic;
  if (model != DOGPOP_MODEL_AUTO || !applies || !base.converged) return base;
  // The choice needs the fit alone; intervals only for the model kept.
  AnalysisOptions fit_only = options;
  fit_only.intervals = false;
  fit_only.curves = false;
  fit_only.trace = false;
  const ZoneResult trial = analysed_with_survey_detection(zone, setup, fit_only);
  base.aic_survey_detection = trial.aic;
  base.interval_evaluations += trial.evaluations + trial.interval_evaluations;
  if (!trial.converged || !(equal_chances_p_value(base, trial, zone.surveys) < kEqualChancesTestLevel)) {
    return base;
  }
  ZoneResult kept = analysed_with_survey_detection(zone, setup, options);
  kept.aic_base = base.aic;
  kept.aic_survey_detection = kept.aic;
  kept.interval_evaluations += base.evaluations + base.interval_evaluations + trial.evaluations;
  return kept;
}

}  // namespace dogpop_analysis
