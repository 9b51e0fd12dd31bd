#include "analysis/calibrated_interval.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "analysis/derived_intervals.h"
#include "analysis/drawn_cutoff.h"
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
// ... and with fewer like it than the level needs (fewest_draws) the
// cut-off comes from every drawn zone. Keeping the value instead (no cut-off
// at all) made the end jump to the quantity's bound whenever the count of
// zones alike fell just short, with one seed and not another; a floor of 19
// (the 95 % test's) at the raised level still did, SDOG's upper end where
// PSEEN is high.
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

// An end is open (the bound not rejected) only where the statistic at the
// bound falls short of the cut-off by more than kClearMarginSds of the
// cut-off's Monte Carlo errors. Where it falls short by less, the draws
// cannot tell whether the bound is rejected: the end is then the profile's,
// which is finite there and no seed moves.

// Every quantity with an interval of its own.
constexpr int kQuantityCount = kParameterCount + 2;

// Each end's own cut-off comes from one order statistic of few draws (the
// third largest of 59), whose Monte Carlo error moved ends by a tenth to a
// fifth of the interval's width between seeds. Two steps make it steadier:
// - A zone's ends tested at one level mostly share one distribution of the
//   statistic, so an end's own cut-off is first drawn toward the one read
//   from all of the zone's draws at that level pooled (some 470 where every
//   end is searched), by as much as its own draws cannot tell it apart:
//   weight tau^2 / (tau^2 + se^2) on its own, tau^2 the spread of the zone's
//   ends' own cut-offs about the pooled one beyond their Monte Carlo error
//   (an empirical Bayes estimate). Where some ends differ much (near a
//   bound, say) tau^2 is large and every end keeps its own.
// - That cut-off is then drawn toward the chi-square cut-off the profile
//   uses, with weight d^2 / (d^2 + se^2) on the calibration (d its distance
//   from the chi-square one): where the draws cannot tell the two apart the
//   end is the profile's, which no seed moves; where they clearly differ the
//   calibration stands. The weight is smooth in d, so no end jumps between
//   the two (a positive-part rule did). Near d = se this passes the draws'
//   noise on about unchanged, which the reported error says.
//   Not where PSEEN's estimate is on its bound: there the chi-square
//   cut-off is known to be wrong (the profile holds SDOG's truth in about
//   two zones in three), and drawing toward it narrowed SDOG's interval
//   back to the profile's spike with some draws.
struct Pooled {
  double cut = NAN, se = 0, between = 0;  // between: tau^2
  double chi_square = NAN;                // the profile's cut-off at this level
};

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

  // Draws at both profile ends of quantity q, before any end is searched,
  // so every end's cut-off can be drawn toward the zone's pooled one.
  void prepare(int q, const Interval& profile, bool raised = true) {
    raised_ = raised;
    for (int side = 0; side < 2; ++side) {
      const double end = side == 0 ? profile.lower : profile.upper;
      const bool open = (side == 0 ? profile.lower_end : profile.upper_end) == EndState::kAtBound;
      if (!drawn_at_profile_end(q, end, open) || stopped()) continue;
      first_sample(q, side, end);
    }
  }

  // The pooled cut-off of each level, once every end is prepared.
  void pool() {
    for (int stricter = 0; stricter < 2; ++stricter) {
      std::vector<double> all;
      std::vector<const Sample*> ends;
      for (const auto& [key, sample] : first_) {
        if ((key & 1) != stricter || sample.sorted.empty()) continue;
        all.insert(all.end(), sample.sorted.begin(), sample.sorted.end());
        ends.push_back(&sample);
      }
      if (ends.empty()) continue;
      std::sort(all.begin(), all.end());
      const Drawn pooled = drawn_cutoff(all, ends.front()->level);
      Pooled& out = pooled_[stricter];
      out.cut = pooled.cut, out.se = pooled.se;
      // Twice the profile's drop: rounded to a grid, so the page's maths
      // library gives the command's value to the bit.
      out.chi_square = pseen_on_bound_ ? NAN : 2.0 * profile_drop(ends.front()->level);
      double excess = 0;
      int finite = 0;
      for (const Sample* e : ends) {
        if (!std::isfinite(e->own.cut) || !std::isfinite(pooled.cut)) continue;
        const double d = e->own.cut - pooled.cut;
        excess += d * d - e->own.se * e->own.se;
        ++finite;
      }
      out.between = finite > 0 ? std::max(0.0, excess / finite) : 0.0;
    }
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
    std::vector<Point>& points = points_[q];
    if (points.empty()) points.push_back({quantity_value(q, estimate_), max_, estimate_});
    const Point* nearest = &points.front();
    for (const Point& p : points) {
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
    points.push_back({v, o.loglik, o.values});
    return points.back();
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

  // The statistic over zones drawn from the held fit at p, sorted: those
  // whose PSEEN estimate is on its bound as this zone's is.
  struct Sample {
    std::vector<double> sorted;
    double level = 0;
    Drawn own{NAN, NAN};
  };

  bool stricter_test(int q) const { return q == kSdog && pseen_on_bound_ && raised_; }

  Sample draw_sample(int q, const Point& p, std::uint64_t stream) {
    std::vector<double> like, all;
    const bool stricter = stricter_test(q);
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
        if (stopped()) return {};
        set->draws.push_back(draw(q, p, stream, b));
      }
      const Draw& d = set->draws[b];
      all.push_back(d.statistic);
      if (d.pseen_on_bound == pseen_on_bound_) like.push_back(d.statistic);
    }
    const bool enough = like.size() >= fewest_draws(level);
    std::vector<double>& use = enough ? like : all;
    std::sort(use.begin(), use.end());
    Sample out;
    out.own = drawn_cutoff(use, level);
    out.sorted = std::move(use);
    out.level = level;
    return out;
  }

  // An end's own cut-off drawn toward its level's pooled one, then toward
  // the chi-square cut-off (see Pooled).
  Drawn shrunk(const Drawn& own, bool stricter) const {
    const Pooled& p = pooled_[stricter ? 1 : 0];
    if (!std::isfinite(own.cut) || !std::isfinite(p.cut)) return own;
    const double noise = own.se * own.se;
    const double w = p.between + noise > 0 ? p.between / (p.between + noise) : 0.0;
    const double cut = p.cut + w * (own.cut - p.cut);
    const double se = root_sum_of_squares(w * own.se, (1 - w) * p.se);
    const double d = cut - p.chi_square, dd = d * d, ss = se * se;
    if (!(dd + ss > 0)) return {cut, se};  // also with no chi-square cut-off to draw toward
    // c = chi + d^3 / (d^2 + se^2). Its error is half its change as d moves
    // one error either way: the slope alone is 0 at d = 0, where other
    // draws still move c by about half an error, and verdicts two such
    // errors from the target changed with the seed unsaid.
    const auto drawn = [ss](double x) { return x * x * x / (x * x + ss); };
    return {p.chi_square + drawn(d), 0.5 * std::fabs(drawn(d + se) - drawn(d - se))};
  }

  static int end_key(int q, int side, bool stricter) { return (q * 2 + side) * 2 + (stricter ? 1 : 0); }

  std::uint64_t stream(int q, int side, int candidate) const {
    return stream_seed(base_, static_cast<std::uint64_t>(q * 4 + side * 2 + candidate));
  }

  // Whether an end is searched with draws: not where the profile's end is
  // the estimate itself or open at a bound.
  bool drawn_at_profile_end(int q, double profile_end, bool profile_at_bound) const {
    const double estimate = quantity_value(q, estimate_);
    const double reach = std::fabs(profile_end - estimate);
    return reach > kSameAsEstimate * std::max(std::fabs(estimate), 1.0) && !profile_at_bound;
  }

  // The draws at the profile's end on one side, made once.
  const Sample& first_sample(int q, int side, double profile_end) {
    const int key = end_key(q, side, stricter_test(q));
    auto found = first_.find(key);
    if (found != first_.end()) return found->second;
    const Point p = at(q, profile_end);
    return first_.emplace(key, draw_sample(q, p, stream(q, side, 0))).first->second;
  }

  // How far the end at e (found where the statistic meets cut) would move
  // with other draws: the cut-off's error over how fast the statistic passes it.
  double end_error(int q, double e, const CutOff& cut) {
    const double estimate = quantity_value(q, estimate_);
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
  // `fallback` is the profile's end: see kClearMarginSds above.
  End find_end(int q, double limit, double guess, const CutOff& cut, double fallback) {
    const double estimate = quantity_value(q, estimate_);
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
      case EndOutcome::kLimit: {
        const double w = statistic(at(q, limit));
        if (!(w >= cut.at(limit) - kClearMarginSds * cut.se(limit))) return {limit, true, true};
        return {fallback, false, true, end_error(q, fallback, cut)};
      }
      case EndOutcome::kJump:
      case EndOutcome::kEdge: return {closed, false, true};
      case EndOutcome::kNotBracketed: return {s.value, true, false};
      case EndOutcome::kNotNarrowed: break;
    }
    return {closed, false, false};
  }

  // One end (side 0 lower, 1 upper), from the profile's end there.
  End end(int q, int side, double profile_end, bool profile_at_bound, double limit) {
    const double estimate = quantity_value(q, estimate_);
    const double reach = std::fabs(profile_end - estimate);
    if (reach <= kSameAsEstimate * std::max(std::fabs(estimate), 1.0)) return {limit, true, true};
    // An end the profile leaves open stays open, with no draws: a test
    // that closed it would do so with some seeds and not others, and the
    // interval would narrow only where the profile already says the data
    // cannot rule the bound out.
    if (profile_at_bound) return {profile_end, true, true};
    const bool stricter = stricter_test(q);
    // First candidate: the profile's end.
    if (stopped()) return kStoppedEnd;
    const Drawn d1 = shrunk(first_sample(q, side, profile_end).own, stricter);
    const double c1 = d1.cut;
    if (stopped()) return kStoppedEnd;
    const End e2 = find_end(q, limit, profile_end, constant(d1), profile_end);
    if (!e2.found || std::fabs(e2.value - profile_end) <= kSameCandidate * reach) return e2;
    // Second candidate: where the first cut-off puts the end. Between the two
    // the cut-off is interpolated, beyond them held at the nearer one's.
    const Point p2 = at(q, e2.value);
    const Drawn d2 = shrunk(draw_sample(q, p2, stream(q, side, 1)).own, stricter);
    const double c2 = d2.cut;
    if (stopped()) return kStoppedEnd;
    if (e2.at_bound && statistic(p2) <= c2) return e2;
    const double v1 = profile_end, v2 = e2.value;
    if (!std::isfinite(c2)) return {limit, true, true};  // not rejected there, nor beyond
    if (!std::isfinite(c1)) {
      // Nothing to interpolate from: the far cut-off, but no nearer than the
      // first candidate, which was not rejected.
      const End e = find_end(q, limit, v2, constant(d2), profile_end);
      if (std::fabs(e.value - estimate) < reach) return {v1, false, true};
      return e;
    }
    const auto share = [=](double v) { return std::min(1.0, std::max(0.0, (v - v1) / (v2 - v1))); };
    return find_end(q, limit, v2,
                    {[=](double v) { return c1 + share(v) * (c2 - c1); },
                     [=](double v) { return root_sum_of_squares((1 - share(v)) * d1.se, share(v) * d2.se); }},
                    profile_end);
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
  std::vector<Point> points_[kQuantityCount];  // held fits of each quantity
  // Each cut-off's drawn statistics, by its stream and the value it holds:
  // SDOG's interval tested at a second level draws the same zones at the
  // same first candidates, and takes the statistics already found.
  std::vector<DrawnSet> drawn_sets_;
  std::map<int, Sample> first_;                // draws at the profile's ends, by end_key
  Pooled pooled_[2];                           // [plain level, raised level]
};

}  // namespace

