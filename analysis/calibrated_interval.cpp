#include "analysis/calibrated_interval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/derived_intervals.h"
#include "analysis/interval_end_search.h"
#include "analysis/quantiles.h"
#include "analysis/random_numbers.h"
#include "analysis/replicate_zone.h"
#include "analysis/zone_fit.h"

namespace dogpop_analysis {
namespace {

// Quantities with an interval of their own: the six parameters, then total
// dogs and street dogs per compound dog. The coverages follow from TDOG and
// total dogs.
constexpr int kTotalQuantity = kParameterCount;
constexpr int kRatioQuantity = kParameterCount + 1;
constexpr int kQuantityCount = kParameterCount + 2;

// Each cut-off comes from settings.replicates drawn zones like the observed
// one. With B draws the (level * (B + 1))-th smallest statistic makes a
// Monte Carlo test of exactly the stated level (59 draws: the third largest
// at 95 %), so few draws lose only a little power, not level.
// SDOG with PSEEN's estimate on its bound: the held fit's other values put
// the cut-off too low there (drawn from the true values it comes out
// higher), so the test still rejected the truth in about one zone in twelve.
// In place of a second bootstrap inside each draw (an iterated bootstrap,
// squaring the cost) the level is raised once, by the share of misses it
// keeps (half: 97.5 % at 95 %), with enough draws (79: the second largest at
// 97.5 %) for a Monte Carlo test of that level.
// The raised test takes a third more draws (59 at 95 %, 79 at 97.5 %), so its
// cut-off lies as many statistics from the largest as the plain test's.
constexpr double kBoundMissShare = 0.5;
constexpr double kBoundDrawFactor = 4.0 / 3.0;
// Drawn zones unlike the observed one (PSEEN on or off its bound) do not
// count; at most this many times the replicates are drawn in all ...
constexpr int kMaxDrawFactor = 4;
// ... and with fewer like it than this no cut-off can be read from them
// (below 19 a 95% Monte Carlo test never rejects): the cut-off then comes
// from every drawn zone. Keeping the value instead (no cut-off at all) made
// the end jump to the quantity's bound whenever the count of zones alike
// fell just short, with one seed and not another.
constexpr int kMinMatchedDraws = 19;
// An end is found when the statistic is this close to its cut-off.
constexpr double kStatisticTolerance = 2e-3;
// A profile end this close to the estimate (relative to it, or to 1 near 0)
// is the estimate itself: the side is closed by the quantity's bound.
constexpr double kSameAsEstimate = 1e-10;
// A second candidate end is skipped when the first cut-off moves the end by
// less than this share of its distance from the estimate: that cut-off's own
// Monte Carlo error moves the end by about a tenth of it (59 draws), so a
// nearer second candidate buys draws, not accuracy (2 % cost a third more
// CPU with no less spread between seeds).
constexpr double kSameCandidate = 0.15;
// An end's Monte Carlo error: the cut-off's (below) over the slope of the
// statistic past the cut-off's own, read between the end and a held fit
// this share of its distance from the estimate nearer to it (a local slope,
// at 2 %, read some ends' errors far too small beside a jump or a kink).
constexpr double kSlopeStepShare = 0.1;
// The square root of a sum of squares, rounded as every maths library rounds
// it: std::hypot is not correctly rounded, and the page's maths library and
// the command's round it differently in the last bit.
double root_sum_of_squares(double a, double b) { return std::sqrt(a * a + b * b); }

// The cut-off's Monte Carlo error: half the spread of the order statistics
// one binomial standard deviation of the rank either side of its own.
constexpr double kRankSpreadSds = 1.0;

double quantity_value(int q, const ParameterValues& v) {
  if (q == kTotalQuantity) return v[kTdog] + v[kSdog];
  if (q == kRatioQuantity) return v[kSdog] / v[kTdog];
  return v[q];
}

// The fit of `zone` with quantity q held at `value`, from `start`.
FitOutcome held_fit(const ZoneData& zone, const ZoneSetup& setup, const std::vector<int>& estimated,
                    const ParameterValues& start, int q, double value, Start kind = Start::kFar) {
  if (q == kTotalQuantity) {
    return fit_with_held_quantity(zone, setup, start, HeldQuantity::kTotalDogs, value, kind);
  }
  if (q == kRatioQuantity) {
    return fit_with_held_quantity(zone, setup, start, HeldQuantity::kStreetPerCompoundDog, value, kind);
  }
  std::vector<int> rest;
  for (int p : estimated) {
    if (p != q) rest.push_back(p);
  }
  ParameterValues held = start;
  held[q] = value;
  return fit_parameters(zone, setup, held, rest, false, kind);
}

// The zone's counts mixed into one number: the same zone draws the same
// counts wherever and whenever it is analysed.
std::uint64_t zone_key(const ZoneData& z) {
  std::uint64_t key = 0x243F6A8885A308D3ULL;
  auto mix = [&](int v) { key = stream_seed(key, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); };
  for (int v : {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc, z.sumucv,
                z.sumucuv, z.surveys}) {
    mix(v);
  }
  for (int s = 0; s < z.surveys; ++s) {
    mix(z.k[s]);
    mix(z.m[s]);
  }
  return key;
}

struct End {
  double value = 0;
  bool at_bound = false;
  bool found = false;
  double mc_se = 0;
  bool searched = true;  // false when the run stopped first
};

// An end the run was stopped before.
constexpr End kStoppedEnd{0, false, false, 0, false};

EndState end_state(const End& e) {
  return e.searched ? searched_end(e.at_bound, e.found) : EndState::kNotSearched;
}

// A cut-off read from drawn statistics and its Monte Carlo standard error.
struct Drawn {
  double cut, se;
};

// The cut-off at a value and the Monte Carlo error of that cut-off.
struct CutOff {
  std::function<double(double)> at;
  std::function<double(double)> se;
};

CutOff constant(const Drawn& c) {
  return {[c](double) { return c.cut; }, [c](double) { return c.se; }};
}

class Calibration {
 public:
  Calibration(const ZoneData& z, const ZoneSetup& setup, const ParameterValues& estimate,
              double max_loglik, const CalibrationSettings& settings, ZoneResult* r)
      : z_(z), setup_(setup), estimated_(setup.estimated()), estimate_(estimate), max_(max_loglik),
        settings_(settings), r_(r), base_(stream_seed(settings.seed, zone_key(z))) {
    const ParameterResult& ps = r->parameter[kPseen];
    pseen_on_bound_ = ps.role == Role::kEstimated && ps.bound == Bound::kUpper;
  }

