#include "analysis/corrected_likelihood.h"

#include <cmath>

#include "analysis/street_fit.h"
#include "dogpop.h"

namespace dogpop_analysis {
namespace {

// ln(2 pi) / 2 with pi as LOGLIK takes it, the single-precision 3.14159, so
// a corrected fit's log-likelihood is on LOGLIK's scale (and its AIC too).
const double kHalfLnTwoPi = 0.5 * std::log(2.0 * static_cast<double>(3.14159f));

}  // namespace

double count_log_density(int count, double mean, double variance) {
  const double deviation = count - mean;
  if (variance == 0.0) return deviation == 0.0 ? 0.0 : -INFINITY;
  return -(kHalfLnTwoPi + 0.5 * std::log(variance) + deviation * deviation / (2.0 * variance));
}

double street_survey_loglik(const ZoneData& z, const ParameterValues& v, int survey) {
  const StreetMoments s = street_moments(z, v);
  return count_log_density(z.k[survey], s.unmarked_mean, s.unmarked_variance) +
         count_log_density(z.m[survey], s.marked_mean, s.marked_variance);
}

double compound_survey_loglik(const ZoneData& z, const ParameterValues& v) {
  // LOGLIK without street surveys is the compound survey's term alone.
  const double cum = v[kCum] / 100.0, cm = v[kCm] / 100.0, uov = v[kUov] / 100.0,
               pseen = v[kPseen] / 100.0;
  const int none = 0;
  return LOGLIK(&v[kTdog], &v[kSdog], &cum, &cm, &pseen, &none, z.k, z.m,
                &z.marked_confined, &z.marked_unconfined, &z.smc, &z.smucv, &z.smucuv, &z.sumc,
                &z.sumucv, &z.sumucuv, &uov);
}

double corrected_loglik(const ZoneData& z, const ParameterValues& v) {
  double ll = compound_survey_loglik(z, v);
  const StreetMoments s = street_moments(z, v);
  for (int i = 0; i < z.surveys; ++i) {
    ll += count_log_density(z.k[i], s.unmarked_mean, s.unmarked_variance) +
          count_log_density(z.m[i], s.marked_mean, s.marked_variance);
  }
  return ll;
}

}  // namespace dogpop_analysis
