#include "analysis/zone_fit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

#include "analysis/block_packing.h"
#include "analysis/corrected_likelihood.h"
#include "analysis/status_text.h"
#include "analysis/survey_detection.h"
#include "dogpop.h"
#include "platform/minimise.h"

namespace dogpop_analysis {
namespace {

constexpr int kIntegerWorkspace = 20;
constexpr int kRealWorkspace = 500;
// A run that still improves on the one before is followed by another from
// its result, up to this many: a restart renews the minimiser's model where
// the last one had grown stale.
constexpr int kMaxRuns = 4;
constexpr int kBoundsEachVariable = 0;  // IBOUND: BL(i)..BU(i) for each variable
constexpr int kQuiet = 1;               // IFAIL on entry: no message from the minimiser
// An estimate this close to a bound, relative to the bound's size, is on it:
// the minimiser stops within its final resolution, far coarser than this.
constexpr double kOnBoundShare = 1e-9;

std::atomic<long long> g_minimiser_ns{0}, g_evaluations{0}, g_calls{0};

// Times one minimiser call and counts its evaluations.
class UsageTimer {
 public:
  UsageTimer() : start_(std::chrono::steady_clock::now()) {}
  void stop(int evaluations) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    g_minimiser_ns.fetch_add(ns, std::memory_order_relaxed);
    g_evaluations.fetch_add(evaluations, std::memory_order_relaxed);
    g_calls.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// A restart counts as better only beyond rounding of the minimum.
bool improved(double before, double after) {
  return after < before - 1e-10 * (1.0 + std::fabs(before));
}

// One minimiser run from `start`.
struct Run {
  ParameterValues values{};  // the start with the free parameters replaced by the result
  double minimum = 0;        // the negative log-likelihood there
  int ifail = 0;
  int evaluations = 0;
  std::array<int, kParameterCount> bound_state{};  // of the free parameters
};

// Runs from out->values, and again from each better point a run returns,
// while a run still improves on the last. run_once(start) makes one run.
// Returns the best minimum.
template <class RunOnce>
double fit_with_restarts(const std::vector<int>& free_parameters, FitOutcome* out,
                         RunOnce run_once) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < kMaxRuns; ++run) {
    UsageTimer timer;
    const Run r = run_once(run, out->values);
    timer.stop(r.evaluations);
    out->evaluations += r.evaluations;
    if (run == 0 || improved(best, r.minimum)) {
      best = r.minimum;
      out->values = r.values;
      for (int p : free_parameters) out->bound_state[p] = r.bound_state[p];
      out->ifail = r.ifail;
    } else {
      // A converged run from the last point that finds nothing better
      // confirms that point.
      if (r.ifail == kIfailConverged) out->ifail = kIfailConverged;
      break;
    }
    // Converged, or nothing a restart can mend (bad arguments, no finite start).
    if (r.ifail == kIfailConverged || r.ifail == kIfailBadArguments || r.ifail == kIfailNoFiniteStart) break;
  }
  return best;
}

// TDOG's range with a quantity held follows from SDOG's.
struct TdogRange {
  double lower, upper;
};
TdogRange held_tdog_range(const ZoneSetup& setup, HeldQuantity quantity, double value) {
  const ParameterSetup& t = setup.parameter[kTdog];
  const ParameterSetup& s = setup.parameter[kSdog];
  double lo = t.lower, hi = t.upper;
  if (quantity == HeldQuantity::kTotalDogs) {
    lo = std::max(lo, value - s.upper);
    hi = std::min(hi, value - s.lower);
  } else {
    if (value > 0) lo = std::max(lo, s.lower / value);
    if (value > 0) hi = std::min(hi, s.upper / value);
  }
  return {lo, hi};
}

double sdog_following(const ZoneSetup& setup, HeldQuantity quantity, double value, double tdog) {
  const ParameterSetup& s = setup.parameter[kSdog];
  const double sdog = quantity == HeldQuantity::kTotalDogs ? value - tdog : value * tdog;
  // SDOG outside its bounds: no such point (the bounds on TDOG keep it out
  // except for rounding at their ends).
  return std::min(std::max(sdog, s.lower), s.upper);
}

// The minimiser's settings for a start of this kind: its defaults, but for
// the first radius of a near start.
dogpop::MinimiseOptions options_for(Start kind) {
  dogpop::MinimiseOptions o;
  if (kind == Start::kNear) o.initial_radius = kNearStartRadius;
  return o;
}

// One run of our minimiser over the zone's log-likelihood (zone_loglik, so
// with the zone's corrections): the free parameters scaled as in `setup`,
// within its bounds, from `from`; `complete` fills in what follows from them.
template <class Complete>
Run own_objective_run(const ZoneData& z, const ZoneSetup& setup, const ParameterValues& from,
                      const std::vector<int>& free_parameters, Start kind, Complete complete) {
  const int n = static_cast<int>(free_parameters.size());
  double lower[dogpop::kMinimiseMaxVariables], upper[dogpop::kMinimiseMaxVariables],
      x0[dogpop::kMinimiseMaxVariables];
  for (int i = 0; i < n; ++i) {
    const ParameterSetup& pp = setup.parameter[free_parameters[i]];
    x0[i] = std::min(std::max(from[free_parameters[i]], pp.lower), pp.upper) * pp.scale;
    lower[i] = pp.lower * pp.scale;
    upper[i] = pp.upper * pp.scale;
  }
  auto point = [&](const double* x) {
    ParameterValues v = from;
    for (int i = 0; i < n; ++i) v[free_parameters[i]] = x[i] / setup.parameter[free_parameters[i]].scale;
    complete(&v);
    return v;
  };
  const dogpop::MinimiseResult m = dogpop::minimise(
      n, [&](const double* x) { return -zone_loglik(z, point(x)); }, lower, upper, x0,
      options_for(kind));
  Run r;
  r.minimum = m.f;
  r.ifail = static_cast<int>(m.status);
  r.evaluations = m.evaluations;
  r.values = point(m.x);
  for (int i = 0; i < n; ++i) r.bound_state[free_parameters[i]] = static_cast<int>(m.bound_state[i]);
  return r;
}

}  // namespace

