#include "analysis/survey_detection.h"

#include "analysis/corrected_likelihood.h"
#include "analysis/line_maximum.h"

namespace dogpop_analysis {
namespace {

// A survey's best chance is found to this resolution in percent: the terms'
// error is then of the order of their curvature times its square, far below
// what the fits resolve.
constexpr double kChanceResolution = 1e-7;

}  // namespace

double survey_detection_loglik(const ZoneData& z, const ParameterValues& v, SurveyChances* chances) {
  double ll = compound_survey_loglik(z, v);
  ParameterValues at = v;
  for (int s = 0; s < z.surveys; ++s) {
    const LineMaximum best = line_maximum(
        [&](double pseen) {
          at[kPseen] = pseen;
          return street_survey_loglik(z, at, s);
        },
        z.survey_pseen_lower, z.survey_pseen_upper, kChanceResolution);
    ll += best.value;
    if (chances) (*chances)[s] = {best.x, best.at_lower, best.at_upper};
  }
  return ll;
}

ZoneData with_survey_detection(const ZoneData& zone, double lower, double upper) {
  ZoneData out = zone;
  out.survey_detection = true;
  out.survey_pseen_lower = lower;
  out.survey_pseen_upper = upper;
  return out;
}

}  // namespace dogpop_analysis
