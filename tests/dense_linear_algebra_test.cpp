// The dense linear algebra under the minimiser, on matrices of known kind:
// positive definite, indefinite, singular and badly scaled.
#include "platform/dense_linear_algebra.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using dogpop::CholeskyFactor;
using dogpop::kMaxCholeskySize;
using dogpop::kMaxSystemSize;
using dogpop::LuFactors;

constexpr int kS = kMaxSystemSize;
constexpr int kC = kMaxCholeskySize;

struct Matrix {
  const char* name;
  int n;
  std::vector<double> a;  // row-major, n x n
  bool positive_definite;
  bool singular;
};

// Symmetric matrices of the kinds the minimiser meets as a model's
// curvature on a face or an interpolation system.
std::vector<Matrix> matrices() {
  return {
      {"identity 1x1", 1, {2.0}, true, false},
      {"positive definite 3x3", 3, {4, 1, 0.5, 1, 3, 0.2, 0.5, 0.2, 2}, true, false},
      {"badly scaled diagonal", 3, {1e6, 0, 0, 0, 1, 0, 0, 0, 1e-4}, true, false},
      {"indefinite 2x2", 2, {1, 2, 2, 1}, false, false},
      {"negative definite", 2, {-1, 0, 0, -3}, false, false},
      {"indefinite at the third pivot", 3, {2, 0, 0, 0, 1, 0, 0, 0, -1}, false, false},
      {"singular: third row the sum of the others", 3, {1, 2, 3, 2, 5, 7, 3, 7, 10}, false, true},
      {"singular: zero matrix", 2, {0, 0, 0, 0}, false, true},
      {"positive semidefinite, singular", 2, {1, 1, 1, 1}, false, true},
  };
}

void product(const Matrix& m, const double* x, double* out) {
  for (int i = 0; i < m.n; ++i) {
    out[i] = 0.0;
    for (int j = 0; j < m.n; ++j) out[i] += m.a[i * m.n + j] * x[j];
  }
}

double largest_entry(const Matrix& m) {
  double big = 0.0;
  for (double v : m.a) big = std::fmax(big, std::fabs(v));
  return big;
}

TEST(LuFactors, InverseOfRegularMatricesAndRefusalOfSingularOnes) {
  for (const Matrix& m : matrices()) {
    LuFactors lu;
    lu.size = m.n;
    for (int i = 0; i < m.n; ++i) {
      for (int j = 0; j < m.n; ++j) lu.a[i * kS + j] = m.a[i * m.n + j];
    }
    const bool factored = dogpop::lu_factor(&lu, 1e-11);
    EXPECT_EQ(factored, !m.singular) << m.name;
    if (!factored) continue;
    static double inverse[kS * kS];
    dogpop::lu_invert(lu, inverse);
    // A times each column of the inverse is the unit vector, to rounding
    // relative to the matrix's own scale.
    for (int j = 0; j < m.n; ++j) {
      double column[kS], back[kS];
      for (int i = 0; i < m.n; ++i) column[i] = inverse[i * kS + j];
      product(m, column, back);
      double column_size = 0.0;
      for (int i = 0; i < m.n; ++i) column_size = std::fmax(column_size, std::fabs(column[i]));
      const double tol = 1e-13 * largest_entry(m) * column_size;
      for (int i = 0; i < m.n; ++i) EXPECT_NEAR(back[i], i == j ? 1.0 : 0.0, tol) << m.name;
    }
  }
}

TEST(LuFactors, PivotingHandlesAZeroLeadingEntry) {
  LuFactors lu;
  lu.size = 2;
  lu.a[0] = 0.0, lu.a[1] = 1.0, lu.a[kS] = 1.0, lu.a[kS + 1] = 0.0;
  ASSERT_TRUE(dogpop::lu_factor(&lu, 1e-11));
  static double inverse[kS * kS];
  dogpop::lu_invert(lu, inverse);
  EXPECT_EQ(inverse[0], 0.0);
  EXPECT_EQ(inverse[1], 1.0);
  EXPECT_EQ(inverse[kS], 1.0);
  EXPECT_EQ(inverse[kS + 1], 0.0);
}

TEST(Cholesky, SolvesPositiveDefiniteSystemsAndFindsANonConvexDirectionOtherwise) {
  for (const Matrix& m : matrices()) {
    double a[kC * kC];
    for (int i = 0; i < m.n; ++i) {
      for (int j = 0; j < m.n; ++j) a[i * kC + j] = m.a[i * m.n + j];
    }
    CholeskyFactor factor;
    const bool ok = dogpop::cholesky_factor(m.n, a, kC, &factor);
    EXPECT_EQ(ok, m.positive_definite) << m.name;
    if (ok) {
      double b[kC], x[kC], back[kC];
      for (int i = 0; i < m.n; ++i) b[i] = 1.0 + i;
      dogpop::cholesky_solve(factor, b, x);
      product(m, x, back);
      for (int i = 0; i < m.n; ++i) EXPECT_NEAR(back[i], b[i], 1e-12 * (1.0 + i)) << m.name;
      // The inverse: A times each of its columns is that unit vector.
      double inverse[kC * kC];
      dogpop::cholesky_inverse(factor, inverse, kC);
      for (int c = 0; c < m.n; ++c) {
        double column[kC], unit[kC];
        for (int i = 0; i < m.n; ++i) column[i] = inverse[i * kC + c];
        product(m, column, unit);
        for (int i = 0; i < m.n; ++i) EXPECT_NEAR(unit[i], i == c, 1e-12) << m.name << " " << c;
        for (int i = 0; i < m.n; ++i) EXPECT_EQ(inverse[i * kC + c], inverse[c * kC + i]);
      }
      continue;
    }
    if (largest_entry(m) == 0.0) continue;  // nothing to factor: no direction either
    // v'Av is the pivot that failed: not positive beyond rounding.
    double v[kC], av[kC];
    dogpop::non_convex_direction(factor, v);
    product(m, v, av);
    double curvature = 0.0, size = 0.0;
    for (int i = 0; i < m.n; ++i) {
      curvature += v[i] * av[i];
      size = std::fmax(size, std::fabs(v[i]));
    }
    EXPECT_GT(size, 0.0) << m.name;
    EXPECT_LE(curvature, 1e-12 * largest_entry(m) * size * size) << m.name;
  }
}

