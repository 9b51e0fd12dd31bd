#include "platform/dense_linear_algebra.h"

#include <cmath>

#include "platform/larger.h"

namespace dogpop {

namespace {
constexpr int kStride = kMaxSystemSize;
// A Cholesky pivot at most this share of the largest diagonal entry counts
// as not positive: a few thousand rounding units, the size the rounding of
// the entries alone leaves in a pivot of a matrix that is singular, so such
// a matrix (a model flat along a direction, a Hessian by differences along
// one the objective does not see) is reported as not positive definite
// instead of giving a step or an inverse made of rounding errors.
constexpr double kCholeskyRelativePivotFloor = 1e-12;
}  // namespace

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
  // All columns at once, row by row, so that the inner loops run along rows
  // of contiguous memory; each entry sees the same operations in the same
  // order as a solve column by column. Column r of the working matrix is the
  // unit vector e_r through the factors, the column of the inverse that
  // belongs to original row lu.row[r].
  double* x = inverse;
  for (int i = 0; i < n; ++i) {
    // Forward: L is unit lower triangular, so row i of L^-1 ends at i.
    double* xi = x + i * kStride;
    for (int r = 0; r < n; ++r) xi[r] = 0.0;
    for (int k = 0; k < i; ++k) {
      const double lik = a[i * kStride + k];
      const double* xk = x + k * kStride;
      for (int r = 0; r <= k; ++r) xi[r] -= lik * xk[r];
    }
    xi[i] = 1.0;
  }
  for (int i = n - 1; i >= 0; --i) {
    double* xi = x + i * kStride;
    // xi -= uik xk for k = i+1.. in order: subtracting a product is adding
    // its negative, bit for bit.
    double minus_u[kMaxSystemSize];
    for (int k = i + 1; k < n; ++k) minus_u[k] = -a[i * kStride + k];
    add_scaled_rows(n - 1 - i, n, x + (i + 1) * kStride, kStride, minus_u + i + 1, xi);
    const double pivot = a[i * kStride + i];
    for (int r = 0; r < n; ++r) xi[r] /= pivot;
  }
  // Undo the row exchanges: working column r is the inverse's column lu.row[r].
  double row[kMaxSystemSize];
  for (int i = 0; i < n; ++i) {
    double* xi = x + i * kStride;
    for (int r = 0; r < n; ++r) row[r] = xi[r];
    for (int r = 0; r < n; ++r) xi[lu.row[r]] = row[r];
  }
}

bool cholesky_factor(int n, const double* a, int stride, CholeskyFactor* factor) {
  return cholesky_factor_after(n, a, stride, 0, factor);
}

bool cholesky_factor_after(int n, const double* a, int stride, int kept, CholeskyFactor* factor) {
  factor->n = n;
  factor->failed_at = 0;
  if (n > kMaxCholeskySize) return false;
  double diagonal_scale = 0.0;
  for (int i = 0; i < n; ++i) diagonal_scale = larger(diagonal_scale, std::fabs(a[i * stride + i]));
  if (!(diagonal_scale > 0.0)) return false;
  const double floor = kCholeskyRelativePivotFloor * diagonal_scale;
  double* l = factor->l;
  constexpr int kL = kMaxCholeskySize;
  for (int i = 0; i < kept; ++i) {
    if (!(factor->pivot[i] > floor)) {
      factor->failed_at = i;
      return false;
    }
  }
  for (int i = kept; i < n; ++i) {
    double* li = l + i * kL;
    for (int j = 0; j < i; ++j) {
      const double* lj = l + j * kL;
      double s = a[i * stride + j];
      for (int k = 0; k < j; ++k) s -= li[k] * lj[k];
      li[j] = s / lj[j];
    }
    double d = a[i * stride + i];
    for (int k = 0; k < i; ++k) d -= li[k] * li[k];
    factor->pivot[i] = d;
    if (!(d > floor)) {
      factor->failed_at = i;
      return false;
    }
    li[i] = std::sqrt(d);
  }
  factor->failed_at = n;
  return true;
}

void cholesky_solve(const CholeskyFactor& factor, const double* b, double* x) {
  const int n = factor.n;
  const double* l = factor.l;
  constexpr int kL = kMaxCholeskySize;
  for (int i = 0; i < n; ++i) {
    double s = b[i];
    for (int k = 0; k < i; ++k) s -= l[i * kL + k] * x[k];
    x[i] = s / l[i * kL + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int k = i + 1; k < n; ++k) s -= l[k * kL + i] * x[k];
    x[i] = s / l[i * kL + i];
  }
}

void cholesky_inverse(const CholeskyFactor& factor, double* inverse, int stride) {
  const int n = factor.n;
  const double* l = factor.l;
  constexpr int kL = kMaxCholeskySize;
  // L^-1, lower triangular, column by column.
  double inv[kMaxCholeskySize * kMaxCholeskySize] = {};
  for (int c = 0; c < n; ++c) {
    for (int i = c; i < n; ++i) {
      double s = i == c ? 1.0 : 0.0;
      for (int k = c; k < i; ++k) s -= l[i * kL + k] * inv[k * kL + c];
      inv[i * kL + c] = s / l[i * kL + i];
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double c = 0;
      for (int k = i; k < n; ++k) c += inv[k * kL + i] * inv[k * kL + j];
      inverse[i * stride + j] = inverse[j * stride + i] = c;
    }
  }
}

void non_convex_direction(const CholeskyFactor& factor, double* v) {
  const int n = factor.n;
  const int j = factor.failed_at;
  const double* l = factor.l;
  constexpr int kL = kMaxCholeskySize;
  for (int i = 0; i < n; ++i) v[i] = 0.0;
  if (j >= n) {
    v[0] = 1.0;  // positive definite after all: any direction will do
    return;
  }
  // v = (-L^-T l_j, 1, 0, ...): v'Av is the pivot that failed.
  v[j] = 1.0;
  for (int i = j - 1; i >= 0; --i) {
    double s = -l[j * kL + i];
    for (int k = i + 1; k < j; ++k) s -= l[k * kL + i] * v[k];
    v[i] = s / l[i * kL + i];
  }
}

}  // namespace dogpop
