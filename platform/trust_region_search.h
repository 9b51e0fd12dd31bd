// A derivative-free trust-region search for the minimum of a function of up
// to 12 variables within bounds: a full quadratic model interpolates the
// function at (m+1)(m+2)/2 points; each step minimises the model over the
// trust region (a box, as are the bounds) and its result replaces the point
// that least helps the model; points that have fallen far behind are
// replaced by ones placed to keep the model well determined.
#pragma once

#include "platform/quadratic_model.h"

namespace dogpop {

struct SearchOptions {
  // The first trust-region radius and spacing of the first points, in the
  // search's own coordinates (relative units: the caller scales each
  // variable to order 1 and gives each at least 4 * initial_radius of room).
  double initial_radius = 0.1;
  // The resolution at which the search stops.
  double final_radius = 1e-6;
  // After a step too short to test the model, the resolution is refined
  // without renewing far points when the latest step's actual reduction was
  // at least this share of the predicted one.
  double trusted_ratio = 0.5;
  // The projected model gradient (per relative unit) that counts as
  // negligible, as a multiple of max(1, |f|); so does one from which the
  // model expects no gain above rounding level within a few steps of the
  // final resolution.
  double gradient_tolerance = 1e-5;
};

enum class SearchOutcome {
  kConverged,         // final resolution reached with a negligible projected gradient
  kBudgetSpent,       // the evaluator refused a further evaluation
  kRoundingLimited,   // final resolution reached, but the gradient test was not met
};

// What the search needs from the function: values at points in its own
// coordinates. The evaluator keeps the count, the budget and the best point.
class SearchEvaluator {
 public:
  virtual ~SearchEvaluator() = default;
  virtual bool can_evaluate() const = 0;
  // The value at u (NaN and infinities allowed: they count as worse than
  // any finite value).
  virtual double evaluate(const double* u) = 0;
};

struct SearchResult {
  SearchOutcome outcome = SearchOutcome::kConverged;
  double best[kMaxModelVariables];      // best point, search coordinates
  double gradient[kMaxModelVariables];  // model gradient there
};

// Minimises from u0 (value f0, finite) within lower <= u <= upper.
SearchResult trust_region_search(int m, const double* lower, const double* upper, const double* u0,
                                 double f0, SearchEvaluator* evaluator, const SearchOptions& options);

}  // namespace dogpop
