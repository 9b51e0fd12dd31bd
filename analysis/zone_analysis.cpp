#include "analysis/zone_analysis.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/coherent_ends.h"
#include "analysis/goodness_of_fit.h"
#include "analysis/derived_intervals.h"
#include "analysis/quantities.h"
#include "analysis/spread_starts.h"
#include "analysis/standard_errors.h"
#include "analysis/status_text.h"
#include "analysis/street_bound.h"
#include "analysis/zone_fit.h"
#include "dogpop_text/number_text.h"

namespace dogpop_analysis {
namespace {

// A profile found a higher maximum than the fit by more than this: refit.
constexpr double kBetterMaximum = 1e-6;

// A point inside lies beyond an interval's end when it passes it by more
// than this share of the interval's size: the end search resolves far finer.
constexpr double kEndRounding = 1e-6;

// The first outward step of an interval search is the half-width a normal
// approximation gives (this many standard errors) ...
constexpr double kNormalHalfWidth = 1.96;
// ... or, without a standard error, this share of the estimate (at least 1).
constexpr double kGuessedShareOfEstimate = 0.1;
// Street dogs per compound dog have no standard error of their own: guess
// this relative one, and at least this absolute half-width, for a ratio of 0.
constexpr double kGuessedRatioShare = 0.2;
constexpr double kLeastRatioStep = 1e-3;
// SDOG without a standard error: its guess gets this many dogs on top, so a
// street-dog estimate of 0 still starts the search with a step.
constexpr double kLeastGuessedDogs = 1.0;

// UOV or PSEEN this far up its range (as a share of it) lies at the top of
// the UOV * PSEEN ridge, on the street count's spike or next to it: on the
// benchmark zones every end whose check moved it from a start off the spike
// had PSEEN above this at the estimate or at the end.
constexpr double kRidgeTopShare = 0.9;

// A drawn profile curve: evenly spaced points across the interval and this
// share of its width beyond each end, besides those the interval search
// evaluated; 25 points make the parabola-like curve look smooth.
constexpr double kCurveMargin = 0.25;
constexpr int kCurveGridPoints = 25;

struct Attempt {
  ZoneResult result;
  bool better_found = false;
  ParameterValues better{};
};

class ZoneAnalysis {
 public:
  ZoneAnalysis(const ZoneData& z, const ZoneSetup& setup, const AnalysisOptions& options)
      : z_(z), setup_(setup), options_(options) {}

  ZoneResult run() { return with_interval_kind(fitted()); }

 private:
  ZoneResult fitted() {
    Attempt a = attempt(setup_.starts(), options_.trace, true);
    if (a.better_found) {
      // A profile went higher than the fit: the fit had stopped short of the
      // maximum. Start again from the best point seen.
      const int spent = a.result.evaluations + a.result.interval_evaluations;
      Attempt again = attempt(a.better, false, false);
      again.result.interval_evaluations += spent;
      again.result.curve_evaluations += a.result.curve_evaluations;
      again.result.starts = a.result.starts + 1;
      again.result.other_start_was_better = true;
      if (several_maxima_) again.result.warnings.insert(again.result.warnings.begin(), *several_maxima_);
      if (again.better_found) again.result.warnings.push_back({WarningKind::kHigherMaximumTwice});
      return again.result;
    }
    return a.result;
  }

  // The profile intervals replaced by calibrated ones when asked for; and
  // where the profile is known to fall short, a word saying so.
  static constexpr const char* kStoppedText =
      "stopped before its calibrated intervals were found: run it again to the end";

  ZoneResult with_interval_kind(ZoneResult r) {
    r.interval_kind = options_.intervals ? IntervalKind::kProfile : IntervalKind::kNone;
    const bool any = std::any_of(r.parameter.begin(), r.parameter.end(),
                                 [](const ParameterResult& p) { return p.interval.has_value(); });
    if (!any) return r;
    if (options_.interval_kind == IntervalKind::kCalibrated) {
      ParameterValues estimate{};
      for (int p = 0; p < kParameterCount; ++p) estimate[p] = r.parameter[p].value;
      calibrate_intervals(z_, setup_, estimate, r.loglik, options_.calibration, &r);
      r.interval_kind = IntervalKind::kCalibrated;
      if (options_.calibration.stop && *options_.calibration.stop != 0) {
        // Its intervals were given up, not found: the zone is not analysed
        // to the end, and no verdict rests on them.
        r.converged = false;
        r.status = kStoppedText;
      }
      // The open ends are the calibrated intervals' now.
      r.warnings.erase(std::remove_if(r.warnings.begin(), r.warnings.end(),
                                      [](const Warning& w) { return w.kind == WarningKind::kOpenEnd; }),
                       r.warnings.end());
      for (int p : setup_.estimated()) note_open_end(p, r.parameter[p], &r);
    } else if (pseen_on_upper_bound(r) && r.parameter[kSdog].interval) {
      // The chi-square cut-off of the profile is too small for SDOG and
      // total dogs here: such zones draw large statistics at the truth.
      Warning w{WarningKind::kProfileMayBeShort, kPseen};
      w.end = Side::kUpper;
      w.value = r.parameter[kPseen].upper_bound;
      r.warnings.push_back(w);
    }
    make_total_coherent(setup_, z_.marked(), &r);
    return r;
  }

