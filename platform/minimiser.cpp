#include "platform/minimiser.h"

#include <cfloat>
#include <cmath>

#include "platform/larger.h"
#include "platform/status_report.h"
#include "platform/trust_region_search.h"

namespace dogpop {
namespace {

constexpr int kMaxN = kMinimiserMaxVariables;

enum VariableState : int { kFree = 0, kOnLower = 1, kOnUpper = 2, kFixed = 3 };

bool arguments_valid(int n, int ibound, const double* bl, const double* bu, const double* xc,
                     int liw, int lw) {
  if (n < 1 || n > kMaxN || ibound < 0 || ibound > 3) return false;
  const int needed_lw = 12 * n + n * (n - 1) / 2;
  if (liw < n + 2 || lw < (needed_lw > 13 ? needed_lw : 13)) return false;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(xc[i])) return false;
  }
  const int given = ibound == 0 ? n : (ibound == 3 ? 1 : 0);
  for (int i = 0; i < given; ++i) {
    if (!std::isfinite(bl[i]) || !std::isfinite(bu[i]) || bl[i] > bu[i]) return false;
  }
  return true;
}

// "No bound" is the largest double, so the bounds handed back can be handed
// in again with IBOUND = 0.
void bounds_in_use(int n, int ibound, double* bl, double* bu) {
  for (int i = 0; i < n; ++i) {
    switch (ibound) {
      case 1: bl[i] = -DBL_MAX; bu[i] = DBL_MAX; break;
      case 2: bl[i] = 0.0; bu[i] = DBL_MAX; break;
      case 3: bl[i] = bl[0]; bu[i] = bu[0]; break;
      default: break;
    }
  }
}

// Evaluates the caller's function at points of the search, which sees only
// the free variables, each divided by a typical size of its own.
class ScaledEvaluator : public SearchEvaluator {
 public:
  ScaledEvaluator(int n, MinimiserObjective funct, const double* bl, const double* bu,
                  int* iuser, double* user, int budget)
      : n_(n), funct_(funct), bl_(bl), bu_(bu), iuser_(iuser), user_(user), budget_(budget) {}

  void add_free(int variable, double typical) {
    variable_[m_] = variable;
    typical_[m_] = typical;
    ++m_;
  }
  int free_count() const { return m_; }
  double typical(int a) const { return typical_[a]; }
  int variable(int a) const { return variable_[a]; }

  void set_point(const double* x) {
    for (int i = 0; i < kMaxN; ++i) x_[i] = i < n_ ? x[i] : 0.0;
  }

  bool can_evaluate() const override { return count_ < budget_; }

  double evaluate(const double* u) override {
    for (int a = 0; a < m_; ++a) {
      const int i = variable_[a];
      x_[i] = clamped(bl_[i], bu_[i], u[a] * typical_[a]);
    }
    return evaluate_current();
  }

  double evaluate_current() {
    double fc = 0.0;
    ++count_;
    funct_(&n_, x_, &fc, iuser_, user_);
    // Non-finite values never become the best point.
    if (std::isfinite(fc) && (!has_best_ || fc < best_f_)) {
      has_best_ = true;
      best_f_ = fc;
      for (int i = 0; i < n_; ++i) best_x_[i] = x_[i];
    }
    return fc;
  }

  bool has_best() const { return has_best_; }
  double best_f() const { return best_f_; }
  const double* best_x() const { return best_x_; }

 private:
  int n_;
  MinimiserObjective funct_;
  const double* bl_;
  const double* bu_;
  int* iuser_;
  double* user_;
  int budget_;
  int count_ = 0;
  int m_ = 0;
  int variable_[kMaxN];
  double typical_[kMaxN];
  double x_[kMaxN];  // the point handed to FUNCT: 12 entries, as the objective may assume
  bool has_best_ = false;
  double best_f_ = 0.0;
  double best_x_[kMaxN];
};