void calibrate_intervals(const ZoneData& zone, const ZoneSetup& setup,
                         const ParameterValues& estimate, double max_loglik,
                         const CalibrationSettings& settings, ZoneResult* r) {
  Calibration calibration(zone, setup, estimate, max_loglik, settings, r);
  r->seed = settings.seed;
  r->replicates = settings.replicates;
  const std::optional<Interval> sdog_profile = r->parameter[kSdog].interval;
  auto& d = r->derived;
  const ParameterResult& t = r->parameter[kTdog];
  const ParameterResult& s = r->parameter[kSdog];
  const bool t_est = t.role == Role::kEstimated && t.interval;
  const bool s_est = s.role == Role::kEstimated && s.interval;
  // Every end's draws first, then the pooled cut-offs they are drawn toward.
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r->parameter[p];
    if (pr.interval && pr.role == Role::kEstimated) calibration.prepare(p, *pr.interval);
  }
  const bool both = d[kTotalDogs].value && t_est && s_est;
  if (both && d[kTotalDogs].interval) calibration.prepare(kTotalQuantity, *d[kTotalDogs].interval);
  if (both && d[kStreetPerCompound].interval) {
    calibration.prepare(kRatioQuantity, *d[kStreetPerCompound].interval);
  }
  if (both && d[kTotalDogs].interval && calibration.pseen_on_bound() && sdog_profile) {
    calibration.prepare(kSdog, *sdog_profile, false);
  }
  calibration.pool();
  for (int p = 0; p < kParameterCount; ++p) {
    ParameterResult& pr = r->parameter[p];
    if (!pr.interval || pr.role != Role::kEstimated) continue;
    pr.interval = calibration.interval(p, *pr.interval, setup.parameter[p].lower,
                                       setup.parameter[p].upper);
  }
  const ParameterSetup& sp = setup.parameter[kSdog];
  const double marked = zone.marked();
  if (both) {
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