  // The calibrated interval of quantity q, from its profile interval.
  // SDOG's is tested at a raised level where PSEEN's estimate is on its
  // bound, unless `raised` is false.
  Interval interval(int q, const Interval& profile, double lo, double hi, bool raised = true) {
    raised_ = raised;
    // SDOG's interval at a second level finds the held fits of the first.
    points_ = &held_points_[q];
    if (points_->empty()) points_->push_back({quantity_value(q, estimate_), max_, estimate_});
    const End lower = end(q, 0, profile.lower, profile.lower_end == EndState::kAtBound, lo);
    const End upper = end(q, 1, profile.upper, profile.upper_end == EndState::kAtBound, hi);
    Interval out;
    out.lower = lower.value;
    out.upper = upper.value;
    out.lower_end = end_state(lower);
    out.upper_end = end_state(upper);
    out.lower_drop = 0.5 * statistic(at(q, lower.value));
    out.upper_drop = 0.5 * statistic(at(q, upper.value));
    out.lower_mc_se = lower.found ? lower.mc_se : NAN;
    out.upper_mc_se = upper.found ? upper.mc_se : NAN;
    return out;
  }

  bool stopped() const { return settings_.stop && *settings_.stop != 0; }
  bool pseen_on_bound() const { return pseen_on_bound_; }

 private:
  struct Point {
    double value, loglik;
    ParameterValues theta;
  };
  struct Draw {
    double statistic;
    bool pseen_on_bound;
  };
  struct DrawnSet {
    std::uint64_t stream;
    double value;
    std::vector<Draw> draws;
  };

  // The held fit at v, started from the nearest held fit so far.
  Point at(int q, double v) {
    const Point* nearest = &points_->front();
    for (const Point& p : *points_) {
      if (p.value == v) return p;
      if (std::fabs(p.value - v) < std::fabs(nearest->value - v)) nearest = &p;
    }
    FitOutcome o = held_fit(z_, setup_, estimated_, nearest->theta, q, v);
    r_->interval_evaluations += o.evaluations;
    if (q == kTotalQuantity || q == kRatioQuantity) {
      // Holding total dogs (or the ratio) leaves a ridge between TDOG and
      // SDOG that a warm start can follow to a lower maximum: also start
      // from the estimate with TDOG kept and with SDOG kept.
      for (const bool keep_tdog : {true, false}) {
        ParameterValues start = estimate_;
        if (!keep_tdog) {
          start[kTdog] = q == kTotalQuantity ? v - estimate_[kSdog]
                                             : (v > 0 ? estimate_[kSdog] / v : estimate_[kTdog]);
        } else {
          // SDOG takes the change; PSEEN then starts where the street counts'
          // mean is met (from PSEEN on its bound the fit would not leave it).
          start[kSdog] = q == kTotalQuantity ? v - start[kTdog] : v * start[kTdog];
          start[kPseen] = matched_pseen(start);
        }
        const FitOutcome other = held_fit(z_, setup_, estimated_, start, q, v);
        r_->interval_evaluations += other.evaluations;
        if (other.loglik > o.loglik) o = other;
      }
    }
    points_->push_back({v, o.loglik, o.values});
    return points_->back();
  }