// The box minimiser factors one face after another, keeping the rows a face
// shares with the one before: the factor must be the fresh one, bit for bit,
// also when the earlier face's largest diagonal entry (and so its floor for
// the pivots) was far larger or smaller.
TEST(Cholesky, FactorAfterKeptRowsIsTheFreshFactorBitForBit) {
  for (const Matrix& m : matrices()) {
    double a[kC * kC];
    for (int i = 0; i < m.n; ++i) {
      for (int j = 0; j < m.n; ++j) a[i * kC + j] = m.a[i * m.n + j];
    }
    CholeskyFactor fresh;
    const bool fresh_ok = dogpop::cholesky_factor(m.n, a, kC, &fresh);
    for (int kept = 1; kept < m.n; ++kept) {
      for (const double extra : {1e-9, 5.0, 1e15}) {
        // The earlier face: A's leading block, then a row of its own.
        double earlier[kC * kC] = {};
        for (int i = 0; i < kept; ++i) {
          for (int j = 0; j < kept; ++j) earlier[i * kC + j] = a[i * kC + j];
        }
        earlier[kept * kC + kept] = extra;
        CholeskyFactor factor;
        const bool earlier_ok = dogpop::cholesky_factor(kept + 1, earlier, kC, &factor);
        const int rows = std::min(kept, earlier_ok ? kept + 1 : factor.failed_at);
        const bool ok = dogpop::cholesky_factor_after(m.n, a, kC, rows, &factor);
        ASSERT_EQ(ok, fresh_ok) << m.name << " " << kept << " " << extra;
        ASSERT_EQ(factor.failed_at, fresh.failed_at) << m.name << " " << kept << " " << extra;
        for (int i = 0; i <= std::min(fresh.failed_at, m.n - 1); ++i) {
          for (int j = 0; j < (i < fresh.failed_at ? i + 1 : i); ++j) {
            EXPECT_EQ(factor.l[i * kC + j], fresh.l[i * kC + j]) << m.name << " " << i << j;
          }
        }
      }
    }
  }
}

// The products taken several rows at a time give the plain loops' sums bit
// for bit, for every count of rows (a model in one variable has 3 terms).
TEST(RowProducts, MatchThePlainLoopsBitForBit) {
  constexpr int kStride = 13;
  double a[12 * kStride], x[12], w[12];
  for (int i = 0; i < 12 * kStride; ++i) a[i] = std::sin(1.0 + i) * std::pow(10.0, i % 7 - 3);
  for (int j = 0; j < 12; ++j) x[j] = w[j] = std::cos(2.0 + j) * std::pow(10.0, j % 5 - 2);
  for (int rows = 0; rows <= 12; ++rows) {
    for (const int n : {1, 5, 12}) {
      double sums[12], from_zero[12], plain[12];
      for (int r = 0; r < rows; ++r) {
        sums[r] = 0.5 + r;
        double s = 0.0;
        for (int j = 0; j < n; ++j) s += a[r * kStride + j] * x[j];
        plain[r] = s;
      }
      dogpop::row_products(rows, n, a, kStride, x, from_zero);
      dogpop::add_row_products(rows, n, a, kStride, x, sums);
      for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(from_zero[r], plain[r]) << rows << " " << n << " " << r;
        double s = 0.5 + r;
        for (int j = 0; j < n; ++j) s += a[r * kStride + j] * x[j];
        EXPECT_EQ(sums[r], s) << rows << " " << n << " " << r;
      }
      double y[12], y_plain[12];
      for (int j = 0; j < n; ++j) y_plain[j] = 0.0;
      for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < n; ++j) y_plain[j] += a[r * kStride + j] * w[r];
      }
      dogpop::scaled_rows_sum(rows, n, a, kStride, w, y);
      for (int j = 0; j < n; ++j) EXPECT_EQ(y[j], y_plain[j]) << rows << " " << n << " " << j;
      double b[12 * kStride], b_plain[12 * kStride];
      for (int i = 0; i < 12 * kStride; ++i) b[i] = b_plain[i] = a[i];
      dogpop::add_scaled_columns(rows, n, x, w, b, kStride);
      for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < n; ++j) b_plain[r * kStride + j] += w[r] * x[j];
      }
      for (int i = 0; i < 12 * kStride; ++i) EXPECT_EQ(b[i], b_plain[i]) << rows << " " << n << " " << i;
    }
  }
}

TEST(Cholesky, ReadsTheMatrixThroughItsStride) {
  // The minimiser factors a face of its 12-wide Hessian in place.
  double a[3 * 12] = {};
  a[0] = 4.0, a[1] = 2.0, a[12] = 2.0, a[13] = 5.0;
  a[2] = a[14] = a[24] = a[25] = a[26] = 99.0;  // outside the 2x2 face
  CholeskyFactor factor;
  ASSERT_TRUE(dogpop::cholesky_factor(2, a, 12, &factor));
  EXPECT_DOUBLE_EQ(factor.l[0], 2.0);
  EXPECT_DOUBLE_EQ(factor.l[kC], 1.0);
  EXPECT_DOUBLE_EQ(factor.l[kC + 1], 2.0);
}

}  // namespace