double held_start_loglik(const ZoneData& z, const ZoneSetup& setup, const ParameterValues& start,
                         HeldQuantity quantity, double value) {
  const TdogRange range = held_tdog_range(setup, quantity, value);
  if (!(range.lower <= range.upper)) return -std::numeric_limits<double>::infinity();
  ParameterValues v = start;
  v[kTdog] = std::min(std::max(start[kTdog], range.lower), range.upper);
  v[kSdog] = sdog_following(setup, quantity, value, v[kTdog]);
  return zone_loglik(z, v);
}

double zone_loglik(const ZoneData& z, const ParameterValues& v) {
  if (z.survey_detection) return survey_detection_loglik(z, v);
  if (z.corrected()) return corrected_loglik(z, v);
  const double cum = v[kCum] / 100.0, cm = v[kCm] / 100.0, uov = v[kUov] / 100.0,
               pseen = v[kPseen] / 100.0;
  return LOGLIK(&v[kTdog], &v[kSdog], &cum, &cm, &pseen, &z.surveys, z.k, z.m,
                &z.marked_confined, &z.marked_unconfined, &z.smc, &z.smucv, &z.smucuv, &z.sumc,
                &z.sumucv, &z.sumucuv, &uov);
}

FitOutcome fit_parameters(const ZoneData& z, const ZoneSetup& setup, const ParameterValues& start,
                          const std::vector<int>& free_parameters, bool trace, Start kind) {
  FitOutcome out;
  out.values = start;
  out.bound_state.fill(kHeldFixed);
  if (free_parameters.empty()) {
    out.loglik = zone_loglik(z, start);
    return out;
  }
  if (z.corrected() || z.survey_detection) {
    // LOGLIK has neither corrections nor a chance per survey: our minimiser
    // over the zone's own likelihood.
    const double best = fit_with_restarts(free_parameters, &out, [&](int, const ParameterValues& from) {
      return own_objective_run(z, setup, from, free_parameters, kind, [](ParameterValues*) {});
    });
    out.loglik = -best;
    return out;
  }
  // The library's own entry point, from the blocks a host packs.
  const double best = fit_with_restarts(free_parameters, &out, [&](int run, const ParameterValues& from) {
    const int counter = trace && run == 0 ? 0 : kUntracedCounterStart;
    FitBlocks b = pack_blocks(z, setup, from, free_parameters, counter);
    const int ibound = kBoundsEachVariable, liw = kIntegerWorkspace, lw = kRealWorkspace;
    int iw[kIntegerWorkspace] = {0};
    double w[kRealWorkspace] = {0};
    int ifail = kQuiet;
    Run r;
    if (kind == Start::kFar) {
      N_E04JYF(&b.n, &ibound, b.bl.data(), b.bu.data(), b.xc.data(), &r.minimum, iw, &liw, w, &lw,
               b.iuser.data(), b.user.data(), &ifail);
    } else {
      const dogpop::MinimiseResult m = dogpop::minimise(
          b.n,
          [&](const double* x) {
            double fc = 0;
            FUNCT1(&b.n, x, &fc, b.iuser.data(), b.user.data());
            return fc;
          },
          b.bl.data(), b.bu.data(), b.xc.data(), options_for(kind));
      ifail = static_cast<int>(m.status);
      r.minimum = m.f;
      for (int i = 0; i < b.n; ++i) {
        b.xc[i] = m.x[i];
        iw[i] = static_cast<int>(m.bound_state[i]);
      }
    }
    r.ifail = ifail;
    r.evaluations = b.iuser[kCounterIndex] - counter;  // the counter's rise
    r.values = unpack_point(b, from, free_parameters);
    for (size_t i = 0; i < free_parameters.size(); ++i) r.bound_state[free_parameters[i]] = iw[i];
    return r;
  });
  out.loglik = -best;
  return out;
}

