#include "analysis/replicate_zone.h"

#include <algorithm>
#include <cmath>

namespace dogpop_analysis {
namespace {

// Up to this many trials a binomial is drawn trial by trial (exact); beyond,
// from its normal approximation, whose error is then far below what the
// street counts' own normal model already assumes.
constexpr int kExactBinomialTrials = 1000;

int binomial(int n, double p, Random& rng) {
  if (n <= 0 || p <= 0) return 0;
  if (p >= 1) return n;
  if (n <= kExactBinomialTrials) return rng.binomial(n, p);
  // Box-Muller from two of our own uniforms.
  const double u1 = 1.0 - rng.uniform(), u2 = rng.uniform();
  const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  const double draw = std::round(n * p + z * std::sqrt(n * p * (1 - p)));
  return static_cast<int>(std::min<double>(n, std::max(0.0, draw)));
}

// floor(x) or floor(x) + 1, the latter with chance x - floor(x).
int random_round(double x, Random& rng) {
  if (!(x > 0)) return 0;
  const double whole = std::floor(x);
  return static_cast<int>(whole) + (rng.chance(x - whole) ? 1 : 0);
}

}  // namespace

ZoneData replicate_zone(const ZoneData& observed, const ParameterValues& v, Random& rng) {
  ZoneData z = observed;
  const double cum = v[kCum] / 100.0, cm = v[kCm] / 100.0, uov = v[kUov] / 100.0,
               pseen = v[kPseen] / 100.0;
  const double marked = observed.marked(), tdog = v[kTdog];
  const double unmarked = std::max(0.0, tdog - marked);

  // The compound survey: its size as observed, its dogs spread over the
  // model's categories, one conditional binomial per category.
  const double cell[6] = {marked * cm / tdog,
                          marked * uov * (1 - cm) / tdog,
                          marked * (1 - cm) * (1 - uov) / tdog,
                          cum * unmarked / tdog,
                          uov * unmarked * (1 - cum) / tdog,
                          unmarked * (1 - uov) * (1 - cum) / tdog};
  int* const out[6] = {&z.smc, &z.smucv, &z.smucuv, &z.sumc, &z.sumucv, &z.sumucuv};
  int left = observed.compound_total();
  double rest = 1.0;
  for (int i = 0; i < 6; ++i) {
    const int n = i == 5 ? left : binomial(left, rest > 0 ? std::min(1.0, cell[i] / rest) : 0.0, rng);
    *out[i] = n;
    left -= n;
    rest -= cell[i];
  }

  const int street = random_round(v[kSdog], rng);
  const int roaming_unmarked = random_round(unmarked * (1 - cum), rng);
  for (int s = 0; s < observed.surveys; ++s) {
    z.k[s] = binomial(street, pseen, rng) + binomial(roaming_unmarked, pseen * uov, rng);
    z.m[s] = binomial(observed.marked_unconfined, pseen * uov, rng);
  }
  return z;
}

}  // namespace dogpop_analysis
