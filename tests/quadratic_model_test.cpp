// The interpolation system: its Lagrange functions are 1 at their own point
// and 0 at the others, however it was built or updated.
#include "platform/quadratic_model.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using dogpop::InterpolationSystem;
using dogpop::kMaxModelVariables;
using dogpop::quadratic_terms;

constexpr int kV = kMaxModelVariables;

// The search's first points around the origin: each axis at +r and -r (or
// +r and +2r), then one point off each pair of axes.
void stencil(int m, double r, double* d) {
  const int q = quadratic_terms(m);
  for (int j = 0; j < q * kV; ++j) d[j] = 0.0;
  for (int i = 0; i < m; ++i) {
    d[(1 + 2 * i) * kV + i] = r;
    d[(2 + 2 * i) * kV + i] = i % 2 == 0 ? -r : 2 * r;
  }
  int point = 1 + 2 * m;
  for (int i = 0; i < m; ++i) {
    for (int j = i + 1; j < m; ++j) {
      d[point * kV + i] = r;
      d[point * kV + j] = (i + j) % 2 == 0 ? r : -r;
      ++point;
    }
  }
}

void expect_cardinal(const InterpolationSystem& system, int m, const double* d) {
  const int q = quadratic_terms(m);
  double lagrange[91];
  for (int p = 0; p < q; ++p) {
    system.lagrange_values(d + p * kV, lagrange);
    for (int j = 0; j < q; ++j) EXPECT_NEAR(lagrange[j], p == j ? 1.0 : 0.0, 1e-10) << p << " " << j;
  }
}

TEST(InterpolationSystem, StencilShortcutMatchesTheGeneralInverse) {
  for (int m : {1, 2, 4, 6, 12}) {
    double d[91 * kV];
    stencil(m, 0.1, d);
    InterpolationSystem general;
    InterpolationSystem shortcut;
    ASSERT_TRUE(general.rebuild(m, d));
    ASSERT_TRUE(shortcut.rebuild_from_stencil(m, d));
    expect_cardinal(shortcut, m, d);
    double x[kV];
    for (int i = 0; i < m; ++i) x[i] = 0.03 * (i + 1) - 0.05;
    double a[91], b[91];
    general.lagrange_values(x, a);
    shortcut.lagrange_values(x, b);
    for (int j = 0; j < quadratic_terms(m); ++j) EXPECT_NEAR(a[j], b[j], 1e-11) << "m = " << m;
  }
}

TEST(InterpolationSystem, ReplacingPointsKeepsTheLagrangeFunctionsCardinal) {
  const int m = 3;
  double d[91 * kV];
  stencil(m, 0.1, d);
  InterpolationSystem system;
  ASSERT_TRUE(system.rebuild_from_stencil(m, d));
  // Move several points, one at a time, a little off where they were (so
  // the set stays poised), and check after each.
  for (int step = 0; step < 8; ++step) {
    const int t = (3 * step + 2) % quadratic_terms(m);
    double x[kV];
    for (int i = 0; i < m; ++i) x[i] = d[t * kV + i] + 0.01 * (i + 1) * (step % 2 == 0 ? 1 : -1);
    ASSERT_TRUE(system.replace(t, x));
    for (int i = 0; i < m; ++i) d[t * kV + i] = x[i];
    expect_cardinal(system, m, d);
  }
}

TEST(InterpolationSystem, FitReproducesAQuadratic) {
  const int m = 4;
  double d[91 * kV];
  stencil(m, 0.2, d);
  InterpolationSystem system;
  ASSERT_TRUE(system.rebuild_from_stencil(m, d));
  auto f = [](const double* x) {
    return 1.5 - x[0] + 2 * x[1] * x[2] + 3 * x[3] * x[3] + x[0] * x[3];
  };
  double values[91];
  for (int p = 0; p < quadratic_terms(m); ++p) values[p] = f(d + p * kV);
  dogpop::QuadraticModel model;
  system.fit(values, &model);
  const double x[kV] = {0.3, -0.7, 0.25, 1.1};
  EXPECT_NEAR(model.value(x), f(x), 1e-12);
}

TEST(InterpolationSystem, DegeneratePointsAreRefused) {
  const int m = 2;
  double d[91 * kV];
  stencil(m, 0.1, d);
  d[2 * kV + 0] = d[1 * kV + 0];  // both points of axis 1 in one place
  InterpolationSystem system;
  EXPECT_FALSE(system.rebuild_from_stencil(m, d));
  EXPECT_FALSE(system.rebuild(m, d));
}

}  // namespace