  // PSEEN at which the street counts' mean is what the model expects from
  // `v`'s other values, inside PSEEN's bounds; PSEEN as it is when it is
  // held or there are no street counts.
  double matched_pseen(const ParameterValues& v) const {
    const ParameterSetup& pp = setup_.parameter[kPseen];
    if (pp.role != Role::kEstimated || z_.surveys == 0) return v[kPseen];
    double mean_k = 0;
    for (int s = 0; s < z_.surveys; ++s) mean_k += z_.k[s];
    mean_k /= z_.surveys;
    const double roaming = std::max(0.0, v[kTdog] - z_.marked()) * (1 - v[kCum] / 100) * v[kUov] / 100;
    const double on_street = std::max(v[kSdog], 0.0) + roaming;
    if (!(on_street > 0)) return v[kPseen];
    return std::min(pp.upper, std::max(pp.lower, 100.0 * mean_k / on_street));
  }

  double statistic(const Point& p) const {
    return std::isfinite(p.loglik) ? std::max(0.0, 2.0 * (max_ - p.loglik)) : INFINITY;
  }

  // The statistic of the b-th zone drawn from the held fit at p, and whether
  // its PSEEN estimate is on its upper bound.
  Draw draw(int q, const Point& p, std::uint64_t stream, int b) {
    const ParameterSetup& pseen = setup_.parameter[kPseen];
    Random rng(stream_seed(stream, static_cast<std::uint64_t>(b)));
    const ZoneData drawn = replicate_zone(z_, p.theta, rng);
    // Both fits start near their maxima: the held one from the values the
    // zone was drawn from, which hold the quantity where the held fit
    // does; the free one from the held fit's maximum, a step of about
    // the statistic's root away (from the drawn values it lies a step
    // of all the parameters' noise away, and costs a third more).
    const FitOutcome held = held_fit(drawn, setup_, estimated_, p.theta, q, p.value, Start::kNear);
    const FitOutcome free = fit_parameters(drawn, setup_, held.values, estimated_, false, Start::kNear);
    r_->interval_evaluations += free.evaluations + held.evaluations;
    const double top = std::max(free.loglik, held.loglik);
    const double w = std::isfinite(held.loglik) ? 2.0 * (top - held.loglik) : INFINITY;
    return {w, pseen.role == Role::kEstimated && on_upper_bound(free, kPseen, pseen)};
  }

  // The level-quantile of the statistic over zones drawn from the held fit
  // at p, its PSEEN estimate on its bound as this zone's is.
  Drawn cutoff(int q, const Point& p, std::uint64_t stream) {
    std::vector<double> like, all;
    const bool stricter = q == kSdog && pseen_on_bound_ && raised_;
    const int replicates = settings_.replicates;
    const int matched =
        stricter ? static_cast<int>(std::lround((replicates + 1) * kBoundDrawFactor)) - 1 : replicates;
    const double level = stricter ? 1.0 - kBoundMissShare * (1.0 - settings_.level) : settings_.level;
    DrawnSet* set = nullptr;
    for (DrawnSet& d : drawn_sets_) {
      if (d.stream == stream && d.value == p.value) set = &d;
    }
    if (!set) {
      drawn_sets_.push_back({stream, p.value, {}});
      set = &drawn_sets_.back();
    }
    for (int b = 0; b < kMaxDrawFactor * matched && static_cast<int>(like.size()) < matched; ++b) {
      if (static_cast<size_t>(b) == set->draws.size()) {
        if (stopped()) return {NAN, NAN};
        set->draws.push_back(draw(q, p, stream, b));
      }
      const Draw& d = set->draws[b];
      all.push_back(d.statistic);
      if (d.pseen_on_bound == pseen_on_bound_) like.push_back(d.statistic);
    }
    const bool enough = static_cast<int>(like.size()) >= kMinMatchedDraws;
    std::vector<double>& use = enough ? like : all;
    std::sort(use.begin(), use.end());
    const size_t n = use.size();
    const size_t rank = monte_carlo_rank(level, n);
    if (rank > n) return {INFINITY, 0};
    const double cut = use[rank - 1];
    const size_t spread =
        static_cast<size_t>(std::ceil(kRankSpreadSds * std::sqrt(n * level * (1 - level))));
    const double below = use[rank - 1 - std::min(rank - 1, spread)];
    const double above = use[std::min(n - 1, rank - 1 + spread)];
    // A statistic with no likelihood above bounds nothing: the spread below.
    const double se = std::isfinite(above) ? 0.5 * (above - below) : cut - below;
    return {cut, std::isfinite(se) ? se : 0.0};
  }