  // PSEEN on its upper bound, or in the survey-detection model some
  // survey's own chance on it.
  static bool pseen_on_upper_bound(const ZoneResult& r) {
    const ParameterResult& p = r.parameter[kPseen];
    if (p.role == Role::kEstimated) return p.bound == Bound::kUpper;
    return p.role == Role::kPerSurvey &&
           std::any_of(r.street.begin(), r.street.end(),
                       [](const StreetSurveyFit& s) { return s.pseen_bound == Bound::kUpper; });
  }

  // PSEEN in the survey-detection model: the mean of the surveys' own
  // chances, each named in the note, and a warning for each on a bound.
  void report_survey_chances(ZoneResult* r) const {
    ParameterResult& out = r->parameter[kPseen];
    const ParameterSetup& pp = setup_.parameter[kPseen];
    double sum = 0;
    out.note = "each street survey's own:";
    for (size_t s = 0; s < r->street.size(); ++s) {
      const StreetSurveyFit& f = r->street[s];
      sum += f.pseen;
      out.note += (s == 0 ? " " : ", ") + dogpop_text::fixed(f.pseen, 1) + "%";
      if (f.pseen_bound == Bound::kNone) continue;
      const bool lower = f.pseen_bound == Bound::kLower;
      Warning w{WarningKind::kOnBound, kPseen};
      w.end = lower ? Side::kLower : Side::kUpper;
      w.value = lower ? pp.lower : pp.upper;
      w.count = static_cast<int>(s) + 1;
      r->warnings.push_back(w);
    }
    if (!r->street.empty()) out.value = sum / static_cast<double>(r->street.size());
  }

