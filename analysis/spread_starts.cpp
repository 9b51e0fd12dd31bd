#include "analysis/spread_starts.h"

#include <algorithm>
#include <cmath>

#include "analysis/status_text.h"

namespace dogpop_analysis {
namespace {

// Where along the ridge UOV * PSEEN = c the extra starts lie: PSEEN at this
// share of its room (high), UOV there (PSEEN low), and the geometric middle.
// Near, not on, the bounds, so the minimiser can move both ways.
constexpr double kRidgeEnd = 0.95;

double clamp_to(const ParameterSetup& p, double v) { return std::min(std::max(v, p.lower), p.upper); }

}  // namespace

std::vector<ParameterValues> spread_starts(const ZoneData& z, const ZoneSetup& setup,
                                           const ParameterValues& start) {
  std::vector<ParameterValues> out;
  const ParameterSetup& uov = setup.parameter[kUov];
  const ParameterSetup& pseen = setup.parameter[kPseen];
  if (z.surveys == 0 || z.marked_unconfined == 0 || uov.role != Role::kEstimated ||
      pseen.role != Role::kEstimated) {
    return out;
  }
  double mean_k = 0, mean_m = 0;
  for (int s = 0; s < z.surveys; ++s) {
    mean_k += z.k[s];
    mean_m += z.m[s];
  }
  mean_k /= z.surveys;
  mean_m /= z.surveys;
  // The share of the marked unconfined dogs a street survey sees, as the
  // marked counts tell it; kept where both ends of the ridge exist.
  const double lo = uov.lower * pseen.lower / 1e4;
  const double c = std::min(std::max(mean_m / z.marked_unconfined, lo * 4), kRidgeEnd * kRidgeEnd);
  const double ends[][2] = {{c / kRidgeEnd, kRidgeEnd}, {kRidgeEnd, c / kRidgeEnd},
                            {std::sqrt(c), std::sqrt(c)}};
  for (const auto& e : ends) {
    ParameterValues v = start;
    v[kUov] = clamp_to(uov, 100.0 * e[0]);
    v[kPseen] = clamp_to(pseen, 100.0 * e[1]);
    // SDOG to match the unmarked street counts at this PSEEN:
    // mean k = PSEEN * (SDOG + UOV * unmarked unconfined compound dogs).
    const ParameterSetup& sdog = setup.parameter[kSdog];
    if (sdog.role == Role::kEstimated) {
      const double unmarked_out = v[kUov] / 100.0 * std::max(v[kTdog] - z.marked(), 0.0) *
                                  (1.0 - v[kCum] / 100.0);
      v[kSdog] = clamp_to(sdog, mean_k / (v[kPseen] / 100.0) - unmarked_out);
    }
    // A start the setup's start nearly is adds nothing.
    if (std::fabs(v[kUov] - start[kUov]) + std::fabs(v[kPseen] - start[kPseen]) < 1.0) continue;
    out.push_back(v);
  }
  return out;
}

SpreadFit fit_from_spread_starts(const ZoneData& z, const ZoneSetup& setup,
                                 const ParameterValues& start, const std::vector<int>& free_parameters,
                                 bool trace) {
  SpreadFit out;
  out.best = fit_parameters(z, setup, start, free_parameters, trace);
  out.starts = 1;
  out.evaluations = out.best.evaluations;
  if (free_parameters.empty()) return out;
  std::vector<double> maxima = {out.best.loglik};
  for (const ParameterValues& s : spread_starts(z, setup, start)) {
    const FitOutcome f = fit_parameters(z, setup, s, free_parameters);
    ++out.starts;
    out.evaluations += f.evaluations;
    if (status_converged(f.ifail)) maxima.push_back(f.loglik);
    // Better beyond rounding, and a fit that finished (a start that failed
    // can still have wandered somewhere higher but not be a maximum).
    if (f.loglik > out.best.loglik + 1e-9 * (1.0 + std::fabs(out.best.loglik)) &&
        (status_converged(f.ifail) || !std::isfinite(out.best.loglik))) {
      out.best = f;
      out.changed = true;
    }
  }
  for (double m : maxima) {
    if (std::isfinite(m) && out.best.loglik - m > kDistinctMaxima) {
      ++out.lower_maxima;
      out.lower_maximum_gap = std::max(out.lower_maximum_gap, out.best.loglik - m);
    }
  }
  out.best.evaluations = out.evaluations;
  return out;
}

}  // namespace dogpop_analysis
