#include "platform/quadratic_model.h"

#include <cmath>

namespace dogpop {

namespace {
constexpr int kV = kMaxModelVariables;
constexpr int kS = kMaxSystemSize;
// A pivot this small against the largest entry means the points lie too
// close to a surface on which quadratics are not determined.
constexpr double kPivotFloor = 1e-11;
// A new point whose Lagrange value at the point it replaces is this small
// would leave the system nearly singular.
constexpr double kSmallestLagrangeValue = 1e-8;
}  // namespace

double QuadraticModel::value(const double* d) const {
  double hd[kV];
  row_products(m, m, h, kV, d, hd);
  double linear = 0.0;
  double quadratic = 0.0;
  for (int i = 0; i < m; ++i) {
    linear += g[i] * d[i];
    quadratic += d[i] * hd[i];
  }
  return c + linear + 0.5 * quadratic;
}

void QuadraticModel::gradient(const double* d, double* out) const {
  for (int i = 0; i < m; ++i) out[i] = g[i];
  add_row_products(m, m, h, kV, d, out);
}

void QuadraticModel::add(const QuadraticModel& other, double factor) {
  c += factor * other.c;
  for (int i = 0; i < m; ++i) {
    g[i] += factor * other.g[i];
    for (int j = 0; j < m; ++j) h[i * kMaxModelVariables + j] += factor * other.h[i * kMaxModelVariables + j];
  }
}

void QuadraticModel::shift_origin(const double* offset) {
  double moved[kV];
  gradient(offset, moved);
  c = value(offset);
  for (int i = 0; i < m; ++i) g[i] = moved[i];
}

void QuadraticModel::assign(const QuadraticModel& other) {
  m = other.m;
  c = other.c;
  for (int i = 0; i < m; ++i) {
    g[i] = other.g[i];
    for (int j = 0; j < m; ++j) h[i * kV + j] = other.h[i * kV + j];
  }
}

void QuadraticModel::negate() {
  c = -c;
  for (int i = 0; i < m; ++i) {
    g[i] = -g[i];
    for (int j = 0; j < m; ++j) h[i * kV + j] = -h[i * kV + j];
  }
}

// Terms: 1, d_i, then d_i^2 / 2 and d_i d_j (i < j) row by row.
void InterpolationSystem::basis(const double* d, double* phi) const {
  double s[kV];
  for (int i = 0; i < m_; ++i) s[i] = d[i] / scale_;
  int t = 0;
  phi[t++] = 1.0;
  for (int i = 0; i < m_; ++i) phi[t++] = s[i];
  for (int i = 0; i < m_; ++i) {
    phi[t++] = 0.5 * s[i] * s[i];
    for (int j = i + 1; j < m_; ++j) phi[t++] = s[i] * s[j];
  }
}

// Scales the points by their largest coordinate, so the system stays well
// conditioned; false when all points coincide.
bool InterpolationSystem::set_scale(int m, const double* displacement) {
  m_ = m;
  q_ = quadratic_terms(m);
  updates_ = 0;
  double radius = 0.0;
  for (int j = 0; j < q_; ++j) {
    for (int i = 0; i < m; ++i) {
      const double a = std::fabs(displacement[j * kV + i]);
      if (a > radius) radius = a;
    }
  }
  scale_ = radius;
  return radius > 0.0;
}

bool InterpolationSystem::rebuild(int m, const double* displacement) {
  if (!set_scale(m, displacement)) return false;
  LuFactors lu;
  lu.size = q_;
  for (int j = 0; j < q_; ++j) basis(displacement + j * kV, lu.a + j * kS);
  if (!lu_factor(&lu, kPivotFloor)) return false;
  // Column j of the inverse solves A x = e_j: the Lagrange function of point j.
  lu_invert(lu, inverse_);
  return true;
}

// The coefficients that take the values rhs at the stencil's points, term by
// term: the constant from the base point, each axis's slope and curvature
// from its two points, each cross term from its point off the axes.
void InterpolationSystem::solve_stencil(const double* displacement, const double* rhs,
                                        double* alpha) const {
  const double c = rhs[0];
  alpha[0] = c;
  double slope[kV];
  double curvature[kV];
  for (int i = 0; i < m_; ++i) {
    const double a = displacement[(1 + 2 * i) * kV + i] / scale_;
    const double b = displacement[(2 + 2 * i) * kV + i] / scale_;
    const double fa = rhs[1 + 2 * i] - c;
    const double fb = rhs[2 + 2 * i] - c;
    // g a + h a^2/2 = fa and g b + h b^2/2 = fb.
    const double det = 0.5 * a * b * (b - a);
    slope[i] = (0.5 * (fa * b * b - fb * a * a)) / det;
    curvature[i] = (a * fb - b * fa) / det;
  }
  for (int i = 0; i < m_; ++i) alpha[1 + i] = slope[i];
  int t = 1 + m_;
  int point = 1 + 2 * m_;
  for (int i = 0; i < m_; ++i) {
    alpha[t++] = curvature[i];
    for (int j = i + 1; j < m_; ++j) {
      const double si = displacement[point * kV + i] / scale_;
      const double sj = displacement[point * kV + j] / scale_;
      const double rest = rhs[point] - c - slope[i] * si - slope[j] * sj -
                          0.5 * curvature[i] * si * si - 0.5 * curvature[j] * sj * sj;
      alpha[t++] = rest / (si * sj);
      ++point;
    }
  }
}

bool InterpolationSystem::rebuild_from_stencil(int m, const double* displacement) {
  if (!set_scale(m, displacement)) return false;
  for (int i = 0; i < m; ++i) {
    const double a = displacement[(1 + 2 * i) * kV + i];
    const double b = displacement[(2 + 2 * i) * kV + i];
    if (a == 0.0 || b == 0.0 || a == b) return false;
  }
  double unit[kS] = {0.0};
  double column[kS];
  for (int j = 0; j < q_; ++j) {
    unit[j] = 1.0;
    solve_stencil(displacement, unit, column);
    unit[j] = 0.0;
    for (int i = 0; i < q_; ++i) inverse_[i * kS + j] = column[i];
  }
  return true;
}

bool InterpolationSystem::replace(int t, const double* d) {
  double lagrange[kS] = {0.0};
  lagrange_values(d, lagrange);
  return replace_with(t, lagrange);
}

bool InterpolationSystem::replace_with(int t, double* lagrange) {
  const double pivot = lagrange[t];
  if (!(std::fabs(pivot) > kSmallestLagrangeValue)) return false;
  // Sherman-Morrison for a changed row t: the new inverse is
  // inverse - inverse(:, t) (lagrange - e_t)' / lagrange_t.
  lagrange[t] -= 1.0;
  double minus_factor[kS];
  for (int i = 0; i < q_; ++i) minus_factor[i] = -(inverse_[i * kS + t] / pivot);
  // Row i less factor_i times lagrange, as row i plus -factor_i times it,
  // bit for bit.
  add_scaled_columns(q_, q_, lagrange, minus_factor, inverse_, kS);
  ++updates_;
  return true;
}

void InterpolationSystem::coefficients_to_model(const double* alpha, QuadraticModel* model) const {
  model->m = m_;
  int t = 0;
  model->c = alpha[t++];
  for (int i = 0; i < m_; ++i) model->g[i] = alpha[t++] / scale_;
  const double s2 = scale_ * scale_;
  for (int i = 0; i < m_; ++i) {
    model->h[i * kV + i] = alpha[t++] / s2;
    for (int j = i + 1; j < m_; ++j) {
      const double v = alpha[t++] / s2;
      model->h[i * kV + j] = v;
      model->h[j * kV + i] = v;
    }
  }
}

void InterpolationSystem::fit(const double* f, QuadraticModel* model) const {
  double alpha[kS];
  row_products(q_, q_, inverse_, kS, f, alpha);
  coefficients_to_model(alpha, model);
}

void InterpolationSystem::lagrange_values(const double* d, double* lagrange) const {
  double phi[kS];
  basis(d, phi);
  scaled_rows_sum(q_, q_, inverse_, kS, phi, lagrange);
}

void InterpolationSystem::lagrange_function(int j, QuadraticModel* model) const {
  double alpha[kS];
  for (int i = 0; i < q_; ++i) alpha[i] = inverse_[i * kS + j];
  coefficients_to_model(alpha, model);
}

}  // namespace dogpop
