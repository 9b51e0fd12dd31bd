#include "analysis/zone_fit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

#include "analysis/block_packing.h"
#include "dogpop.h"
#include "platform/minimiser.h"

namespace dogpop_analysis {
namespace {

constexpr int kIntegerWorkspace = 20;
constexpr int kRealWorkspace = 500;
constexpr int kMaxRuns = 4;
constexpr int kBoundsEachVariable = 0;  // IBOUND: BL(i)..BU(i) for each variable
constexpr int kQuiet = 1;               // IFAIL on entry: no message from the minimiser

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

bool improved(double before, double after) {
  return after < before - 1e-10 * (1.0 + std::fabs(before));
}

// Extends the library's layout for the host's own objective: USER(25) names
// the held quantity, USER(26) its value. The library reads neither.
constexpr int kHeldKindIndex = 24;
constexpr int kHeldValueIndex = 25;

double loglik_from_blocks(const int* iuser, const ParameterValues& v) {
  const double cum = v[kCum] / 100.0, cm = v[kCm] / 100.0, uov = v[kUov] / 100.0,
               pseen = v[kPseen] / 100.0;
  const int* d = iuser + 7;  // IUSER(8..)
  const int isurv = d[8];
  int k[5] = {0}, m[5] = {0};
  for (int s = 0; s < isurv; ++s) {
    k[s] = d[9 + s];
    m[s] = d[9 + isurv + s];
  }
  return LOGLIK(&v[kTdog], &v[kSdog], &cum, &cm, &pseen, &isurv, k, m, &d[0], &d[1], &d[2],
                &d[3], &d[4], &d[5], &d[6], &d[7], &uov);
}

// The objective for a fit with a derived quantity held: like the library's
// own, from the same blocks, with SDOG following from TDOG.
void DOGPOP_PLATFORM_CALL held_quantity_objective(const int* n, const double* xc, double* fc,
                                                  int* iuser, double* user) {
  ParameterValues v{};
  for (int p = 0; p < kParameterCount; ++p) v[p] = user[4 * p];
  for (int i = 0; i < *n; ++i) {
    const int p = iuser[i] - 1;
    v[p] = xc[i] / user[4 * p + 1];
  }
  const double held = user[kHeldValueIndex];
  v[kSdog] = user[kHeldKindIndex] == 0 ? held - v[kTdog] : held * v[kTdog];
  ++iuser[kCounterIndex];
  // SDOG outside its bounds: no such point (the bounds on TDOG keep it out
  // except for rounding at their ends).
  const double sdog_lo = user[4 * kSdog + 2], sdog_hi = user[4 * kSdog + 3];
  if (v[kSdog] < sdog_lo) v[kSdog] = sdog_lo;
  if (v[kSdog] > sdog_hi) v[kSdog] = sdog_hi;
  *fc = -loglik_from_blocks(iuser, v);
}

// Runs the minimiser from out->values, and again from each better point it
// returns, while a run still improves on the last (at most kMaxRuns runs).
// pack(run) lays out the blocks and gives the counter's starting value;
// minimise(b, iw, w, ifail) makes one call. Returns the best minimum.
template <class Pack, class Minimise>
double fit_with_restarts(const std::vector<int>& free_parameters, FitOutcome* out, Pack pack,
                         Minimise minimise) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < kMaxRuns; ++run) {
    int counter = 0;
    FitBlocks b = pack(run, &counter);
    int iw[kIntegerWorkspace] = {0};
    double w[kRealWorkspace] = {0};
    int ifail = kQuiet;
    UsageTimer timer;
    const double f = minimise(&b, iw, w, &ifail);
    timer.stop(b.iuser[kCounterIndex] - counter);
    out->evaluations += b.iuser[kCounterIndex] - counter;  // the counter's rise
    if (run == 0 || improved(best, f)) {
      best = f;
      out->values = unpack_point(b, out->values, free_parameters);
      for (size_t i = 0; i < free_parameters.size(); ++i) {
        out->bound_state[free_parameters[i]] = iw[i];
      }
      out->ifail = ifail;
    } else {
      // A converged run from the last point that finds nothing better
      // confirms that point.
      if (ifail == 0) out->ifail = 0;
      break;
    }
    // Converged, or nothing a restart can mend (bad arguments, no finite start).
    if (ifail == 0 || ifail == 1 || ifail == 4) break;
  }
  return best;
}

}  // namespace

