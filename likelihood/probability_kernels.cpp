#include "likelihood/probability_kernels.h"

#include <cmath>

#include "platform/checked_array.h"
#include "platform/log_gamma.h"

namespace dogpop {
namespace {

// Every log-gamma call hands the routine a fresh quiet status, which is then
// ignored: the value is all the kernels need.
double ln_gamma(double x) {
  int ifail = 1;
  return S14ABF(&x, &ifail);
}

}  // namespace

double log_multinomial(int n, const double* p, const int* k) {
  const CheckedView<const double, kMultinomialCells> probability(p, {"LOGMULTI", "P"});
  const CheckedView<const int, kMultinomialCells> count(k, {"LOGMULTI", "K"});
  double calc = ln_gamma(static_cast<double>(n) + 1.0);
  for (int i = 1; i <= kMultinomialCells; ++i) {
    const double ki = static_cast<double>(count(i));
    calc = calc - ln_gamma(ki + 1.0);
    if (probability(i) > 0.0) calc = calc + ki * std::log(probability(i));
  }
  return calc;
}

double log_binomial(double n, double p, int k) {
  const double kd = static_cast<double>(k);
  const double ln_gamma_k = ln_gamma(kd + 1.0);
  const double ln_gamma_n_minus_k = ln_gamma(n - kd + 1.0);
  const double ln_gamma_n = ln_gamma(n + 1.0);
  double calc = ln_gamma_n - ln_gamma_n_minus_k - ln_gamma_k;
  calc = calc + kd * std::log(p) + (n - kd) * std::log(1.0 - p);
  return calc;
}

}  // namespace dogpop