  // How far the end at e (found where the statistic meets cut) would move
  // with other draws: the cut-off's error over how fast the statistic passes it.
  double end_error(int q, double e, const CutOff& cut) {
    const double estimate = points_->front().value;
    const double reach = e - estimate;
    const double h = kSlopeStepShare * reach;
    if (!(std::fabs(h) > value_resolution(estimate, e))) return 0;
    const double w_in = statistic(at(q, e - h)), w_end = statistic(at(q, e));
    const double passing = (w_end - w_in) - (cut.at(e) - cut.at(e - h));
    const double se = cut.se(e);
    if (!(se > 0)) return 0;
    // A statistic that does not pass its cut-off there: the end could be anywhere out to here.
    if (!(passing > 0) || !std::isfinite(passing)) return std::fabs(reach);
    return std::min(std::fabs(reach), se * std::fabs(h) / passing);
  }

  // Outward from the estimate toward `limit`, the first value whose
  // statistic reaches cut(value). The search reads both as drops (half of
  // each), the profile's scale.
  End find_end(int q, double limit, double guess, const CutOff& cut) {
    const double estimate = points_->front().value;
    const double resolution = value_resolution(estimate, limit);
    const ReadingAt read = [&](double v) {
      return Reading{0.5 * statistic(at(q, v)), 0.5 * cut.at(v)};
    };
    const double step = std::fabs(guess - estimate);
    const EndSearch s = search_end(read, {estimate, {0.0, 0.5 * cut.at(estimate)}}, limit, resolution,
                                   step > resolution ? step : 0.0, 0.5 * kStatisticTolerance);
    // A jump in the statistic past the cut-off rejects every value beyond
    // it, so the end lies on the jump.
    const double closed = 0.5 * (s.value + s.outside);
    switch (s.outcome) {
      case EndOutcome::kEnd: return {s.value, false, true, end_error(q, s.value, cut)};
      case EndOutcome::kLimit: return {limit, true, true};
      case EndOutcome::kJump:
      case EndOutcome::kEdge: return {closed, false, true};
      case EndOutcome::kNotBracketed: return {s.value, true, false};
      case EndOutcome::kNotNarrowed: break;
    }
    return {closed, false, false};
  }

  // One end (side 0 lower, 1 upper), from the profile's end there.
  End end(int q, int side, double profile_end, bool profile_at_bound, double limit) {
    const double estimate = points_->front().value;
    const double reach = std::fabs(profile_end - estimate);
    if (reach <= kSameAsEstimate * std::max(std::fabs(estimate), 1.0)) return {limit, true, true};
    auto stream = [&](int candidate) {
      return stream_seed(base_, static_cast<std::uint64_t>(q * 4 + side * 2 + candidate));
    };
    // An end the profile leaves open stays open, with no draws: a test
    // that closed it would do so with some seeds and not others, and the
    // interval would narrow only where the profile already says the data
    // cannot rule the bound out.
    if (profile_at_bound) return {profile_end, true, true};
    // First candidate: the profile's end.
    const Point p1 = at(q, profile_end);
    const Drawn d1 = cutoff(q, p1, stream(0));
    const double c1 = d1.cut;
    if (stopped()) return kStoppedEnd;
    const End e2 = find_end(q, limit, profile_end, constant(d1));
    if (!e2.found || std::fabs(e2.value - profile_end) <= kSameCandidate * reach) return e2;
    // Second candidate: where the first cut-off puts the end. Between the two
    // the cut-off is interpolated, beyond them held at the nearer one's.
    const Point p2 = at(q, e2.value);
    const Drawn d2 = cutoff(q, p2, stream(1));
    const double c2 = d2.cut;
    if (stopped()) return kStoppedEnd;
    if (e2.at_bound && statistic(p2) <= c2) return e2;
    const double v1 = profile_end, v2 = e2.value;
    if (!std::isfinite(c2)) return {limit, true, true};  // not rejected there, nor beyond
    if (!std::isfinite(c1)) {
      // Nothing to interpolate from: the far cut-off, but no nearer than the
      // first candidate, which was not rejected.
      const End e = find_end(q, limit, v2, constant(d2));
      if (std::fabs(e.value - estimate) < reach) return {v1, false, true};
      return e;
    }
    const auto share = [=](double v) { return std::min(1.0, std::max(0.0, (v - v1) / (v2 - v1))); };
    return find_end(q, limit, v2,
                    {[=](double v) { return c1 + share(v) * (c2 - c1); },
                     [=](double v) { return root_sum_of_squares((1 - share(v)) * d1.se, share(v) * d2.se); }});
  }