// The typical size of a free variable: its starting magnitude, enlarged
// where needed so that its range spans at least four first steps.
double typical_size(double x0, double lower, double upper, double initial_radius) {
  const double width = upper - lower;  // may overflow to infinity: no bound
  double typical = std::fabs(x0);
  if (!(typical > 0.0)) typical = width < 1.0 ? width : 1.0;
  const double least_span = 4.0 * initial_radius;
  if (width / typical < least_span) typical = width / least_span;
  return typical;
}

const char* status_text(int status) {
  switch (status) {
    case kMinimiserBadArguments:
      return "invalid arguments (N, IBOUND, bounds, LIW, LW or a non-finite start); nothing evaluated";
    case kMinimiserBudgetSpent:
      return "the budget of 400*N evaluations ran out; XC is the best point found";
    case kMinimiserRoundingLimited:
      return "very probably a minimum, but rounding kept the final test from being met";
    case kMinimiserNoFiniteStart:
      return "the objective is not finite at the starting point; no search was possible";
    default:
      return "";
  }
}

int minimise(int n, int ibound, MinimiserObjective funct, double* bl, double* bu, double* xc,
             double* f, int* iw, int liw, double* w, int lw, int* iuser, double* user) {
  if (!arguments_valid(n, ibound, bl, bu, xc, liw, lw)) return kMinimiserBadArguments;
  bounds_in_use(n, ibound, bl, bu);

  const SearchOptions options;
  ScaledEvaluator evaluator(n, funct, bl, bu, iuser, user, kMinimiserEvaluationsPerVariable * n);
  double start[kMaxN];
  for (int i = 0; i < n; ++i) {
    start[i] = std::fmin(bu[i], std::fmax(bl[i], xc[i]));  // onto the nearest bound
    if (bl[i] < bu[i]) evaluator.add_free(i, typical_size(start[i], bl[i], bu[i], options.initial_radius));
  }
  evaluator.set_point(start);
  const double f0 = evaluator.evaluate_current();

  int status = kMinimiserConverged;
  double gradient[kMaxN] = {0.0};
  const int m = evaluator.free_count();
  if (!std::isfinite(f0)) {
    status = kMinimiserNoFiniteStart;
  } else if (m > 0) {
    double lower[kMaxN];
    double upper[kMaxN];
    double u0[kMaxN];
    for (int a = 0; a < m; ++a) {
      const int i = evaluator.variable(a);
      lower[a] = bl[i] / evaluator.typical(a);
      upper[a] = bu[i] / evaluator.typical(a);
      u0[a] = start[i] / evaluator.typical(a);
    }
    const SearchResult result = trust_region_search(m, lower, upper, u0, f0, &evaluator, options);
    switch (result.outcome) {
      case SearchOutcome::kConverged: status = kMinimiserConverged; break;
      case SearchOutcome::kBudgetSpent: status = kMinimiserBudgetSpent; break;
      case SearchOutcome::kRoundingLimited: status = kMinimiserRoundingLimited; break;
    }
    for (int a = 0; a < m; ++a) gradient[evaluator.variable(a)] = result.gradient[a] / evaluator.typical(a);
  }

  const double* best = evaluator.has_best() ? evaluator.best_x() : start;
  for (int i = 0; i < n; ++i) {
    xc[i] = best[i];
    w[i] = gradient[i];
    if (bl[i] == bu[i]) {
      iw[i] = kFixed;
    } else if (xc[i] <= bl[i]) {
      iw[i] = kOnLower;
    } else if (xc[i] >= bu[i]) {
      iw[i] = kOnUpper;
    } else {
      iw[i] = kFree;
    }
  }
  *f = evaluator.has_best() ? evaluator.best_f() : f0;
  return status;
}

}  // namespace
}  // namespace dogpop

extern "C" void DOGPOP_PLATFORM_CALL E04JYF(const int* n, const int* ibound,
                                            dogpop::MinimiserObjective funct, double* bl,
                                            double* bu, double* xc, double* f, int* iw,
                                            const int* liw, double* w, const int* lw, int* iuser,
                                            double* user, int* ifail) {
  const int status = dogpop::minimise(*n, *ibound, funct, bl, bu, xc, f, iw, *liw, w, *lw, iuser, user);
  dogpop::report_status("E04JYF", ifail, status, dogpop::status_text(status));
}
