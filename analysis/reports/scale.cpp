#include "analysis/reports/scale.h"

#include <algorithm>
#include <cmath>

namespace dogpop_cli::report {
namespace {

// Steps 1, 2, 5 times a power of ten: each at most 2.5 times the one before,
// so the count of ticks lands near the one asked for.
double nice_step(double raw) {
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
  return nice * power;
}

// A tick computed as lo + i * step may land a rounding error off the round
// number; anything within this share of a step is that number.
constexpr double kTickRounding = 1e-9;

}  // namespace

double LinearScale::operator()(double v) const {
  if (domain_hi == domain_lo) return (range_lo + range_hi) / 2;
  return range_lo + (v - domain_lo) / (domain_hi - domain_lo) * (range_hi - range_lo);
}

Ticks nice_ticks(double lo, double hi, int max_ticks) {
  if (lo > hi) std::swap(lo, hi);
  if (!(hi > lo)) {
    // One value: a range around it that still shows its magnitude.
    const double half = lo == 0 ? 1 : std::abs(lo) * 0.1;
    lo -= half;
    hi += half;
  }
  const int intervals = std::max(1, max_ticks - 1);
  double step = nice_step((hi - lo) / intervals);
  double first = std::floor(lo / step + kTickRounding) * step;
  double last = std::ceil(hi / step - kTickRounding) * step;
  // Rounding both ends outwards can add a tick on each side; one step up fixes that.
  if ((last - first) / step > intervals + kTickRounding) {
    step = nice_step(step * 1.01);
    first = std::floor(lo / step + kTickRounding) * step;
    last = std::ceil(hi / step - kTickRounding) * step;
  }
  Ticks t;
  t.step = step;
  const int count = static_cast<int>(std::lround((last - first) / step));
  for (int i = 0; i <= count; ++i) {
    double v = first + i * step;
    if (std::abs(v) < step * kTickRounding) v = 0;
    t.values.push_back(v);
  }
  t.lo = t.values.front();
  t.hi = t.values.back();
  t.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + kTickRounding)));
  return t;
}

}  // namespace dogpop_cli::report
