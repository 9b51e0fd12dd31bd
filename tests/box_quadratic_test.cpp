// The box-constrained model step on models of known minimum: convex ones
// with the minimum inside or outside the box, linear, indefinite and concave
// ones, bounds that hold a variable, and a face with no width.
#include "platform/box_quadratic.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using dogpop::kMaxModelVariables;
using dogpop::QuadraticModel;

constexpr int kV = kMaxModelVariables;

struct BoxCase {
  const char* name;
  int m;
  std::vector<double> g;
  std::vector<double> h;  // row-major m x m, symmetric
  std::vector<double> lo, hi;
  std::vector<double> expected;  // the box's minimum
};

QuadraticModel model_of(const BoxCase& c) {
  QuadraticModel q;
  q.m = c.m;
  q.c = 1.5;
  for (int i = 0; i < c.m; ++i) {
    q.g[i] = c.g[i];
    for (int j = 0; j < c.m; ++j) q.h[i * kV + j] = c.h[i * c.m + j];
  }
  return q;
}

std::vector<BoxCase> cases() {
  return {
      {"convex, minimum inside", 2, {-2, -4}, {2, 0, 0, 4}, {-2, -2}, {2, 2}, {1, 1}},
      {"convex, minimum beyond the box", 2, {-2, -4}, {2, 0, 0, 4}, {-2, -2}, {0.5, 0.5},
       {0.5, 0.5}},
      {"convex and coupled, one bound active", 2, {-1, -1}, {2, 1, 1, 2}, {-1, -1}, {0.1, 1},
       {0.1, 0.45}},
      {"held: the gradient points out of the box", 2, {3, -1}, {1, 0, 0, 1}, {0, -2}, {2, 2},
       {0, 1}},
      {"linear: to the corner", 2, {1, -2}, {0, 0, 0, 0}, {-0.3, -1}, {1, 0.7}, {-0.3, 0.7}},
      {"indefinite: along the negative curvature", 2, {0, 0.1}, {1, 0, 0, -1}, {-1, -1}, {1, 1},
       {0, -1}},
      {"concave: a corner", 2, {0.1, 0.2}, {-1, 0, 0, -1}, {-1, -1}, {1, 1}, {-1, -1}},
      {"a variable with no room", 3, {-1, -1, -1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, -1},
       {2, 0, 2}, {1, 0, 1}},
      {"stationary at the centre", 2, {0, 0}, {1, 0, 0, 2}, {-1, -1}, {1, 1}, {0, 0}},
  };
}

// The projected gradient at d vanishes: each free variable's gradient is
// zero, each at a bound points out of the box.
void expect_stationary(const QuadraticModel& q, const double* lo, const double* hi,
                       const double* d, const char* name) {
  double grad[kV];
  q.gradient(d, grad);
  for (int i = 0; i < q.m; ++i) {
    EXPECT_GE(d[i], lo[i]) << name;
    EXPECT_LE(d[i], hi[i]) << name;
    if (d[i] <= lo[i] && d[i] >= hi[i]) continue;  // no room at all
    if (d[i] <= lo[i]) {
      EXPECT_GE(grad[i], -1e-12) << name << " variable " << i;
    } else if (d[i] >= hi[i]) {
      EXPECT_LE(grad[i], 1e-12) << name << " variable " << i;
    } else {
      EXPECT_NEAR(grad[i], 0.0, 1e-12) << name << " variable " << i;
    }
  }
}

TEST(BoxQuadratic, ReachesTheMinimumOfTheModelOnTheBox) {
  for (const BoxCase& c : cases()) {
    const QuadraticModel q = model_of(c);
    double d[kV];
    const double reduction = dogpop::minimise_on_box(q, c.lo.data(), c.hi.data(), d);
    for (int i = 0; i < c.m; ++i) EXPECT_NEAR(d[i], c.expected[i], 1e-12) << c.name << " " << i;
    EXPECT_DOUBLE_EQ(reduction, q.c - q.value(d)) << c.name;
    EXPECT_GE(reduction, 0.0) << c.name;
    expect_stationary(q, c.lo.data(), c.hi.data(), d, c.name);
  }
}

TEST(BoxQuadratic, TwelveCoupledVariablesWithSomeBoundsActive) {
  // H = I + 0.1 (ones), g = -(1..12)/4 and a box that cuts the larger
  // components: the answer is stationary on the box, whatever the path.
  QuadraticModel q;
  q.m = 12;
  double lo[kV], hi[kV], d[kV];
  for (int i = 0; i < 12; ++i) {
    q.g[i] = -(i + 1) / 4.0;
    for (int j = 0; j < 12; ++j) q.h[i * kV + j] = (i == j ? 1.0 : 0.0) + 0.1;
    lo[i] = -1.0;
    hi[i] = 1.0;
  }
  const double reduction = dogpop::minimise_on_box(q, lo, hi, d);
  expect_stationary(q, lo, hi, d, "twelve coupled");
  EXPECT_GT(reduction, 0.0);
  int at_upper = 0;
  for (int i = 0; i < 12; ++i) at_upper += d[i] >= hi[i] ? 1 : 0;
  EXPECT_GT(at_upper, 0);
  EXPECT_LT(at_upper, 12);
}

}  // namespace
