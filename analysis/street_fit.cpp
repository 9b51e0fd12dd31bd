#include "analysis/street_fit.h"

#include <algorithm>
#include <cmath>

#include "analysis/survey_detection.h"

namespace dogpop_analysis {

StreetMoments street_moments(const ZoneData& z, const ParameterValues& v) {
  const double pseen = v[kPseen] / 100.0, uov = v[kUov] / 100.0, cum = v[kCum] / 100.0;
  // Unmarked dogs on the street: every street dog, and each unconfined
  // unmarked compound dog that is out; each counted with chance PSEEN.
  const double unmarked_unconfined = (v[kTdog] - z.marked()) * (1.0 - cum);
  StreetMoments out;
  out.unmarked_mean = v[kSdog] * pseen + pseen * uov * unmarked_unconfined;
  out.unmarked_variance =
      v[kSdog] * pseen * (1.0 - pseen) + pseen * uov * (1.0 - pseen * uov) * unmarked_unconfined;
  // Marked dogs on the street: each marked unconfined dog, out and counted,
  // as marked when its mark is recognised, else among the unmarked.
  const double counted = std::min(1.0, z.marked_sighting_ratio * pseen) * uov;
  const double as_marked = counted * z.mark_retention, as_unmarked = counted - as_marked;
  out.marked_mean = as_marked * z.marked_unconfined;
  out.marked_variance = as_marked * (1.0 - as_marked) * z.marked_unconfined;
  if (as_unmarked > 0) {
    out.unmarked_mean += as_unmarked * z.marked_unconfined;
    out.unmarked_variance += as_unmarked * (1.0 - as_unmarked) * z.marked_unconfined;
  }
  return out;
}

std::vector<StreetSurveyFit> street_fits(const ZoneData& z, const ParameterValues& v) {
  SurveyChances chances{};
  if (z.survey_detection) survey_detection_loglik(z, v, &chances);
  std::vector<StreetSurveyFit> out(z.surveys);
  for (int s = 0; s < z.surveys; ++s) {
    ParameterValues at = v;
    if (z.survey_detection) {
      at[kPseen] = chances[s].pseen;
      out[s].pseen_bound = chances[s].on_upper ? Bound::kUpper : chances[s].on_lower ? Bound::kLower : Bound::kNone;
    }
    out[s].pseen = at[kPseen];
    const StreetMoments moments = street_moments(z, at);
    out[s].unmarked = z.k[s];
    out[s].marked = z.m[s];
    out[s].unmarked_expected = moments.unmarked_mean;
    out[s].unmarked_sd = std::sqrt(moments.unmarked_variance);
    out[s].marked_expected = moments.marked_mean;
    out[s].marked_sd = std::sqrt(moments.marked_variance);
  }
  return out;
}

}  // namespace dogpop_analysis
