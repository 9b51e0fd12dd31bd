// Quadratic models c + g'd + d'Hd/2 in up to 12 variables, fitted by
// interpolation to (m+1)(m+2)/2 points, and the Lagrange functions of the
// interpolation set, which measure how well placed its points are.
#pragma once

#include "platform/dense_linear_algebra.h"

namespace dogpop {

constexpr int kMaxModelVariables = 12;

constexpr int quadratic_terms(int m) { return (m + 1) * (m + 2) / 2; }

struct QuadraticModel {
  int m = 0;
  double c = 0.0;
  double g[kMaxModelVariables];
  double h[kMaxModelVariables * kMaxModelVariables];  // symmetric, row i at h[i * 12]

  double value(const double* d) const;
  // Gradient g + H d.
  void gradient(const double* d, double* out) const;
  // Adds `factor` times another model over the same origin.
  void add(const QuadraticModel& other, double factor = 1.0);
  // The same quadratic with its origin moved to `offset`.
  void shift_origin(const double* offset);
  // This model made `other`, copying only the m x m corner of h that is
  // read (a whole copy is 1.2 kB, a call out to JavaScript in the page).
  void assign(const QuadraticModel& other);
  // The model negated.
  void negate();
};

// The interpolation system of a point set, held as the inverse of its
// matrix so that replacing one point costs O(q^2), not a new factorisation.
// Points are displacements from a base point, divided by a scale chosen at
// each rebuild so that the system stays well conditioned.
class InterpolationSystem {
 public:
  // Builds the inverse for quadratic_terms(m) points, point j at
  // displacement[j * kMaxModelVariables]. False when the points do not
  // determine a quadratic (too close to a degenerate set).
  bool rebuild(int m, const double* displacement);

  // The same for the stencil the search starts from, in O(q^2) rather than
  // O(q^3): point 0 at the base, points 1 + 2i and 2 + 2i on axis i, then
  // one point off each pair of axes (i < j), each on those two axes only.
  bool rebuild_from_stencil(int m, const double* displacement);

  // Replaces point t by the point at displacement d. False, leaving the
  // system unusable until the next rebuild, when the new set is degenerate.
  bool replace(int t, const double* d);
  // The same with the Lagrange values at the new point already at hand;
  // `lagrange` is used up.
  bool replace_with(int t, double* lagrange);

  // The model, around the base point, that takes the values f[j] at the points.
  void fit(const double* f, QuadraticModel* model) const;

  // lagrange[j]: the value at displacement d of the quadratic that is 1 at
  // point j and 0 at the others.
  void lagrange_values(const double* d, double* lagrange) const;

  // The Lagrange function of point j as a model around the base point.
  void lagrange_function(int j, QuadraticModel* model) const;

  int updates_since_rebuild() const { return updates_; }

 private:
  void basis(const double* d, double* phi) const;
  bool set_scale(int m, const double* displacement);
  void solve_stencil(const double* displacement, const double* rhs, double* alpha) const;
  void coefficients_to_model(const double* alpha, QuadraticModel* model) const;

  int m_ = 0;
  int q_ = 0;
  double scale_ = 1.0;
  int updates_ = 0;
  // inverse_[i * kMaxSystemSize + j]: coefficient i of the Lagrange function of point j.
  double inverse_[kMaxSystemSize * kMaxSystemSize];
};

}  // namespace dogpop