  Attempt attempt(const ParameterValues& start, bool trace, bool spread) {
    Attempt a;
    best_seen_ = -INFINITY;
    ZoneResult& r = a.result;
    const std::vector<int> est = setup_.estimated();
    // In the survey-detection model each survey's chance is estimated too.
    const bool per_survey = setup_.parameter[kPseen].role == Role::kPerSurvey;
    r.estimated = static_cast<int>(est.size()) + (per_survey ? z_.surveys : 0);
    r.model = per_survey ? FittedModel::kSurveyDetection : FittedModel::kBase;
    FitOutcome fit;
    if (spread) {
      const SpreadFit sf = fit_from_spread_starts(z_, setup_, start, est, trace);
      fit = sf.best;
      r.starts = sf.starts;
      r.other_start_was_better = sf.changed;
      if (sf.lower_maxima > 0) {
        Warning w{WarningKind::kSeveralMaxima};
        w.value = sf.lower_maximum_gap;
        w.count = sf.lower_maxima;
        w.starts = sf.starts;
        several_maxima_ = w;
        r.warnings.push_back(w);
      }
    } else {
      fit = fit_parameters(z_, setup_, start, est, trace);
    }
    r.fitted = !est.empty();
    r.ifail = fit.ifail;
    r.converged = !r.fitted || status_converged(fit.ifail);
    r.status = r.fitted ? status_text(fit.ifail)
                        : "nothing estimated: every parameter is fixed or not identified";
    r.loglik = fit.loglik;
    r.aic = 2.0 * r.estimated - 2.0 * fit.loglik;
    r.evaluations = fit.evaluations;
    best_seen_ = fit.loglik;
    max_loglik_ = fit.loglik;
    inside_points_.clear();

    std::vector<int> interior;
    for (int p = 0; p < kParameterCount; ++p) {
      const ParameterSetup& pp = setup_.parameter[p];
      ParameterResult& out = r.parameter[p];
      out.role = pp.role;
      out.value = fit.values[p];
      out.lower_bound = pp.lower;
      out.upper_bound = pp.upper;
      if (pp.role == Role::kNotIdentified) {
        // Each front end says in its own terms how to fix a parameter.
        out.note = pp.why_not_identified;
        continue;
      }
      if (pp.role != Role::kEstimated) continue;
      if (on_lower_bound(fit, p, pp)) out.bound = Bound::kLower;
      if (on_upper_bound(fit, p, pp)) out.bound = Bound::kUpper;
      if (out.bound == Bound::kNone) {
        interior.push_back(p);
      } else {
        const bool lower = out.bound == Bound::kLower;
        out.note = std::string("on its ") + (lower ? "lower" : "upper") + " bound";
        Warning w{WarningKind::kOnBound, p};
        w.end = lower ? Side::kLower : Side::kUpper;
        w.value = lower ? pp.lower : pp.upper;
        r.warnings.push_back(w);
      }
    }
    if (r.fitted) {
      const StandardErrors se = standard_errors(z_, setup_, fit.values, interior);
      for (int p : interior) r.parameter[p].se = se.se[p];
      r.covariance = se.covariance;
      if (se.singular) r.warnings.push_back({WarningKind::kSingularInformation});
    }
    fill_derived_values(&r);
    r.street = street_fits(z_, fit.values);
    if (per_survey) report_survey_chances(&r);
    // The check tests equal chances between surveys, which the
    // survey-detection model does not assume.
    if (r.fitted && !per_survey) r.goodness_of_fit = street_spread_test(r.street);
    if (r.goodness_of_fit && r.goodness_of_fit->p_value < kGoodnessOfFitAlarm) {
      // The counts' spread between street surveys exceeds the model's.
      Warning w{WarningKind::kStreetCountsSpread};
      w.value = r.goodness_of_fit->p_value;
      w.statistic = r.goodness_of_fit->statistic;
      w.count = r.goodness_of_fit->df;
      r.warnings.push_back(w);
    }
    if (options_.intervals && r.fitted && r.converged) {
      for (int p : est) r.parameter[p].interval = parameter_interval(fit, p, est, &r);
      derived_intervals(fit, &r);
      // A derived profile can find points inside beyond a parameter's end
      // (its fits start from elsewhere): that end was too early. Search that
      // parameter again from there, and the derived quantities after it.
      bool again = false;
      for (int p : est) {
        if (lies_beyond(p, *r.parameter[p].interval)) {
          r.parameter[p].interval = parameter_interval(fit, p, est, &r, true);
          again = true;
        }
      }
      if (again) derived_intervals(fit, &r);
      for (int p : est) note_open_end(p, r.parameter[p], &r);
      for (int p : est) note_unfound_end(p, kNoQuantity, r.parameter[p].interval, &r);
      for (int d = 0; d < kDerivedCount; ++d) note_unfound_end(kNoQuantity, d, r.derived[d].interval, &r);
    }
    if (best_seen_ > fit.loglik + kBetterMaximum) {
      a.better_found = true;
      a.better = best_point_;
    }
    return a;
  }

  void note_open_end(int p, const ParameterResult& pr, ZoneResult* r) {
    if (!pr.interval || pr.bound != Bound::kNone) return;
    for (const bool upper : {false, true}) {
      if ((upper ? pr.interval->upper_end : pr.interval->lower_end) != EndState::kAtBound) continue;
      Warning w{WarningKind::kOpenEnd, p};
      w.end = upper ? Side::kUpper : Side::kLower;
      w.value = upper ? pr.upper_bound : pr.lower_bound;
      r->warnings.push_back(w);
    }
  }

  // A profile point inside the interval region: the next fit of the same
  // profile starts warm from the last such point. One outside may lie on a
  // lower maximum, and fits started there stay on it.
  bool inside(const FitOutcome& o) const { return max_loglik_ - o.loglik < options_.profile_drop + kProfileTolerance; }

  // Of the points found inside so far, the one whose quantity lies farthest
  // from `value` on the side `direction`, within lo..hi: its quantity (NaN
  // when there is none), and *warm set to it.
  template <class Quantity>
  double farthest_inside(Quantity quantity_of, double value, double lo, double hi, double direction,
                         ParameterValues* warm) const {
    double farthest = NAN;
    for (const InsidePoint& p : inside_points_) {
      const double v = quantity_of(p.values);
      if (!std::isfinite(v) || v < lo || v > hi || !(direction * (v - value) > 0)) continue;
      if (std::isnan(farthest) || direction * (v - farthest) > 0) {
        farthest = v;
        *warm = p.values;
      }
    }
    return farthest;
  }

