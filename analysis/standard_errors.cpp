#include "analysis/standard_errors.h"

#include <algorithm>
#include <cmath>

#include "analysis/zone_fit.h"
#include "platform/dense_linear_algebra.h"

namespace dogpop_analysis {

StandardErrors standard_errors(const ZoneData& z, const ZonePlan& plan,
                               const ParameterValues& optimum, const std::vector<int>& parameters) {
  StandardErrors out;
  const int n = static_cast<int>(parameters.size());
  if (n == 0) return out;
  // Steps of about the fourth root of the rounding unit relative to the value,
  // kept inside the bounds.
  std::vector<double> h(n);
  for (int i = 0; i < n; ++i) {
    const int p = parameters[i];
    const double x = optimum[p];
    double step = 1e-4 * std::max(std::fabs(x), 1.0);
    const double room = std::min(x - plan.parameter[p].lower, plan.parameter[p].upper - x);
    step = std::min(step, 0.4 * room);
    h[i] = step;
  }
  auto nll = [&](int i, double di, int j, double dj) {
    ParameterValues v = optimum;
    if (i >= 0) v[parameters[i]] += di * h[i];
    if (j >= 0) v[parameters[j]] += dj * h[j];
    return -zone_loglik(z, v);
  };
  const double f0 = nll(-1, 0, -1, 0);
  std::vector<double> hess(n * n);
  for (int i = 0; i < n; ++i) {
    hess[i * n + i] = (nll(i, 1, -1, 0) - 2.0 * f0 + nll(i, -1, -1, 0)) / (h[i] * h[i]);
    for (int j = 0; j < i; ++j) {
      const double d = nll(i, 1, j, 1) - nll(i, 1, j, -1) - nll(i, -1, j, 1) + nll(i, -1, j, -1);
      hess[i * n + j] = hess[j * n + i] = d / (4.0 * h[i] * h[j]);
    }
  }
  // Cholesky factor L of the Hessian, then the inverse (L^-1)' L^-1.
  dogpop::CholeskyFactor factor;
  if (!dogpop::cholesky_factor(n, hess.data(), n, &factor)) {
    out.singular = true;
    return out;
  }
  constexpr int kL = dogpop::kMaxCholeskySize;
  const double* l = factor.l;
  // Inverse of L column by column.
  std::vector<double> inv(n * n, 0.0);
  for (int c = 0; c < n; ++c) {
    for (int i = c; i < n; ++i) {
      double s = i == c ? 1.0 : 0.0;
      for (int k = c; k < i; ++k) s -= l[i * kL + k] * inv[k * n + c];
      inv[i * n + c] = s / l[i * kL + i];
    }
  }
  std::array<ParameterValues, kParameterCount> covariance{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double c = 0;
      for (int k = i; k < n; ++k) c += inv[k * n + i] * inv[k * n + j];
      covariance[parameters[i]][parameters[j]] = covariance[parameters[j]][parameters[i]] = c;
    }
    out.se[parameters[i]] = std::sqrt(covariance[parameters[i]][parameters[i]]);
  }
  out.covariance = covariance;
  return out;
}

}  // namespace dogpop_analysis
