#include "platform/trust_region_search.h"

#include <cmath>
#include <limits>

#include "platform/box_quadratic.h"
#include "platform/larger.h"

namespace dogpop {

namespace {

constexpr int kV = kMaxModelVariables;
constexpr int kMaxPoints = quadratic_terms(kMaxModelVariables);

bool finite(double v) { return std::isfinite(v); }

// Updates of the interpolation system between fresh factorisations: the
// refinement step in factor_model keeps the fitted model accurate, so this
// only bounds the slow growth of rounding in the inverse itself.
constexpr int kUpdatesPerRebuild = 100;
// The system is rebuilt around the best point once that has moved this many
// times the points' spread away from the base point.
constexpr double kRebuildDrift = 3.0;
// The model is refined once the trust region is below this share of the
// points' spread around the base point.
constexpr double kRefineBelow = 0.01;
// It is refined on every third such iteration: rounding builds up slowly,
// and each refinement costs as much as a fresh fit.
constexpr int kRefineEvery = 3;
// A point this many trust-region radii from the best is far enough behind to
// be replaced by a geometry step when the model fails.
constexpr double kFarPoint = 3.0;
// At the end, a gradient is also negligible when the model expects no more
// than kNegligibleGain * max(1, |f|) from steps of up to kNegligibleReach
// times the final resolution: the value is settled to well below what any
// host reads from it.
constexpr double kNegligibleReach = 10.0;
constexpr double kNegligibleGain = 1e-10;

// Trust-region steps. A step that achieves under kPoorRatio of the
// reduction the model predicted shows the model wrong at that length.
constexpr double kPoorRatio = 0.1;
// Above kGoodRatio the model is right enough to try steps twice as long.
constexpr double kGoodRatio = 0.7;
// The region halves after a poor step or a short one: fast enough to reach
// a good length in a few tries, slow enough not to overshoot it.
constexpr double kRadiusShrink = 0.5;
// After a good step the region may grow to twice the step taken.
constexpr double kRadiusGrowth = 2.0;
// A region within this factor of the resolution is set to it: the points
// are spaced at the resolution, so a slightly larger region tests nothing new.
constexpr double kSnapToResolution = 1.5;
// A step shorter than this share of the resolution is not worth an
// evaluation: the points already lie closer than that.
constexpr double kShortStep = 0.5;
// A predicted reduction below this share of max(1, |f|) is rounding.
constexpr double kNegligiblePrediction = 1e-15;
// A geometry step's value agrees with the model when its error is within
// this share of the change the model predicted there.
constexpr double kModelAgreement = 0.1;

// Refining the resolution: by a tenth while far from the final one (more
// than kCoarseResolution times it), by the geometric mean of the two within
// that (two steps, each under 16-fold), and straight to it once within
// kNearFinalResolution times.
constexpr double kResolutionShrink = 0.1;
constexpr double kCoarseResolution = 250.0;
constexpr double kNearFinalResolution = 16.0;

// Non-finite values: the model is given the worst finite value plus this
// many times its size, steep enough to steer away, bounded so it stays usable.
constexpr double kNonFinitePenalty = 1e3;
// A stencil point with no finite value retreats halfway to its centre up to
// this many times before its value is taken as it is.
constexpr int kRetreats = 8;
constexpr double kRetreatFactor = 0.5;
// Fresh point sets in a row that still do not determine a quadratic before
// the search gives up on improving the resolution.
constexpr int kMaxSetRenewals = 2;
// A variable with no room on one side of a fresh set's centre has its
// second point this many radii out on the other: a distinct distance, so
// the two points give its curvature.
constexpr double kOneSidedReach = 2.0;
// A step to a value that is not finite counts as achieving this ratio:
// below kPoorRatio and any trusted_ratio, so the region shrinks and the
// model is not trusted.
constexpr double kNonFiniteRatio = -1.0;

// Before the search stops with its best point on a bound or within
// kNegligibleReach final resolutions of one, the model is checked along each
// variable at that reach from the best point (inward at a bound): a value
// off the model's prediction by more than kModelAgreement of the predicted
// change, plus kEndCheckNoise * max(1, |f|) for rounding, shows a model left
// stale by points far behind, and the search goes on with the new values.
// At most kMaxEndChecks such checks are made. Only next to a bound can a
// stale model change the answer: there its gradient alone decides that a
// variable stays held, and a stale slope holds it (and the free variables
// with it) short of the minimum. In the interior the last trust-region
// steps have already tested the model at the final resolution, and the
// check costs a value per variable for a change below any host's reading
// (on the simulated fits of bench/, never above 1e-7).
constexpr double kEndCheckNoise = 1e-11;
constexpr int kMaxEndChecks = 3;

// Rescaling (see Search::rescale): a variable's coordinate is rescaled
// once its size at the best point differs from its scale by this factor;
// its size counts as at least kLeastSizeShare and at most kMostSizeShare of
// its range, so a variable next to zero keeps a workable scale and one with
// a narrow range keeps room for a few first steps.
constexpr double kRescaleFactor = 4.0;
constexpr double kLeastSizeShare = 1e-3;
constexpr double kMostSizeShare = 2.5;

class Search {
 public:
  Search(int m, const double* lower, const double* upper, SearchEvaluator* evaluator,
         const MinimiseOptions& options)
      : m_(m), q_(quadratic_terms(m)), evaluator_(evaluator), options_(options) {
    for (int i = 0; i < m; ++i) {
      lower_[i] = given_lower_[i] = lower[i];
      upper_[i] = given_upper_[i] = upper[i];
      scale_[i] = 1.0;
    }
    rho_ = options.initial_radius;
    delta_ = rho_;
  }