  // Some point found clearly inside (not just within the tolerance of an
  // end) has parameter p beyond an end of its interval, by more than rounding.
  bool lies_beyond(int p, const Interval& in) const {
    const double slack = kEndRounding * (std::fabs(in.lower) + std::fabs(in.upper) + 1.0);
    for (const InsidePoint& i : inside_points_) {
      if (i.drop >= options_.profile_drop - kProfileTolerance) continue;
      if (i.values[p] > in.upper + slack || i.values[p] < in.lower - slack) return true;
    }
    return false;
  }

  // The starts along the UOV * PSEEN ridge that check an end whose held fit
  // reached the point `end`. A held fit can stop below the street count's
  // spike as PSEEN nears 100 % (intervals.md), so the start at that end of the
  // ridge checks every end. The others find a maximum off the spike, which
  // only a fit that lies on it or near it can have missed: they are added
  // where UOV or PSEEN lies in the top of its range at the estimate or at the
  // end, or where the fit from spread starts found more than one maximum.
  std::vector<ParameterValues> ridge_starts(const ParameterValues& estimate, const ParameterValues& end) const {
    std::vector<ParameterValues> starts = spread_starts(z_, setup_, end);
    if (starts.size() <= 1 || several_maxima_) return starts;
    for (const ParameterValues* v : {&estimate, &end}) {
      for (const int p : {kUov, kPseen}) {
        const ParameterSetup& pp = setup_.parameter[p];
        if ((*v)[p] >= pp.lower + kRidgeTopShare * (pp.upper - pp.lower)) return starts;
      }
    }
    const auto spike = std::max_element(starts.begin(), starts.end(),
                                        [](const ParameterValues& a, const ParameterValues& b) {
                                          return a[kPseen] < b[kPseen];
                                        });
    return {*spike};
  }

  // The best profile value of fits from `starts`; *warm becomes its point
  // when that lies inside, so the search goes on from there.
  template <class Fit>
  double confirm_end(const std::vector<ParameterValues>& starts, ZoneResult* r, ParameterValues* warm,
                     Fit fit_from) {
    double best = -INFINITY;
    for (const ParameterValues& s : starts) {
      const FitOutcome o = fit_from(s);
      if (profile_fit_loglik(o, r) > best) {
        best = o.loglik;
        if (inside(o)) *warm = o.values;
      }
    }
    return best;
  }

  // An end the search could not settle, in words: the interval reported
  // there is the farthest value known to be inside, not an end.
  void note_unfound_end(int parameter, int derived, const std::optional<Interval>& in, ZoneResult* r) {
    if (!in) return;
    for (const bool upper : {false, true}) {
      if ((upper ? in->upper_end : in->lower_end) != EndState::kNotFound) continue;
      Warning w{WarningKind::kEndNotFound, parameter, derived};
      w.end = upper ? Side::kUpper : Side::kLower;
      w.value = upper ? in->upper : in->lower;
      w.drop = upper ? in->upper_drop : in->lower_drop;
      w.target = options_.profile_drop;
      r->warnings.push_back(w);
    }
  }

  double profile_fit_loglik(const FitOutcome& o, ZoneResult* r) {
    r->interval_evaluations += o.evaluations;
    if (o.loglik > best_seen_) {
      best_seen_ = o.loglik;
      best_point_ = o.values;
    }
    // Every point a profile finds inside the interval region (those taken
    // for an end included) bounds the derived quantities' intervals from
    // inside: a derived end comes out at least as far as the parameter ends
    // it follows from.
    if (inside(o)) inside_points_.push_back({o.values, max_loglik_ - o.loglik});
    return o.loglik;
  }

