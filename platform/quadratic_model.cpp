#include "platform/quadratic_model.h"

namespace dogpop {

namespace {
constexpr int kV = kMaxModelVariables;
// A pivot this small against the largest entry means the points lie too
// close to a surface on which quadratics are not determined.
constexpr double kPivotFloor = 1e-11;
}  // namespace

double QuadraticModel::value(const double* d) const {
  double linear = 0.0;
  double quadratic = 0.0;
  for (int i = 0; i < m; ++i) {
    linear += g[i] * d[i];
    double row = 0.0;
    for (int j = 0; j < m; ++j) row += h[i * kV + j] * d[j];
    quadratic += d[i] * row;
  }
  return c + linear + 0.5 * quadratic;
}

void QuadraticModel::gradient(const double* d, double* out) const {
  for (int i = 0; i < m; ++i) {
    double s = g[i];
    for (int j = 0; j < m; ++j) s += h[i * kV + j] * d[j];
    out[i] = s;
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

bool InterpolationSystem::factor(int m, const double* displacement, double scale) {
  m_ = m;
  scale_ = scale;
  const int q = quadratic_terms(m);
  lu_.size = q;
  for (int j = 0; j < q; ++j) basis(displacement + j * kV, lu_.a + j * kMaxSystemSize);
  return lu_factor(&lu_, kPivotFloor);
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
  double alpha[kMaxSystemSize];
  lu_solve(lu_, f, alpha);
  coefficients_to_model(alpha, model);
}

void InterpolationSystem::lagrange_values(const double* d, double* lagrange) const {
  double phi[kMaxSystemSize];
  basis(d, phi);
  lu_solve_transposed(lu_, phi, lagrange);
}

void InterpolationSystem::lagrange_function(int j, QuadraticModel* model) const {
  double unit[kMaxSystemSize] = {0.0};
  unit[j] = 1.0;
  double alpha[kMaxSystemSize];
  lu_solve(lu_, unit, alpha);
  coefficients_to_model(alpha, model);
}

}  // namespace dogpop
