#include "analysis/quantiles.h"

#include <cmath>

#include "dogpop_analysis.h"

namespace dogpop_analysis {
namespace {

constexpr double kSqrt2 = 1.4142135623730950488;
constexpr double kSqrt2Pi = 2.5066282746310005024;
constexpr double kTwoPi = 6.2831853071795864769;

// Newton steps from the first guess: each at least doubles the correct
// digits, so a few reach the last bit from the guess's 3.5.
constexpr int kNewtonSteps = 6;

// 2^32: the grid a drop other than the default level's is rounded to.
constexpr double kDropGrid = 4294967296.0;

// P(Z > x), accurate in both tails.
double upper_tail(double x) { return 0.5 * std::erfc(x / kSqrt2); }

double density(double x) { return std::exp(-0.5 * x * x) / kSqrt2Pi; }

// Abramowitz and Stegun 26.2.23: x with P(Z > x) = tail <= 0.5, to 4.5e-4.
double first_guess(double tail) {
  const double t = std::sqrt(-2.0 * std::log(tail));
  return t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                 (1.0 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
}

}  // namespace

double normal_upper_quantile(double tail) {
  if (!(tail >= 0.0 && tail <= 1.0)) return NAN;
  if (tail == 0.0) return INFINITY;
  if (tail == 1.0) return -INFINITY;
  if (tail == 0.5) return 0.0;
  if (tail > 0.5) return -normal_upper_quantile(1.0 - tail);
  double x = first_guess(tail);
  for (int i = 0; i < kNewtonSteps; ++i) {
    const double step = (upper_tail(x) - tail) / density(x);
    x += step;
    if (std::fabs(step) <= 1e-17 * std::fabs(x)) break;
  }
  return x;
}

// 1 - p is exact for p from 0.5 up; below, the lower tail is p itself.
double normal_quantile(double p) {
  return p < 0.5 ? -normal_upper_quantile(p) : normal_upper_quantile(1.0 - p);
}

double chi_square_1_quantile(double p) {
  if (!(p >= 0.0 && p < 1.0)) return p == 1.0 ? INFINITY : NAN;
  if (p == 0.0) return 0.0;
  // P(Z^2 > q) = erfc(sqrt(q / 2)) = 1 - p. Squaring the normal quantile
  // doubles its rounding error; Newton steps on q itself take it back.
  const double tail = 1.0 - p;
  const double z = normal_upper_quantile(0.5 * tail);
  double q = z * z;
  for (int i = 0; i < kNewtonSteps; ++i) {
    const double slope = std::exp(-0.5 * q) / std::sqrt(kTwoPi * q);  // -d/dq of the tail
    const double step = (std::erfc(std::sqrt(0.5 * q)) - tail) / slope;
    q += step;
    if (std::fabs(step) <= 1e-17 * q) break;
  }
  return q;
}

// Abramowitz and Stegun 26.4.4 and 26.4.5: for whole degrees of freedom the
// tail is a finite sum, after erfc's term for odd ones. Each term is the last
// times a ratio, so no factorial overflows.
double chi_square_upper_tail(double x, int df) {
  if (df < 1 || std::isnan(x)) return NAN;
  if (x <= 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  double sum = 0.0;
  if (df % 2 == 1) {
    // 2 Q(sqrt x) + sqrt(2x/pi) e^{-x/2} (1 + x/3 + x^2/(3 5) + ...), df - 1 over 2 terms.
    double t = std::sqrt(2.0 * x / (0.5 * kTwoPi)) * std::exp(-0.5 * x);
    for (int j = 1; j <= (df - 1) / 2; ++j) {
      sum += t;
      t *= x / (2 * j + 1);
    }
    return std::erfc(std::sqrt(0.5 * x)) + sum;
  }
  // e^{-x/2} (1 + x/2 + (x/2)^2/2! + ...), df over 2 terms.
  double t = std::exp(-0.5 * x);
  for (int j = 0; j < df / 2; ++j) {
    sum += t;
    t *= 0.5 * x / (j + 1);
  }
  return sum;
}

// The drop at the default level is the constant every interface states, to
// the last bit. At any other level it is rounded to a grid of 2^-32: each
// platform's erfc and exp may differ in the last bit, and the intervals must
// not (the search's tolerance, 1e-4, is far coarser than the grid).
size_t monte_carlo_rank(double level, size_t draws) {
  // level * (draws + 1) that is a whole number may round to just above it,
  // which would take the next rank.
  constexpr double kRankRounding = 1e-9;
  return static_cast<size_t>(std::ceil(level * static_cast<double>(draws + 1) - kRankRounding));
}

double profile_drop(double level) {
  if (level == DOGPOP_DEFAULT_LEVEL) return DOGPOP_PROFILE_DROP_95;
  const double drop = 0.5 * chi_square_1_quantile(level);
  if (!std::isfinite(drop)) return drop;
  return std::round(drop * kDropGrid) / kDropGrid;
}

}  // namespace dogpop_analysis
