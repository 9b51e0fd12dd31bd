#include "analysis/interval_end_search.h"

#include <algorithm>
#include <cmath>

namespace dogpop_analysis {
namespace {

// Steps outward before a side gives up: with steps growing at least 1.2-fold
// the last reaches thousands of first steps, past any limit a setup sets.
constexpr int kMaxOutwardSteps = 60;
// Narrowing steps before an end gives up: regula falsi needs a handful, and
// bisection reaches the resolution of a double within a hundred.
constexpr int kMaxNarrowingSteps = 100;
// Two values of the quantity this close, relative to its size, are one: the
// held fits behind either statistic resolve far coarser than this.
constexpr double kRelativeResolution = 1e-10;
// Keeps a resolution positive when the quantity and its limit are both 0.
constexpr double kTiniestResolution = 1e-300;
// The first outward step when no guess at the half-width is given: a tenth
// of the room to the limit.
constexpr double kDefaultStepShare = 0.1;
// Outward steps grow by at most this factor (while the drop is still
// negligible, the interval is far wider than the guess) ...
constexpr double kFastestGrowth = 4.0;
// ... and by at least this one, so the limit is reached within
// kMaxOutwardSteps steps whatever the drop.
constexpr double kSlowestGrowth = 1.2;
// Below this drop the curvature says nothing reliable: grow at full speed.
constexpr double kNegligibleDrop = 0.05;
// Aims a little past the target on a parabola-like profile, so the next step
// brackets the end rather than landing just short of it.
constexpr double kOvershoot = 1.15;
// A secant point is kept at least this share of the bracket from either of
// its ends: nearer, a step gains almost nothing, but the secant's aim is
// still good (a step of the least share from the side it points at
// converges in a few evaluations where a bisection would take many).
constexpr double kLeastSecantShare = 0.02;
// The gap of a side the narrowing keeps twice running is multiplied by at
// least this: a step that took off little of the other side's gap would
// otherwise shrink the kept side's gap to next to nothing and throw the next
// secant point far across the bracket, as at a kink in the profile.
constexpr double kLeastKeptSideShrink = 0.1;
// The Illinois rule's factor, where the step says nothing better.
constexpr double kIllinoisShrink = 0.5;
// A bracket this narrow, relative to its ends, is as narrow as doubles go.
constexpr double kBracketResolution = 1e-12;

// The signed root of twice the drop is close to linear in the quantity, which
// makes the secant steps below converge in a few evaluations.
double root_gap(const Reading& r) {
  return std::sqrt(2.0 * std::max(r.drop, 0.0)) - std::sqrt(2.0 * r.target);
}

// With no likelihood left the gap is unbounded, which makes the narrowing bisect.
double gap_of(const Reading& r) {
  return std::isfinite(r.drop) ? root_gap(r) : INFINITY;
}

// The factor on the gap of the side a narrowing step kept twice running,
// from the gap of the side it replaced, before and after the step: the share
// of that gap the step took off, at least kLeastKeptSideShrink; a half where
// that is no share (the step came no nearer, or there is no likelihood
// outside).
double kept_side_shrink(double replaced_after, double replaced_before) {
  const double taken = 1.0 - replaced_after / replaced_before;
  return taken > 0.0 && taken < 1.0 ? std::max(taken, kLeastKeptSideShrink) : kIllinoisShrink;
}

}  // namespace

double value_resolution(double estimate, double limit) {
  return kRelativeResolution * std::max(std::fabs(estimate), std::fabs(limit)) + kTiniestResolution;
}

EndSearch search_end(const ReadingAt& read, const Probed& from, double limit, double resolution,
                     double first_step, double tolerance) {
  const double direction = limit >= from.value ? 1.0 : -1.0;
  Probed inside = from;
  const double base = inside.value;
  const double room = std::fabs(limit - base);
  double step = std::min(first_step > 0 ? first_step : kDefaultStepShare * room, room);
  for (int i = 0; i < kMaxOutwardSteps; ++i) {
    if (room <= resolution) return {EndOutcome::kLimit, limit, inside.reading.drop, 0};
    const double v = std::fabs(step) >= room ? limit : base + direction * step;
    const Reading r = read(v);
    if (!(r.drop < r.target)) {  // includes no likelihood, or NaN
      if (std::fabs(r.drop - r.target) <= tolerance) return {EndOutcome::kEnd, v, r.drop, 0};
      return narrow_end(read, inside, {v, r}, tolerance);
    }
    inside = {v, r};
    if (v == limit) return {EndOutcome::kLimit, limit, r.drop, 0};
    double grow = kFastestGrowth;
    if (r.drop > kNegligibleDrop) {
      grow = std::min(kFastestGrowth,
                      std::max(kSlowestGrowth, kOvershoot * std::sqrt(r.target / r.drop)));
    }
    step = std::min(step * grow, room);
  }
  return {EndOutcome::kNotBracketed, inside.value, inside.reading.drop, 0};
}

// Regula falsi with the Anderson-Bjorck rule between the last point inside
// and the first outside; bisection when the outside value is not finite.
EndSearch narrow_end(const ReadingAt& read, const Probed& in, const Probed& out, double tolerance) {
  double inside = in.value, inside_gap = root_gap(in.reading), inside_drop = in.reading.drop;
  double outside = out.value, outside_gap = gap_of(out.reading);
  int last_side = 0;
  for (int i = 0; i < kMaxNarrowingSteps; ++i) {
    double v;
    if (std::isfinite(outside_gap)) {
      const double span = outside - inside;
      // Where the line through the two gaps crosses zero, as a share of the bracket.
      const double t = inside_gap / (inside_gap - outside_gap);
      // A secant with no slope (equal gaps) says nothing: bisect.
      v = std::isfinite(t) ? inside + std::min(std::max(t, kLeastSecantShare), 1.0 - kLeastSecantShare) * span
                           : inside + 0.5 * span;
    } else {
      v = 0.5 * (inside + outside);
    }
    const Reading r = read(v);
    if (std::fabs(r.drop - r.target) <= tolerance) return {EndOutcome::kEnd, v, r.drop, outside};
    const double gap = gap_of(r);
    // A side kept twice running has its gap shrunk, so the secant moves
    // toward it: by the share of the replaced side's gap the step took off
    // (Anderson and Bjorck 1973).
    if (r.drop < r.target) {
      if (last_side == -1) outside_gap *= kept_side_shrink(gap, inside_gap);
      inside = v;
      inside_gap = gap;
      inside_drop = r.drop;
      last_side = -1;
    } else {
      if (last_side == 1) inside_gap *= kept_side_shrink(gap, outside_gap);
      outside = v;
      outside_gap = gap;
      last_side = 1;
    }
    // A jump in the drop (a held fit changing to another maximum) leaves no
    // value with the target: the bracket closes on the jump. A jump to no
    // likelihood at all is the edge of the values the quantity can take.
    if (std::fabs(outside - inside) <= kBracketResolution * (std::fabs(inside) + std::fabs(outside)) + kTiniestResolution) {
      const EndOutcome closed = std::isfinite(outside_gap) ? EndOutcome::kJump : EndOutcome::kEdge;
      return {closed, inside, inside_drop, outside};
    }
  }
  return {EndOutcome::kNotNarrowed, inside, inside_drop, outside};
}

}  // namespace dogpop_analysis
