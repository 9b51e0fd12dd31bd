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

// Some survey's own chance on the upper bound of PSEEN's range: there the
// normal approximation gains likelihood by shrinking that survey's variance,
// and the survey-detection model's intervals of SDOG and total dogs fall
// far short of their level (63-78 % on the benchmark zones, against 95-96 %
// off the bound), while the base model's hold better.
bool survey_chance_on_upper_bound(const ZoneResult& r) {
  return std::any_of(r.street.begin(), r.street.end(),
                     [](const StreetSurveyFit& s) { return s.pseen_bound == Bound::kUpper; });
}

Interval hull(const Interval& a, const Interval& b) {
  Interval out = a;
  if (b.lower < a.lower) out.lower = b.lower, out.lower_end = b.lower_end, out.lower_drop = b.lower_drop;
  if (b.upper > a.upper) out.upper = b.upper, out.upper_end = b.upper_end, out.upper_drop = b.upper_drop;
  return out;
}

// Each interval of `kept` widened to hold the base model's too: the values
// neither model rules out.
void widen_to_base(const ZoneResult& base, ZoneResult* kept) {
  for (int p = 0; p < kParameterCount; ++p) {
    std::optional<Interval>& in = kept->parameter[p].interval;
    if (in && base.parameter[p].interval) in = hull(*in, *base.parameter[p].interval);
  }
  for (int d = 0; d < kDerivedCount; ++d) {
    std::optional<Interval>& in = kept->derived[d].interval;
    if (in && base.derived[d].interval) in = hull(*in, *base.derived[d].interval);
  }
  kept->parameter[kPseen].note += kWidenedNote;
  // The intervals no longer rest on the profile alone.
  kept->warnings.erase(std::remove_if(kept->warnings.begin(), kept->warnings.end(),
                                      [](const Warning& w) { return w.kind == WarningKind::kProfileMayBeShort; }),
                       kept->warnings.end());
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
  // Calibrated intervals draw their zones from the base model: auto keeps it.
  const bool applies = survey_detection_applies(zone, setup) && options.interval_kind != IntervalKind::kCalibrated;
  if (model == DOGPOP_MODEL_SURVEY_DETECTION && applies) {
    ZoneResult r = analysed_with_survey_detection(zone, setup, options);
    r.aic_survey_detection = r.aic;
    if (options.intervals && survey_chance_on_upper_bound(r)) {
      const ZoneResult base = analyse_zone(zone, setup, options);
      r.interval_evaluations += base.evaluations + base.interval_evaluations;
      widen_to_base(base, &r);
    }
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
  if (options.intervals && survey_chance_on_upper_bound(kept)) widen_to_base(base, &kept);
  return kept;
}

}  // namespace dogpop_analysis