  // With `seeded`, each side starts from the farthest point found inside.
  Interval parameter_interval(const FitOutcome& fit, int p, const std::vector<int>& est,
                              ZoneResult* r, bool seeded = false) {
    std::vector<int> rest;
    for (int q : est) {
      if (q != p) rest.push_back(q);
    }
    ParameterValues warm = fit.values;
    Profile profile;
    profile.drop = options_.profile_drop;
    profile.restart = [&] { warm = fit.values; };
    profile.at = [&](double v) {
      ParameterValues start = warm;
      start[p] = v;
      // Every profile fit starts from the estimate or from a point a fit of
      // the same profile found: near the maximum it seeks.
      const FitOutcome o = fit_parameters(z_, setup_, start, rest, false, Start::kNear);
      if (inside(o)) warm = o.values;
      return profile_fit_loglik(o, r);
    };
    if (seeded) profile.known_inside = [&, p](double direction) {
      return farthest_inside([p](const ParameterValues& v) { return v[p]; }, fit.values[p],
                             setup_.parameter[p].lower, setup_.parameter[p].upper, direction, &warm);
    };
    const ParameterResult& pr = r->parameter[p];
    const double step =
        pr.se ? kNormalHalfWidth * *pr.se : kGuessedShareOfEstimate * std::max(std::fabs(pr.value), 1.0);
    const int curve = p == kTdog ? kCurveTdog : p == kSdog ? kCurveSdog : kCurveCount;
    return traced_interval(profile, curve, pr.value, fit.loglik, setup_.parameter[p].lower,
                           setup_.parameter[p].upper, step, r);
  }

  // The interval of one profile; for a quantity whose curve is wanted, every
  // point the search evaluates is kept, and more are added until the curve
  // is smooth across the interval and a little beyond.
  Interval traced_interval(Profile& profile, int curve, double estimate, double max_loglik,
                           double lo, double hi, double step, ZoneResult* r) {
    if (!options_.curves || curve == kCurveCount) {
      return profile_interval(profile, estimate, max_loglik, lo, hi, step);
    }
    std::vector<CurvePoint>& points = r->curves[curve];
    points.push_back({estimate, 0.0});
    const auto untraced = profile.at;
    profile.at = [&, untraced](double v) {
      const double loglik = untraced(v);
      points.push_back({v, max_loglik - loglik});
      return loglik;
    };
    const Interval in = profile_interval(profile, estimate, max_loglik, lo, hi, step);
    // The curve's further points are counted apart: the interval costs the
    // same whether or not a curve is drawn.
    const int searched = r->interval_evaluations;
    fill_curve(profile, in, estimate, lo, hi);
    r->curve_evaluations += r->interval_evaluations - searched;
    r->interval_evaluations = searched;
    std::sort(points.begin(), points.end(),
              [](const CurvePoint& a, const CurvePoint& b) { return a.value < b.value; });
    return in;
  }

  // Profiles a grid that reaches a quarter of the interval's width past each
  // end, walking outward from the estimate so each fit starts warm.
  void fill_curve(Profile& profile, const Interval& in, double estimate, double lo, double hi) {
    const double margin = kCurveMargin * (in.upper - in.lower);
    const double from = std::max(lo, in.lower - margin), to = std::min(hi, in.upper + margin);
    if (!(to > from)) return;
    const double spacing = (to - from) / (kCurveGridPoints - 1);
    for (const double direction : {-1.0, 1.0}) {
      profile.restart();
      for (double v = estimate + direction * spacing; v >= from && v <= to; v += direction * spacing) {
        profile.at(v);
      }
    }
  }

  Interval held_interval(const FitOutcome& fit, HeldQuantity q, double value, double lo, double hi,
                         double step, ZoneResult* r) {
    auto quantity_of = [q](const ParameterValues& v) {
      return q == HeldQuantity::kTotalDogs ? v[kTdog] + v[kSdog] : v[kSdog] / v[kTdog];
    };
    ParameterValues warm = fit.values;
    Profile profile;
    profile.drop = options_.profile_drop;
    profile.restart = [&] { warm = fit.values; };
    profile.at = [&](double v) {
      // The held fit keeps the warm start's TDOG and moves SDOG with the held
      // value; where the street counts pin SDOG down, that start lies far
      // down a slope. Keeping SDOG and moving TDOG instead is the other
      // start: the fit begins at whichever of the two is the higher.
      ParameterValues other = warm;
      other[kTdog] = q == HeldQuantity::kTotalDogs ? v - warm[kSdog] : warm[kSdog] / v;
      const double keep_tdog = held_start_loglik(z_, setup_, warm, q, v);
      const double keep_sdog = held_start_loglik(z_, setup_, other, q, v);
      r->interval_evaluations += 2;
      const FitOutcome o =
          fit_with_held_quantity(z_, setup_, keep_sdog > keep_tdog ? other : warm, q, v, Start::kNear);
      if (inside(o)) warm = o.values;
      return profile_fit_loglik(o, r);
    };
    // An end is checked from starts spread along the UOV * PSEEN ridge: a
    // held fit from the warm start alone can stop on a lower maximum and end
    // the interval early.
    profile.confirm = [&](double v) {
      const std::vector<ParameterValues> starts = ridge_starts(fit.values, warm);
      return confirm_end(starts, r, &warm, [&](const ParameterValues& s) {
        return fit_with_held_quantity(z_, setup_, s, q, v);
      });
    };
    // Each side starts from the point farthest out that the profiles of the
    // parameters found inside: the true end lies at least that far out.
    profile.known_inside = [&](double direction) {
      return farthest_inside(quantity_of, value, lo, hi, direction, &warm);
    };
    const int curve = q == HeldQuantity::kTotalDogs ? kCurveTotalDogs : kCurveCount;
    return traced_interval(profile, curve, value, fit.loglik, lo, hi, step, r);
  }