double zone_loglik(const ZoneData& z, const ParameterValues& v) {
  const FitBlocks b = pack_blocks(z, ZonePlan{}, v, {}, 0);
  return loglik_from_blocks(b.iuser.data(), v);
}

FitOutcome fit_parameters(const ZoneData& z, const ZonePlan& plan, const ParameterValues& start,
                          const std::vector<int>& free_parameters, bool trace) {
  FitOutcome out;
  out.values = start;
  out.bound_state.fill(3);
  if (free_parameters.empty()) {
    out.loglik = zone_loglik(z, start);
    return out;
  }
  const double best = fit_with_restarts(
      free_parameters, &out,
      [&](int run, int* counter) {
        *counter = trace && run == 0 ? 0 : kUntracedCounterStart;
        return pack_blocks(z, plan, out.values, free_parameters, *counter);
      },
      [](FitBlocks* b, int* iw, double* w, int* ifail) {
        const int ibound = kBoundsEachVariable, liw = kIntegerWorkspace, lw = kRealWorkspace;
        double f = 0;
        N_E04JYF(&b->n, &ibound, b->bl.data(), b->bu.data(), b->xc.data(), &f, iw, &liw, w, &lw,
                 b->iuser.data(), b->user.data(), ifail);
        return f;
      });
  out.loglik = -best;
  return out;
}

FitOutcome fit_with_held_quantity(const ZoneData& z, const ZonePlan& plan,
                                  const ParameterValues& start, HeldQuantity quantity,
                                  double value) {
  std::vector<int> free_parameters;
  for (int p : plan.estimated()) {
    if (p != kSdog) free_parameters.push_back(p);
  }
  // TDOG's range follows from SDOG's.
  const ParameterPlan& t = plan.parameter[kTdog];
  const ParameterPlan& s = plan.parameter[kSdog];
  double lo = t.lower, hi = t.upper;
  if (quantity == HeldQuantity::kTotalDogs) {
    lo = std::max(lo, value - s.upper);
    hi = std::min(hi, value - s.lower);
  } else {
    if (value > 0) lo = std::max(lo, s.lower / value);
    if (value > 0) hi = std::min(hi, s.upper / value);
  }
  FitOutcome out;
  out.bound_state.fill(3);
  if (!(lo <= hi)) {
    out.values = start;
    out.loglik = -std::numeric_limits<double>::infinity();
    return out;
  }
  ZonePlan held = plan;
  held.parameter[kTdog].lower = lo;
  held.parameter[kTdog].upper = hi;
  ParameterValues from = start;
  from[kTdog] = std::min(std::max(from[kTdog], lo), hi);

  out.values = from;
  const double best = fit_with_restarts(
      free_parameters, &out,
      [&](int, int* counter) {
        *counter = kUntracedCounterStart;
        FitBlocks b = pack_blocks(z, held, out.values, free_parameters, *counter);
        b.user[kHeldKindIndex] = quantity == HeldQuantity::kTotalDogs ? 0 : 1;
        b.user[kHeldValueIndex] = value;
        return b;
      },
      [](FitBlocks* b, int* iw, double* w, int* ifail) {
        const int ibound = kBoundsEachVariable, liw = kIntegerWorkspace, lw = kRealWorkspace;
        double f = 0;
        E04JYF(&b->n, &ibound, held_quantity_objective, b->bl.data(), b->bu.data(),
               b->xc.data(), &f, iw, &liw, w, &lw, b->iuser.data(), b->user.data(), ifail);
        return f;
      });
  out.values[kSdog] = quantity == HeldQuantity::kTotalDogs ? value - out.values[kTdog]
                                                           : value * out.values[kTdog];
  out.values[kSdog] = std::min(std::max(out.values[kSdog], s.lower), s.upper);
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

}  // namespace dogpop_analysis
