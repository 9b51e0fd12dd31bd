#include "platform/dense_linear_algebra.h"

#include <cmath>

#include "platform/larger.h"

namespace dogpop {

namespace {
constexpr int kStride = kMaxSystemSize;
}

bool lu_factor(LuFactors* lu, double relative_pivot_floor) {
  const int n = lu->size;
  double* a = lu->a;
  double largest = 0.0;
  for (int i = 0; i < n; ++i) {
    lu->row[i] = i;
    for (int j = 0; j < n; ++j) largest = larger(largest, std::fabs(a[i * kStride + j]));
  }
  if (!(largest > 0.0)) return false;
  const double floor = relative_pivot_floor * largest;
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::fabs(a[i * kStride + k]) > std::fabs(a[pivot * kStride + k])) pivot = i;
    }
    if (!(std::fabs(a[pivot * kStride + k]) > floor)) return false;
    if (pivot != k) {
      for (int j = 0; j < n; ++j) {
        const double t = a[k * kStride + j];
        a[k * kStride + j] = a[pivot * kStride + j];
        a[pivot * kStride + j] = t;
      }
      const int t = lu->row[k];
      lu->row[k] = lu->row[pivot];
      lu->row[pivot] = t;
    }
    const double inverse_pivot = 1.0 / a[k * kStride + k];
    for (int i = k + 1; i < n; ++i) {
      double* ri = a + i * kStride;
      const double factor = ri[k] * inverse_pivot;
      ri[k] = factor;
      if (factor == 0.0) continue;
      const double* rk = a + k * kStride;
      for (int j = k + 1; j < n; ++j) ri[j] -= factor * rk[j];
    }
  }
  return true;
}

void lu_invert(const LuFactors& lu, double* inverse) {
  const int n = lu.size;
  const double* a = lu.a;
  int position[kMaxSystemSize];
  for (int i = 0; i < n; ++i) position[lu.row[i]] = i;
  double x[kMaxSystemSize];
  for (int j = 0; j < n; ++j) {
    const int r = position[j];
    for (int i = 0; i < r; ++i) x[i] = 0.0;
    x[r] = 1.0;
    for (int i = r + 1; i < n; ++i) {
      double s = 0.0;
      for (int k = r; k < i; ++k) s -= a[i * kStride + k] * x[k];
      x[i] = s;
    }
    for (int i = n - 1; i >= 0; --i) {
      double s = x[i];
      for (int k = i + 1; k < n; ++k) s -= a[i * kStride + k] * x[k];
      x[i] = s / a[i * kStride + i];
    }
    for (int i = 0; i < n; ++i) inverse[i * kStride + j] = x[i];
  }
}

bool cholesky_solve(int n, const double* a, int stride, const double* b, double* x) {
  constexpr int kMax = 12;
  if (n > kMax) return false;
  double l[kMax * kMax];
  double diagonal_scale = 0.0;
  for (int i = 0; i < n; ++i) diagonal_scale = larger(diagonal_scale, std::fabs(a[i * stride + i]));
  if (!(diagonal_scale > 0.0)) return false;
  for (int j = 0; j < n; ++j) {
    double d = a[j * stride + j];
    for (int k = 0; k < j; ++k) d -= l[j * kMax + k] * l[j * kMax + k];
    if (!(d > 1e-12 * diagonal_scale)) return false;
    const double root = std::sqrt(d);
    l[j * kMax + j] = root;
    for (int i = j + 1; i < n; ++i) {
      double s = a[i * stride + j];
      for (int k = 0; k < j; ++k) s -= l[i * kMax + k] * l[j * kMax + k];
      l[i * kMax + j] = s / root;
    }
  }
  for (int i = 0; i < n; ++i) {
    double s = b[i];
    for (int k = 0; k < i; ++k) s -= l[i * kMax + k] * x[k];
    x[i] = s / l[i * kMax + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int k = i + 1; k < n; ++k) s -= l[k * kMax + i] * x[k];
    x[i] = s / l[i * kMax + i];
  }
  return true;
}

void non_convex_direction(int n, const double* a, int stride, double* v) {
  constexpr int kMax = 12;
  double l[kMax * kMax];
  double diagonal_scale = 0.0;
  for (int i = 0; i < n; ++i) diagonal_scale = larger(diagonal_scale, std::fabs(a[i * stride + i]));
  for (int i = 0; i < n; ++i) v[i] = 0.0;
  for (int j = 0; j < n; ++j) {
    double d = a[j * stride + j];
    for (int k = 0; k < j; ++k) d -= l[j * kMax + k] * l[j * kMax + k];
    if (!(d > 1e-12 * diagonal_scale)) {
      // v = (-L^-T l_j, 1, 0, ...): v'Av is the failed pivot d.
      v[j] = 1.0;
      for (int i = j - 1; i >= 0; --i) {
        double s = -l[j * kMax + i];
        for (int k = i + 1; k < j; ++k) s -= l[k * kMax + i] * v[k];
        v[i] = s / l[i * kMax + i];
      }
      return;
    }
    const double root = std::sqrt(d);
    l[j * kMax + j] = root;
    for (int i = j + 1; i < n; ++i) {
      double s = a[i * stride + j];
      for (int k = 0; k < j; ++k) s -= l[i * kMax + k] * l[j * kMax + k];
      l[i * kMax + j] = s / root;
    }
  }
  v[0] = 1.0;  // positive definite after all: any direction will do
}

}  // namespace dogpop