  void fill_derived_values(ZoneResult* r) {
    const double t = r->parameter[kTdog].value, s = r->parameter[kSdog].value;
    const double marked = z_.marked();
    const bool s_known = r->parameter[kSdog].role != Role::kNotIdentified;
    const bool t_known = r->parameter[kTdog].role != Role::kNotIdentified;
    auto& d = r->derived;
    const std::string needs_s = "needs SDOG, which the data cannot tell";
    const std::string needs_t = "needs TDOG, which the data cannot tell";
    if (t_known && s_known) {
      d[kTotalDogs].value = t + s;
      d[kStreetPerCompound].value = s / t;
      d[kCoverageAll].value = 100.0 * marked / (t + s);
    } else {
      for (int k : {kTotalDogs, kStreetPerCompound, kCoverageAll}) d[k].note = s_known ? needs_t : needs_s;
    }
    if (t_known) {
      d[kCoverageOwned].value = 100.0 * marked / t;
    } else {
      d[kCoverageOwned].note = needs_t;
    }
  }

  void derived_intervals(const FitOutcome& fit, ZoneResult* r) {
    auto& d = r->derived;
    const ParameterResult& tr = r->parameter[kTdog];
    const ParameterResult& sr = r->parameter[kSdog];
    const bool t_est = tr.role == Role::kEstimated, s_est = sr.role == Role::kEstimated;
    const double t = tr.value, s = sr.value, marked = z_.marked();
    map_coverage_of_compound_dogs(marked, r);
    if (!d[kTotalDogs].value) return;
    // Total dogs and street dogs per compound dog: a profile of their own when
    // both TDOG and SDOG are estimated; otherwise a map of the one estimated.
    if (t_est && s_est) {
      const double se = std::sqrt(std::pow(tr.se.value_or(kGuessedShareOfEstimate * t), 2) +
                                  std::pow(sr.se.value_or(kGuessedShareOfEstimate * s + kLeastGuessedDogs), 2));
      const QuantityRange total = total_dogs_range(setup_);
      d[kTotalDogs].interval = held_interval(fit, HeldQuantity::kTotalDogs, t + s, total.lower,
                                             total.upper, kNormalHalfWidth * se, r);
      const double ratio = s / t;
      const QuantityRange ratios = street_per_compound_range(setup_);
      d[kStreetPerCompound].interval =
          held_interval(fit, HeldQuantity::kStreetPerCompoundDog, ratio, ratios.lower, ratios.upper,
                        kNormalHalfWidth * ratio * kGuessedRatioShare + kLeastRatioStep, r);
    } else {
      map_from_the_estimated_part(r);
    }
    map_coverage_of_all_dogs(marked, r);
  }

  const ZoneData& z_;
  const ZoneSetup& setup_;
  AnalysisOptions options_;
  double best_seen_ = 0;
  ParameterValues best_point_{};
  double max_loglik_ = 0;
  struct InsidePoint {
    ParameterValues values;
    double drop;  // below the maximum
  };
  std::vector<InsidePoint> inside_points_;
  std::optional<Warning> several_maxima_;  // kept for a refit from a better point
};

}  // namespace

ZoneResult analyse_zone(const ZoneData& zone, const ZoneSetup& setup, const AnalysisOptions& options) {
  if (!setup.street_surveys_left_out) return ZoneAnalysis(zone, setup, options).run();
  ZoneResult r = ZoneAnalysis(without_street_surveys(zone), setup, options).run();
  if (options.intervals) r.street_bound = street_bound(zone, r);
  return r;
}

}  // namespace dogpop_analysis