  SearchResult run(const double* u0, double f0);

 private:
  enum class Next { kTrustStep, kGeometryStep };

  // Evaluates at u (clamped into the bounds first); false once the budget is spent.
  bool evaluate(double* u, double* f) {
    double given[kV];
    for (int i = 0; i < m_; ++i) {
      u[i] = clamped(lower_[i], upper_[i], u[i]);
      given[i] = u[i] * scale_[i];
    }
    if (!evaluator_->can_evaluate()) return false;
    ++*phase_;
    *f = evaluator_->evaluate(given);
    return true;
  }

  // The value the model is given: a finite value as it is (the worst of
  // them remembered), a non-finite one replaced by a value well above the
  // worst finite value seen, so that the model steers away from it.
  double modelled_value(double f) {
    if (finite(f)) {
      worst_finite_ = larger(worst_finite_, f);
      return f;
    }
    return worst_finite_ + kNonFinitePenalty * (1.0 + std::fabs(worst_finite_));
  }

  // Evaluates base + step e_i, retreating towards base while the value is
  // not finite.
  bool evaluate_along(const double* base, int i, double step, double* u, double* f);
  bool build_set_around(int centre, double radius);
  double distance(int a, int b) const {
    double d = 0.0;
    for (int i = 0; i < m_; ++i) d = larger(d, std::fabs(y_[a][i] - y_[b][i]));
    return d;
  }
  bool factor_model();
  bool rebuild_system(int origin, bool stencil);
  void refine_model();
  bool needs_rebuild() const {
    if (!system_ready_ || system_.updates_since_rebuild() >= kUpdatesPerRebuild) return true;
    double drift = 0.0;
    for (int i = 0; i < m_; ++i) drift = larger(drift, std::fabs(y_[k_][i] - base_[i]));
    return drift > kRebuildDrift * base_radius_;
  }
  void trust_box(double radius, double* lo, double* hi) const {
    for (int i = 0; i < m_; ++i) {
      lo[i] = larger(-radius, lower_[i] - y_[k_][i]);
      hi[i] = smaller(radius, upper_[i] - y_[k_][i]);
    }
  }
  int choose_replacement(const double* d, bool improves, double* lagrange) const;
  void store(int j, const double* u, double f) {
    for (int i = 0; i < m_; ++i) y_[j][i] = u[i];
    fy_[j] = f;
    if (finite(f) && f < fy_[k_]) k_ = j;
  }
  // Replaces point j and brings the interpolation system and the model
  // around the base point up to date: the new model is the old one plus its
  // error at the new point times the new Lagrange function of j. lagrange,
  // when given, holds the Lagrange values at the new point.
  void place(int j, const double* u, double f, double* lagrange = nullptr) {
    if (system_ready_) {
      double d[kV];
      for (int i = 0; i < m_; ++i) d[i] = u[i] - base_[i];
      const double error = (f - f_ref_) - base_model_.value(d);
      system_ready_ = lagrange != nullptr ? system_.replace_with(j, lagrange) : system_.replace(j, d);
      if (system_ready_) {
        QuadraticModel lagrange_j;
        system_.lagrange_function(j, &lagrange_j);
        base_model_.add(lagrange_j, error);
      }
    }
    store(j, u, f);
  }
  int farthest_point() const {
    int far = k_;
    double worst = -1.0;
    for (int j = 0; j < q_; ++j) {
      const double dist = distance(j, k_);
      if (dist > worst) {
        worst = dist;
        far = j;
      }
    }
    return far;
  }
  bool geometry_step(int j, bool* agreed);
  bool within_reach_of_a_bound(double reach) const {
    for (int i = 0; i < m_; ++i) {
      if (y_[k_][i] - reach < lower_[i] || y_[k_][i] + reach > upper_[i]) return true;
    }
    return false;
  }
  bool check_model_at_end(bool* confirmed);
  void rescale();
  struct TrustStepResult {
    bool short_step = false;  // too short to evaluate
    bool poor = true;         // not evaluated, or under kPoorRatio of the prediction
  };
  bool renew_set(SearchOutcome* outcome);
  void update_radius(double ratio, double step);
  bool trust_step(TrustStepResult* out);
  void refine_resolution();
  SearchResult finish(SearchOutcome outcome);

