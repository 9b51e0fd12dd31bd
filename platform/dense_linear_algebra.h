// Small dense linear algebra over fixed-size row-major storage: products of
// rows with a vector, LU with partial pivoting and the inverse from it, and
// a Cholesky factor, solve and inverse that report when the matrix is not
// positive definite.
#pragma once

#include <type_traits>

namespace dogpop {

// Rows taken at once by the products below: four independent sums keep the
// processor's adder busy (each addition waits a few cycles on the one
// before in its own sum), and their partial sums still fit in registers.
constexpr int kRowBlock = 4;

namespace detail {
template <int kRows, bool kFromZero = false>
inline void add_row_block(int n, const double* a, int stride, const double* x, double* sums) {
  double s[kRows];
  for (int r = 0; r < kRows; ++r) s[r] = kFromZero ? 0.0 : sums[r];
  for (int j = 0; j < n; ++j) {
    const double xj = x[j];
    for (int r = 0; r < kRows; ++r) s[r] += a[r * stride + j] * xj;
  }
  for (int r = 0; r < kRows; ++r) sums[r] = s[r];
}

template <int kRows>
inline void add_scaled_row_block(int n, const double* a, int stride, const double* w, double* y) {
  for (int j = 0; j < n; ++j) {
    double v = y[j];
    for (int r = 0; r < kRows; ++r) v += a[r * stride + j] * w[r];
    y[j] = v;
  }
}

template <int kRows>
inline void add_column_block(int n, const double* x, const double* w, double* a, int stride) {
  double wr[kRows];
  for (int r = 0; r < kRows; ++r) wr[r] = w[r];
  for (int j = 0; j < n; ++j) {
    const double xj = x[j];
    for (int r = 0; r < kRows; ++r) a[r * stride + j] += wr[r] * xj;
  }
}

template <int kRows>
using Rows = std::integral_constant<int, kRows>;

// Calls block(Rows<k>{}, r) over rows 0..rows-1 in order: blocks of
// kRowBlock, then one of half that, then single rows.
template <typename Block>
inline void in_row_blocks(int rows, Block&& block) {
  int r = 0;
  for (; r + kRowBlock <= rows; r += kRowBlock) block(Rows<kRowBlock>{}, r);
  if (r + kRowBlock / 2 <= rows) {
    block(Rows<kRowBlock / 2>{}, r);
    r += kRowBlock / 2;
  }
  for (; r < rows; ++r) block(Rows<1>{}, r);
}
}  // namespace detail

// sums[r] += a[r * stride + j] * x[j], j = 0..n-1, for rows r < rows: each
// sum is taken in the order of j, as a loop row by row takes it, so the
// results are the same to the last bit; four rows at a time give the
// processor four independent chains of additions to overlap, where one
// row alone waits on each addition in turn.
inline void add_row_products(int rows, int n, const double* a, int stride, const double* x,
                             double* sums) {
  detail::in_row_blocks(rows, [&](auto k, int r) {
    detail::add_row_block<decltype(k)::value>(n, a + r * stride, stride, x, sums + r);
  });
}

// The same sums from 0.0, as `double s = 0.0; s += ...` takes them, with
// no zeros to write first.
inline void row_products(int rows, int n, const double* a, int stride, const double* x,
                         double* sums) {
  detail::in_row_blocks(rows, [&](auto k, int r) {
    detail::add_row_block<decltype(k)::value, true>(n, a + r * stride, stride, x, sums + r);
  });
}

// a[r * stride + j] += w[r] * x[j] for r < rows, j < n: a rank-one
// update, each entry changed once, as row after row would change it; x[j]
// is read once per four rows.
inline void add_scaled_columns(int rows, int n, const double* x, const double* w, double* a,
                               int stride) {
  detail::in_row_blocks(rows, [&](auto k, int r) {
    detail::add_column_block<decltype(k)::value>(n, x, w + r, a + r * stride, stride);
  });
}

// y[j] += a[r * stride + j] * w[r], r = 0..rows-1 in order, for j < n: the
// same sums to the last bit as adding one scaled row after another, with
// each y[j] read and written once per four rows instead of once per row.
inline void add_scaled_rows(int rows, int n, const double* a, int stride, const double* w,
                            double* y) {
  detail::in_row_blocks(rows, [&](auto k, int r) {
    detail::add_scaled_row_block<decltype(k)::value>(n, a + r * stride, stride, w + r, y);
  });
}

// The same sums from 0.0, as `y[j] = 0.0; y[j] += ...` takes them.
inline void scaled_rows_sum(int rows, int n, const double* a, int stride, const double* w,
                            double* y) {
  for (int j = 0; j < n; ++j) y[j] = 0.0;
  add_scaled_rows(rows, n, a, stride, w, y);
}

// The largest system: a full quadratic model in 12 variables has 91 terms.
constexpr int kMaxSystemSize = 91;

struct LuFactors {
  int size = 0;
  double a[kMaxSystemSize * kMaxSystemSize];  // row i at a[i * kMaxSystemSize]
  int row[kMaxSystemSize];                    // row i of the factors is row row[i] of A
};

// Factors the size x size matrix already in lu->a, in place. Returns false
// when a pivot is at most `relative_pivot_floor` times the largest entry.
bool lu_factor(LuFactors* lu, double relative_pivot_floor);

// The inverse of A, row i at inverse[i * kMaxSystemSize]: every unit vector
// solved at once, row by row, skipping the zeros of the forward substitution.
void lu_invert(const LuFactors& lu, double* inverse);

constexpr int kMaxCholeskySize = 12;

struct CholeskyFactor {
  int n = 0;
  int failed_at = 0;  // n when A is positive definite, else the pivot that failed
  double l[kMaxCholeskySize * kMaxCholeskySize];  // lower triangle, row i at l[i * 12]
  double pivot[kMaxCholeskySize];  // row i's pivot, l[i][i] squared before the root
};

// Factors the n x n symmetric matrix A (row i at a[i * stride], read on and
// below the diagonal) row by row; false when A is not safely positive
// definite, the factor then holding the rows up to the pivot that failed.
bool cholesky_factor(int n, const double* a, int stride, CholeskyFactor* factor);

// The same factor, bit for bit, when its first `kept` rows are already in
// `factor`, from a matrix whose leading kept x kept block is A's: row i of
// the factor depends only on rows 0..i of A, so only the later rows are
// computed (and only they are read from A, apart from its diagonal); the
// kept pivots are tested again against A's own floor.
bool cholesky_factor_after(int n, const double* a, int stride, int kept, CholeskyFactor* factor);

// Solves A x = b with the factor of a positive definite A.
void cholesky_solve(const CholeskyFactor& factor, const double* b, double* x);

// The inverse of a positive definite A from its factor, (L^-1)' L^-1, row i
// at inverse[i * stride] (both triangles).
void cholesky_inverse(const CholeskyFactor& factor, double* inverse, int stride);

// After a failed factorisation, a direction v along which A has no positive
// curvature to speak of (v'Av is the pivot that failed).
void non_convex_direction(const CholeskyFactor& factor, double* v);

}  // namespace dogpop
