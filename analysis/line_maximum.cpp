#include "analysis/line_maximum.h"

#include <cmath>
#include <limits>

namespace dogpop_analysis {
namespace {

// The golden section's share of a range: (3 - sqrt 5) / 2.
const double kGolden = 0.5 * (3.0 - std::sqrt(5.0));
// Enough steps for any range the analysis gives at its tolerance; Brent's
// method settles in a few dozen.
constexpr int kMaxSteps = 200;

}  // namespace

LineMaximum line_maximum(const std::function<double(double)>& f, double lower, double upper,
                         double tolerance) {
  // Brent's minimisation of -f (Brent 1973, "Algorithms for minimization
  // without derivatives", ch. 5).
  auto g = [&](double x) {
    const double v = f(x);
    return std::isnan(v) ? std::numeric_limits<double>::infinity() : -v;
  };
  const double eps = std::sqrt(std::numeric_limits<double>::epsilon());
  double a = lower, b = upper;
  double x = a + kGolden * (b - a), w = x, v = x;
  double fx = g(x), fw = fx, fv = fx;
  double d = 0, e = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    const double m = 0.5 * (a + b);
    const double tol1 = eps * std::fabs(x) + tolerance / 3.0, tol2 = 2.0 * tol1;
    if (std::fabs(x - m) <= tol2 - 0.5 * (b - a)) break;
    double p = 0, q = 0, r = 0;
    if (std::fabs(e) > tol1) {
      r = (x - w) * (fx - fv);
      q = (x - v) * (fx - fw);
      p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0) {
        p = -p;
      } else {
        q = -q;
      }
      r = e;
      e = d;
    }
    if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a - x) && p < q * (b - x)) {
      d = p / q;  // a parabolic step
      const double u = x + d;
      if (u - a < tol2 || b - u < tol2) d = x < m ? tol1 : -tol1;
    } else {
      e = (x < m ? b : a) - x;  // a golden section
      d = kGolden * e;
    }
    const double u = x + (std::fabs(d) >= tol1 ? d : d > 0 ? tol1 : -tol1);
    const double fu = g(u);
    if (fu <= fx) {
      if (u < x) {
        b = x;
      } else {
        a = x;
      }
      v = w, fv = fw, w = x, fw = fx, x = u, fx = fu;
    } else {
      if (u < x) {
        a = u;
      } else {
        b = u;
      }
      if (fu <= fw || w == x) {
        v = w, fv = fw, w = u, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  LineMaximum out{x, -fx, false, false};
  // The search stops a tolerance inside the range: an end that is higher
  // still is the maximum.
  for (const bool at_upper : {false, true}) {
    const double end = at_upper ? upper : lower;
    const double fe = g(end);
    if (fe <= -out.value) {
      out = {end, -fe, !at_upper, at_upper};
    }
  }
  return out;
}

}  // namespace dogpop_analysis