FitOutcome fit_with_held_quantity(const ZoneData& z, const ZoneSetup& setup,
                                  const ParameterValues& start, HeldQuantity quantity,
                                  double value, Start kind) {
  std::vector<int> free_parameters;
  for (int p : setup.estimated()) {
    if (p != kSdog) free_parameters.push_back(p);
  }
  const TdogRange range = held_tdog_range(setup, quantity, value);
  const double lo = range.lower, hi = range.upper;
  FitOutcome out;
  out.bound_state.fill(kHeldFixed);
  if (!(lo <= hi)) {
    out.values = start;
    out.loglik = -std::numeric_limits<double>::infinity();
    return out;
  }
  ZoneSetup held = setup;
  held.parameter[kTdog].lower = lo;
  held.parameter[kTdog].upper = hi;
  auto sdog_of = [&](double tdog) { return sdog_following(setup, quantity, value, tdog); };
  out.values = start;
  out.values[kTdog] = std::min(std::max(start[kTdog], lo), hi);

  // Our minimiser over an objective of our own: the free parameters but
  // SDOG, scaled as in the setup, with SDOG following from TDOG.
  const double best = fit_with_restarts(free_parameters, &out, [&](int, const ParameterValues& from) {
    return own_objective_run(z, held, from, free_parameters, kind,
                             [&](ParameterValues* v) { (*v)[kSdog] = sdog_of((*v)[kTdog]); });
  });
  out.loglik = -best;
  return out;
}

MinimiserUsage minimiser_usage() {
  MinimiserUsage u;
  u.nanoseconds = g_minimiser_ns.load();
  u.evaluations = g_evaluations.load();
  u.calls = g_calls.load();
  return u;
}

bool on_lower_bound(const FitOutcome& fit, int p, const ParameterSetup& setup) {
  const double tol = kOnBoundShare * std::max(std::fabs(setup.upper), 1.0);
  return fit.bound_state[p] == kOnLowerBound || fit.values[p] - setup.lower <= tol;
}

bool on_upper_bound(const FitOutcome& fit, int p, const ParameterSetup& setup) {
  const double tol = kOnBoundShare * std::max(std::fabs(setup.upper), 1.0);
  return fit.bound_state[p] == kOnUpperBound || setup.upper - fit.values[p] <= tol;
}

}  // namespace dogpop_analysis
