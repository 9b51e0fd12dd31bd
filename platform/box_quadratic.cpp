#include "platform/box_quadratic.h"

#include <cmath>

#include "platform/larger.h"
#include <limits>

namespace dogpop {

namespace {
constexpr int kV = kMaxModelVariables;

// A free gradient below this share of the largest gradient at d = 0 is
// rounding: the face's minimum is reached.
constexpr double kStationaryShare = 1e-13;
// Each round holds a variable on a bound, frees one or lands on a face's
// minimum, so three rounds per variable, and six more for the smallest
// models, reach the box's minimum; the cap ends any cycling between faces
// that rounding can cause.
constexpr int kRoundsPerVariable = 3;
constexpr int kExtraRounds = 6;
// A direction without positive curvature whose slope is below this share of
// |gradient| |direction| is flat and nearly level: no reason to follow it.
constexpr double kLevelDirection = 1e-8;

// The held variable whose gradient points most steeply into the box, or -1.
int variable_to_release(int m, const bool* held, const double* d, const double* lo,
                        const double* grad) {
  int chosen = -1;
  double steepest = 0.0;
  for (int i = 0; i < m; ++i) {
    if (!held[i]) continue;
    const double inward = d[i] <= lo[i] ? -grad[i] : grad[i];
    if (inward > steepest) {
      steepest = inward;
      chosen = i;
    }
  }
  return chosen;
}
}  // namespace

double minimise_on_box(const QuadraticModel& model, const double* lo, const double* hi, double* d) {
  const int m = model.m;
  bool held[kV];
  double grad[kV];
  double gradient_scale = 0.0;
  for (int i = 0; i < m; ++i) {
    d[i] = 0.0;
    gradient_scale = larger(gradient_scale, std::fabs(model.g[i]));
    // At d = 0 the gradient is g itself.
    held[i] = (lo[i] >= 0.0 && model.g[i] > 0.0) || (hi[i] <= 0.0 && model.g[i] < 0.0);
  }
  const double stationary = kStationaryShare * gradient_scale;
  const double inf = std::numeric_limits<double>::infinity();

  const int max_rounds = kRoundsPerVariable * m + kExtraRounds;
  int failed_face_size = -1;  // the free-variable count of a face known not convex
  // The factor of the latest face factorised, kept from round to round: a
  // face that holds or frees a variable shares the rows of its factor that
  // come before that variable, so only the later rows are computed anew.
  CholeskyFactor factor;
  int factored_index[kV];
  int factored_rows = 0;
  for (int round = 0; round < max_rounds; ++round) {
    model.gradient(d, grad);
    int free_index[kV];
    int nfree = 0;
    double largest = 0.0;
    for (int i = 0; i < m; ++i) {
      if (held[i]) continue;
      free_index[nfree++] = i;
      largest = larger(largest, std::fabs(grad[i]));
    }

    double p[kV];
    double slope = 0.0;
    double curvature = 0.0;
    bool newton = false;
    if (nfree > 0 && largest > stationary) {
      double hff[kV * kV];
      double minus_grad[kV];
      for (int a = 0; a < nfree; ++a) {
        minus_grad[a] = -grad[free_index[a]];
        for (int b = 0; b < nfree; ++b) hff[a * kV + b] = model.h[free_index[a] * kV + free_index[b]];
      }
      // The face's curvature changes only with the set of free variables:
      // once it proved not convex, it is not factorised again.
      const bool face_unknown = nfree != failed_face_size;
      if (face_unknown) {
        int kept = 0;
        while (kept < nfree && kept < factored_rows && factored_index[kept] == free_index[kept]) ++kept;
        newton = cholesky_factor_after(nfree, hff, kV, kept, &factor);
        factored_rows = newton ? nfree : factor.failed_at;
        for (int a = 0; a < nfree; ++a) factored_index[a] = free_index[a];
      }
      if (newton) cholesky_solve(factor, minus_grad, p);
      bool downhill_curve = false;
      if (!newton && face_unknown) {
        // Not convex: follow a direction without positive curvature, downhill,
        // to the boundary of the box.
        non_convex_direction(factor, p);
        double along = 0.0;
        double grad_norm = 0.0;
        double direction_norm = 0.0;
        for (int a = 0; a < nfree; ++a) {
          along -= minus_grad[a] * p[a];
          grad_norm = larger(grad_norm, std::fabs(minus_grad[a]));
          direction_norm = larger(direction_norm, std::fabs(p[a]));
        }
        if (along > 0.0) {
          for (int a = 0; a < nfree; ++a) p[a] = -p[a];
        }
        // A direction the model is flat along and barely slopes on is no
        // reason to move: leave the face to steepest descent.
        downhill_curve = std::fabs(along) > kLevelDirection * grad_norm * direction_norm;
      }
      failed_face_size = newton ? -1 : nfree;
      if (!newton && !downhill_curve) {
        for (int a = 0; a < nfree; ++a) p[a] = minus_grad[a];
      }
      for (int a = 0; a < nfree; ++a) slope -= minus_grad[a] * p[a];
      // A Newton step goes to the face's minimum: only other directions
      // need the curvature along them.
      if (!newton) {
        double hp[kV];
        for (int a = 0; a < nfree; ++a) hp[a] = 0.0;
        add_row_products(nfree, nfree, hff, kV, p, hp);
        for (int a = 0; a < nfree; ++a) curvature += p[a] * hp[a];
      }
    }
    if (!(slope < 0.0)) {
      // Stationary on this face: free the bound that holds the model back most.
      const int release = variable_to_release(m, held, d, lo, grad);
      if (release < 0) break;
      held[release] = false;
      continue;
    }

    const double step_to_minimum = newton ? 1.0 : (curvature > 0.0 ? -slope / curvature : inf);
    double step = step_to_minimum;
    int blocking = -1;
    bool blocked_high = false;
    for (int a = 0; a < nfree; ++a) {
      const int i = free_index[a];
      double room = inf;
      if (p[a] > 0.0) room = (hi[i] - d[i]) / p[a];
      if (p[a] < 0.0) room = (lo[i] - d[i]) / p[a];
      if (room < step) {
        step = room;
        blocking = i;
        blocked_high = p[a] > 0.0;
      }
    }
    if (!(step < inf)) break;  // cannot happen with a finite box
    for (int a = 0; a < nfree; ++a) {
      const int i = free_index[a];
      d[i] = clamped(lo[i], hi[i], d[i] + step * p[a]);
    }
    if (blocking >= 0) {
      // The bound that stopped the step is met exactly and held from now on.
      d[blocking] = blocked_high ? hi[blocking] : lo[blocking];
      held[blocking] = true;
    }
  }
  return model.c - model.value(d);
}

}  // namespace dogpop
