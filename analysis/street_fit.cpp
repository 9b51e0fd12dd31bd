#include "analysis/street_fit.h"

#include <cmath>

namespace dogpop_analysis {

std::vector<StreetSurveyFit> street_fits(const ZoneData& z, const ParameterValues& v) {
  const double pseen = v[kPseen] / 100.0, uov = v[kUov] / 100.0, cum = v[kCum] / 100.0;
  // Unmarked dogs on the street: every street dog, and each unconfined
  // unmarked compound dog that is out; each counted with chance PSEEN.
  const double unmarked_unconfined = (v[kTdog] - z.marked()) * (1.0 - cum);
  const double unmarked_mean = v[kSdog] * pseen + pseen * uov * unmarked_unconfined;
  const double unmarked_variance =
      v[kSdog] * pseen * (1.0 - pseen) + pseen * uov * (1.0 - pseen * uov) * unmarked_unconfined;
  // Marked dogs on the street: each marked unconfined dog, out and counted.
  const double marked_mean = pseen * uov * z.marked_unconfined;
  const double marked_variance = pseen * uov * (1.0 - pseen * uov) * z.marked_unconfined;
  std::vector<StreetSurveyFit> out(z.isurv);
  for (int s = 0; s < z.isurv; ++s) {
    out[s].unmarked = z.k[s];
    out[s].marked = z.m[s];
    out[s].unmarked_expected = unmarked_mean;
    out[s].unmarked_sd = std::sqrt(unmarked_variance);
    out[s].marked_expected = marked_mean;
    out[s].marked_sd = std::sqrt(marked_variance);
  }
  return out;
}

}  // namespace dogpop_analysis