  const ZoneData& z_;
  const ZoneSetup& setup_;
  const std::vector<int> estimated_;
  const ParameterValues estimate_;
  const double max_;
  const CalibrationSettings& settings_;
  ZoneResult* r_;
  const std::uint64_t base_;
  bool pseen_on_bound_ = false;
  bool raised_ = true;
  // Held fits of each quantity; points_ is the one being calibrated's.
  std::array<std::vector<Point>, kQuantityCount> held_points_;
  std::vector<Point>* points_ = nullptr;
  // Each cut-off's drawn statistics, by its stream and the value it holds:
  // SDOG's interval tested at a second level draws the same zones at the
  // same first candidates, and takes the statistics already found.
  std::vector<DrawnSet> drawn_sets_;
};

}  // namespace

void calibrate_intervals(const ZoneData& zone, const ZoneSetup& setup,
                         const ParameterValues& estimate, double max_loglik,
                         const CalibrationSettings& settings, ZoneResult* r) {
  Calibration calibration(zone, setup, estimate, max_loglik, settings, r);
  r->seed = settings.seed;
  r->replicates = settings.replicates;
  const std::optional<Interval> sdog_profile = r->parameter[kSdog].interval;
  for (int p = 0; p < kParameterCount; ++p) {
    ParameterResult& pr = r->parameter[p];
    if (!pr.interval || pr.role != Role::kEstimated) continue;
    pr.interval = calibration.interval(p, *pr.interval, setup.parameter[p].lower,
                                       setup.parameter[p].upper);
  }
  auto& d = r->derived;
  const ParameterResult& t = r->parameter[kTdog];
  const ParameterResult& s = r->parameter[kSdog];
  const bool t_est = t.role == Role::kEstimated && t.interval;
  const bool s_est = s.role == Role::kEstimated && s.interval;
  const ParameterSetup& sp = setup.parameter[kSdog];
  const double marked = zone.marked();
  if (d[kTotalDogs].value && t_est && s_est) {
    if (d[kTotalDogs].interval) {
      const QuantityRange range = total_dogs_range(setup);
      d[kTotalDogs].interval = calibration.interval(kTotalQuantity, *d[kTotalDogs].interval,
                                                    range.lower, range.upper);
    }
    if (d[kStreetPerCompound].interval) {
      const QuantityRange range = street_per_compound_range(setup);
      d[kStreetPerCompound].interval =
          calibration.interval(kRatioQuantity, *d[kStreetPerCompound].interval, range.lower, range.upper);
    }
    if (d[kTotalDogs].interval && calibration.pseen_on_bound() && sdog_profile) {
      // With PSEEN on its bound the fits holding total dogs high keep PSEEN
      // on the spike, so zones drawn from them show too small a cut-off and
      // the upper end comes too early (the truth lies above it in one zone
      // in six). TDOG's and SDOG's intervals at the stated level hold it
      // about as well there, and the sum of their upper ends bounds total
      // dogs with at least 90 % (Bonferroni; in practice more): the upper
      // end is the larger of the two. SDOG's own, at its raised level, would
      // widen total dogs' beyond need.
      const Interval sdog = calibration.interval(kSdog, *sdog_profile, sp.lower, sp.upper, false);
      Interval& total = *d[kTotalDogs].interval;
      if (t.interval->upper + sdog.upper > total.upper) {
        total.upper = t.interval->upper + sdog.upper;
        total.upper_end = summed_end(t.interval->upper_end, sdog.upper_end);
        total.upper_mc_se = root_sum_of_squares(t.interval->upper_mc_se, sdog.upper_mc_se);
      }
    }
  } else {
    map_from_the_estimated_part(r);
  }
  map_coverage_of_all_dogs(marked, r);
  map_coverage_of_compound_dogs(marked, r);
}

}  // namespace dogpop_analysis