  const int m_;
  const int q_;
  SearchEvaluator* evaluator_;
  MinimiseOptions options_;
  double lower_[kV];
  double upper_[kV];
  // The search's coordinates are the given ones divided by scale_, which
  // follows each variable's size at the best point (see rescale()).
  double scale_[kV];
  double given_lower_[kV];
  double given_upper_[kV];
  double y_[kMaxPoints][kV];
  double fy_[kMaxPoints];
  double worst_finite_ = -std::numeric_limits<double>::max();
  int k_ = 0;  // the best point
  double rho_;
  double delta_;
  InterpolationSystem system_;
  bool system_ready_ = false;
  double base_[kV];        // the origin of the interpolation system
  double base_radius_ = 0; // how far its points lay from it when it was built
  QuadraticModel model_;       // around the best point, values less its value
  QuadraticModel base_model_;  // around the base point, values less f_ref_
  double f_ref_ = 0.0;
  int refine_tick_ = 0;
  Next next_ = Next::kTrustStep;
  int geometry_target_ = -1;
  int renewals_in_a_row_ = 0;
  int end_checks_ = 0;
  // Whether the latest value the search obtained agreed with the model's
  // prediction; used up by one refinement of the resolution.
  bool model_confirmed_ = false;
  double displacement_[kMaxPoints * kV];
  // The evaluations by phase, and the count the next evaluation goes to.
  EvaluationsByPhase phases_;
  int* phase_ = &phases_.first_model;
  bool rescaled_ = false;  // a variable rescaled since the points last gave a model
};

bool Search::evaluate_along(const double* base, int i, double step, double* u, double* f) {
  for (int attempt = 0; attempt < kRetreats; ++attempt) {
    for (int j = 0; j < m_; ++j) u[j] = base[j];
    u[i] += step;
    if (!evaluate(u, f)) return false;
    if (finite(*f)) break;
    step *= kRetreatFactor;
  }
  *f = modelled_value(*f);
  return true;
}

// Points centre, centre +- r e_i (one side twice when the other has no
// room) and centre + s_i r e_i + s_j r e_j: the model from them is the
// finite-difference gradient and Hessian.
bool Search::build_set_around(int centre, double radius) {
  double base[kV];
  for (int i = 0; i < m_; ++i) base[i] = y_[centre][i];
  const double fbase = fy_[centre];
  for (int i = 0; i < m_; ++i) y_[0][i] = base[i];
  fy_[0] = fbase;
  k_ = 0;
  system_ready_ = false;
  modelled_value(fbase);
  double side[kV];
  int t = 1;
  for (int i = 0; i < m_; ++i) {
    const double first = base[i] + radius <= upper_[i] ? radius : -radius;
    const bool other_side_fits = first > 0 ? base[i] - radius >= lower_[i] : false;
    const double second = other_side_fits ? -radius : kOneSidedReach * first;
    double u[kV];
    double f1;
    double f2;
    if (!evaluate_along(base, i, first, u, &f1)) return false;
    store(t++, u, f1);
    if (!evaluate_along(base, i, second, u, &f2)) return false;
    store(t++, u, f2);
    side[i] = other_side_fits ? (f2 < f1 ? -1.0 : 1.0) : (first > 0 ? 1.0 : -1.0);
  }
  for (int i = 0; i < m_; ++i) {
    for (int j = i + 1; j < m_; ++j) {
      double u[kV];
      for (int c = 0; c < m_; ++c) u[c] = base[c];
      u[i] += side[i] * radius;
      u[j] += side[j] * radius;
      double f;
      if (!evaluate(u, &f)) return false;
      store(t++, u, modelled_value(f));
    }
  }
  rebuild_system(0, true);  // if it fails, the next model rebuilds in full
  return true;
}

// A fresh interpolation system around point `origin` and the model from it;
// `stencil` when the points are the set build_set_around lays out.
bool Search::rebuild_system(int origin, bool stencil) {
  double radius = 0.0;
  for (int i = 0; i < m_; ++i) base_[i] = y_[origin][i];
  for (int j = 0; j < q_; ++j) {
    for (int i = 0; i < m_; ++i) {
      const double d = y_[j][i] - base_[i];
      displacement_[j * kV + i] = d;
      radius = larger(radius, std::fabs(d));
    }
  }
  base_radius_ = radius;
  system_ready_ = stencil ? system_.rebuild_from_stencil(m_, displacement_)
                          : system_.rebuild(m_, displacement_);
  if (!system_ready_) return false;
  f_ref_ = fy_[k_];
  double values[kMaxPoints];
  for (int j = 0; j < q_; ++j) values[j] = fy_[j] - f_ref_;
  system_.fit(values, &base_model_);
  return true;
}

bool Search::factor_model() {
  if (needs_rebuild() && !rebuild_system(k_, false)) return false;
  if (delta_ < kRefineBelow * base_radius_ && ++refine_tick_ % kRefineEvery == 0) refine_model();
  model_.assign(base_model_);
  double offset[kV];
  for (int i = 0; i < m_; ++i) offset[i] = y_[k_][i] - base_[i];
  model_.shift_origin(offset);
  model_.c -= fy_[k_] - f_ref_;
  return true;
}

// One step of iterative refinement: once the trust region is much smaller
// than the spread of the points, the explicit inverse and the updates of
// the model lose the small differences between nearby points that decide
// the last steps.
void Search::refine_model() {
  double residual[kMaxPoints];
  for (int j = 0; j < q_; ++j) {
    double d[kV];
    for (int i = 0; i < m_; ++i) d[i] = y_[j][i] - base_[i];
    residual[j] = (fy_[j] - f_ref_) - base_model_.value(d);
  }
  QuadraticModel correction;
  system_.fit(residual, &correction);
  base_model_.add(correction);
}

// The point whose Lagrange function is largest at the new point, weighted
// towards points far from the best: replacing it keeps the set well poised.
// lagrange[] receives the Lagrange values at the new point.
int Search::choose_replacement(const double* d, bool improves, double* lagrange) const {
  double from_base[kV];
  for (int i = 0; i < m_; ++i) from_base[i] = y_[k_][i] + d[i] - base_[i];
  system_.lagrange_values(from_base, lagrange);
  int chosen = -1;
  double best_score = 0.0;
  for (int j = 0; j < q_; ++j) {
    if (j == k_ && !improves) continue;
    double dist = 0.0;
    for (int i = 0; i < m_; ++i) {
      const double from_best = improves ? y_[j][i] - (y_[k_][i] + d[i]) : y_[j][i] - y_[k_][i];
      dist = larger(dist, std::fabs(from_best));
    }
    const double ratio = dist / delta_;
    // The cube of the distance in radii: far points go first, yet a point
    // close by whose removal keeps the set well poised can still win.
    const double weight = ratio > 1.0 ? ratio * ratio * ratio : 1.0;
    const double score = std::fabs(lagrange[j]) * weight;
    if (score > best_score) {
      best_score = score;
      chosen = j;
    }
  }
  return chosen;
}

// Replaces point j by the point within the trust region where its Lagrange
// function is largest in size. *agreed tells whether the value there came
// within a tenth of the model's predicted change.
bool Search::geometry_step(int j, bool* agreed) {
  QuadraticModel lagrange;
  system_.lagrange_function(j, &lagrange);
  double offset[kV];
  for (int i = 0; i < m_; ++i) offset[i] = y_[k_][i] - base_[i];
  lagrange.shift_origin(offset);
  double lo[kV];
  double hi[kV];
  trust_box(delta_, lo, hi);
  double up[kV];
  double down[kV];
  minimise_on_box(lagrange, lo, hi, down);
  lagrange.negate();
  minimise_on_box(lagrange, lo, hi, up);
  const double* d = std::fabs(lagrange.value(up)) >= std::fabs(lagrange.value(down)) ? up : down;
  double u[kV];
  for (int i = 0; i < m_; ++i) u[i] = y_[k_][i] + d[i];
  double f;
  phase_ = &phases_.geometry_steps;
  if (!evaluate(u, &f)) return false;
  const double predicted_change = model_.value(d) - model_.c;
  const double fk = fy_[k_];
  *agreed = finite(f) &&
            std::fabs(f - (fk + model_.value(d))) <= kModelAgreement * std::fabs(predicted_change);
  place(j, u, modelled_value(f));
  return true;
}

// The check made before stopping next to a bound (see kMaxEndChecks).
// False once the budget is spent.
bool Search::check_model_at_end(bool* confirmed) {
  *confirmed = true;
  const double reach = kNegligibleReach * options_.final_radius;
  if (!within_reach_of_a_bound(reach) || ++end_checks_ > kMaxEndChecks) return true;
  double base[kV];
  for (int i = 0; i < m_; ++i) base[i] = y_[k_][i];
  const double fk = fy_[k_];
  phase_ = &phases_.end_checks;
  double checked[kV][kV];
  double values[kV];
  int count = 0;
  for (int i = 0; i < m_ && *confirmed; ++i) {
    double d[kV] = {0.0};
    d[i] = base[i] + reach <= upper_[i] ? reach : -reach;
    if (base[i] + d[i] < lower_[i]) continue;  // no room either way
    double* u = checked[count];
    for (int c = 0; c < m_; ++c) u[c] = base[c] + d[c];
    double f;
    if (!evaluate(u, &f)) return false;
    values[count++] = f;
    const double predicted = model_.value(d) - model_.c;
    const double tolerance = kModelAgreement * std::fabs(predicted) +
                             kEndCheckNoise * larger(1.0, std::fabs(fk));
    *confirmed = finite(f) && f >= fk && std::fabs((f - fk) - predicted) <= tolerance;
  }
  // A confirmed model stays as it is; a stale one takes the new values in
  // place of the points farthest behind.
  if (!*confirmed) {
    for (int j = 0; j < count; ++j) place(farthest_point(), checked[j], modelled_value(values[j]));
  }
  return true;
}

SearchResult Search::finish(SearchOutcome outcome) {
  SearchResult result;
  result.outcome = outcome;
  result.phases = phases_;
  for (int i = 0; i < m_; ++i) {
    result.best[i] = y_[k_][i] * scale_[i];
    result.gradient[i] = 0.0;
  }
  if (factor_model()) {
    double projected = 0.0;
    for (int i = 0; i < m_; ++i) {
      const double g = model_.g[i];
      result.gradient[i] = g / scale_[i];
      const bool held = (y_[k_][i] <= lower_[i] && g > 0.0) || (y_[k_][i] >= upper_[i] && g < 0.0);
      if (!held) projected = larger(projected, std::fabs(g));
    }
    // Negligible: small in itself, or worth no more than a rounding-level
    // change of the value over steps of the final resolution.
    const double scale = larger(1.0, std::fabs(fy_[k_]));
    double lo[kV];
    double hi[kV];
    double d[kV];
    trust_box(kNegligibleReach * options_.final_radius, lo, hi);
    const double gain = minimise_on_box(model_, lo, hi, d);
    const bool negligible = projected <= options_.gradient_tolerance * scale ||
                            gain <= kNegligibleGain * scale;
    if (outcome == SearchOutcome::kConverged && !negligible) {
      result.outcome = SearchOutcome::kRoundingLimited;
    }
  } else if (outcome == SearchOutcome::kConverged) {
    result.outcome = SearchOutcome::kRoundingLimited;
  }
  return result;
}

// A fresh set at the current resolution around the best point, when the
// points no longer determine a quadratic. False when the search must end,
// *outcome saying why.
bool Search::renew_set(SearchOutcome* outcome) {
  if (++renewals_in_a_row_ > kMaxSetRenewals) {
    *outcome = SearchOutcome::kRoundingLimited;
    return false;
  }
  phase_ = rescaled_ ? &phases_.rescaling : &phases_.renewed_sets;
  if (!build_set_around(k_, rho_)) {
    *outcome = SearchOutcome::kBudgetSpent;
    return false;
  }
  delta_ = rho_;
  next_ = Next::kTrustStep;
  return true;
}

// The region after a step of length `step` that achieved `ratio` of its
// predicted reduction.
void Search::update_radius(double ratio, double step) {
  if (ratio < kPoorRatio) {
    delta_ = kRadiusShrink * step;
  } else if (ratio < kGoodRatio) {
    delta_ = larger(kRadiusShrink * delta_, step);
  } else {
    delta_ = larger(kRadiusShrink * delta_, kRadiusGrowth * step);
  }
  if (delta_ <= kSnapToResolution * rho_) delta_ = rho_;
}

// The step to the model's minimum within the trust region, evaluated unless
// it is too short to test the model; the new point joins the set. False
// once the budget is spent.
bool Search::trust_step(TrustStepResult* out) {
  double lo[kV];
  double hi[kV];
  double d[kV];
  trust_box(delta_, lo, hi);
  const double fk = fy_[k_];
  const double predicted = minimise_on_box(model_, lo, hi, d);
  double step = 0.0;
  for (int i = 0; i < m_; ++i) step = larger(step, std::fabs(d[i]));
  out->short_step = step < kShortStep * rho_ ||
                    !(predicted > kNegligiblePrediction * larger(1.0, std::fabs(fk)));
  out->poor = true;
  if (out->short_step) {
    delta_ = larger(kRadiusShrink * delta_, rho_);
    return true;
  }
  double u[kV];
  for (int i = 0; i < m_; ++i) u[i] = y_[k_][i] + d[i];
  double f;
  phase_ = &phases_.trust_steps;
  if (!evaluate(u, &f)) return false;
  for (int i = 0; i < m_; ++i) d[i] = u[i] - y_[k_][i];  // the step actually taken
  const double ratio = finite(f) ? (fk - f) / predicted : kNonFiniteRatio;
  update_radius(ratio, step);
  if (finite(f)) {
    modelled_value(f);
    double lagrange[kMaxPoints];
    const int t = choose_replacement(d, f < fk, lagrange);
    if (t >= 0) place(t, u, f, lagrange);
  }
  out->poor = ratio < kPoorRatio;
  model_confirmed_ = ratio >= options_.trusted_ratio;
  return true;
}

// One finer resolution, and the region to go with it.
// Each variable's coordinate follows its size at the best point: a
// variable that started on a bound far from where the minimum lies (TDOG on
// an upper bound twenty times its fitted value, a share on a bound next to
// zero) would otherwise vary, near the minimum, on a scale far finer than
// the others, and the search would crawl at that scale in every variable.
// A variable is rescaled when its size at the best point (at least
// kLeastSizeShare of its range) differs from its scale by more than
// kRescaleFactor either way; the points and bounds follow, and the model is
// refitted to the same values. A variable without both bounds keeps its
// scale.
void Search::rescale() {
  bool changed = false;
  for (int i = 0; i < m_; ++i) {
    // Only a variable with both bounds: its range says how small it may get.
    const double width = given_upper_[i] - given_lower_[i];
    if (!(width < std::numeric_limits<double>::max())) continue;
    const double size =
        smaller(larger(std::fabs(y_[k_][i] * scale_[i]), kLeastSizeShare * width),
                kMostSizeShare * width);
    if (!(size > 0.0)) continue;
    const double ratio = size / scale_[i];
    if (ratio < kRescaleFactor && ratio > 1.0 / kRescaleFactor) continue;
    changed = true;
    for (int j = 0; j < q_; ++j) y_[j][i] = y_[j][i] * scale_[i] / size;
    scale_[i] = size;
    lower_[i] = given_lower_[i] / size;
    upper_[i] = given_upper_[i] / size;
  }
  if (changed) {
    system_ready_ = false;  // the next model is fitted afresh
    rescaled_ = true;
  }
}

void Search::refine_resolution() {
  const double old_rho = rho_;
  const double ratio_to_end = rho_ / options_.final_radius;
  if (ratio_to_end > kCoarseResolution) {
    rho_ *= kResolutionShrink;
  } else if (ratio_to_end > kNearFinalResolution) {
    rho_ = std::sqrt(rho_ * options_.final_radius);
  } else {
    rho_ = options_.final_radius;
  }
  delta_ = larger(kRadiusShrink * old_rho, rho_);
  model_confirmed_ = false;
}

// Each iteration: bring the model up to date (or renew the set), then take
// either the pending geometry step or a trust-region step. When the model
// did not deliver, improve it where it is badly determined, else shrink the
// region, else refine the resolution, else stop. After a short step from a
// model that predicted its last step well, the resolution is refined at once.
SearchResult Search::run(const double* u0, double f0) {
  for (int i = 0; i < m_; ++i) y_[0][i] = u0[i];
  fy_[0] = f0;
  if (!build_set_around(0, rho_)) return finish(SearchOutcome::kBudgetSpent);

  for (;;) {
    rescale();
    if (!factor_model()) {
      SearchOutcome outcome;
      if (!renew_set(&outcome)) return finish(outcome);
      continue;
    }
    renewals_in_a_row_ = 0;
    rescaled_ = false;

    if (next_ == Next::kGeometryStep) {
      bool agreed = false;
      if (!geometry_step(geometry_target_, &agreed)) return finish(SearchOutcome::kBudgetSpent);
      model_confirmed_ = agreed;
      next_ = Next::kTrustStep;
      continue;
    }

    TrustStepResult step;
    if (!trust_step(&step)) return finish(SearchOutcome::kBudgetSpent);
    if (!step.poor) continue;

    const int far = farthest_point();
    const bool trusted = step.short_step && model_confirmed_;
    if (!trusted && distance(far, k_) > kFarPoint * delta_) {
      next_ = Next::kGeometryStep;
      geometry_target_ = far;
      continue;
    }
    if (!step.short_step && delta_ > rho_) continue;
    if (rho_ <= options_.final_radius) {
      bool confirmed = false;
      if (!check_model_at_end(&confirmed)) return finish(SearchOutcome::kBudgetSpent);
      if (confirmed) return finish(SearchOutcome::kConverged);
      continue;
    }
    refine_resolution();
  }
}

}  // namespace

SearchResult trust_region_search(int m, const double* lower, const double* upper, const double* u0,
                                 double f0, SearchEvaluator* evaluator, const MinimiseOptions& options) {
  Search search(m, lower, upper, evaluator, options);
  return search.run(u0, f0);
}

}  // namespace dogpop
