#include "analysis/profile_interval.h"

#include <cmath>

#include "analysis/interval_end_search.h"

namespace dogpop_analysis {
namespace {

// Ends shown to lie inside by a harder search, searched on from, before the
// side gives up: each such round moves the end out to where one more start
// found the profile higher; more than a few means a profile too ragged to end.
constexpr int kMaxConfirmations = 3;

struct End {
  double value;
  bool at_bound;
  bool found;
  double drop;
};

// A jump in the profile is a held fit changing to another maximum, so no
// end is found there; a jump to no likelihood is the edge of the values the
// quantity can take.
End profile_end(const EndSearch& s, double limit) {
  switch (s.outcome) {
    case EndOutcome::kEnd: return {s.value, false, true, s.drop};
    case EndOutcome::kLimit: return {limit, true, true, s.drop};
    case EndOutcome::kEdge: return {s.value, true, true, s.drop};
    case EndOutcome::kJump:
    case EndOutcome::kNotBracketed:
    case EndOutcome::kNotNarrowed: break;
  }
  return {s.value, false, false, s.drop};
}

// One search of a side from `from`, a value inside the interval whose drop
// is `from_drop` (the estimate itself, with drop 0, the first time).
End search_from(const Profile& profile, double estimate, double max_loglik, double limit,
                double first_step, double tolerance, double from, double from_drop) {
  const double target = profile.drop;
  const double direction = limit >= estimate ? 1.0 : -1.0;
  const double resolution = value_resolution(estimate, limit);
  const ReadingAt read = [&](double v) { return Reading{max_loglik - profile.at(v), target}; };
  Probed start{from, {from_drop, target}};
  // A value known to be inside: the outward search starts from there.
  if (from == estimate && profile.known_inside) {
    const double v = profile.known_inside(direction);
    if (std::isfinite(v) && (v - estimate) * direction > resolution && (limit - v) * direction >= 0) {
      const Probed known{v, read(v)};
      if (!(known.reading.drop < target)) {  // includes a profile of -infinity or NaN
        if (std::fabs(known.reading.drop - target) <= tolerance) return {v, false, true, known.reading.drop};
        // Not inside after all: search between the estimate and it.
        profile.restart();
        return profile_end(narrow_end(read, start, known, tolerance), limit);
      }
      start = known;
    }
  }
  return profile_end(search_end(read, start, limit, resolution, first_step, tolerance), limit);
}

End search_side(const Profile& profile, double estimate, double max_loglik, double limit,
                double first_step, double tolerance) {
  const double target = profile.drop;
  if (std::fabs(limit - estimate) <= value_resolution(estimate, limit)) return {limit, true, true, 0.0};
  profile.restart();
  End end = search_from(profile, estimate, max_loglik, limit, first_step, tolerance, estimate, 0.0);
  for (int round = 0; profile.confirm && end.found && !end.at_bound; ++round) {
    const double drop = max_loglik - profile.confirm(end.value);
    if (!(drop < target - tolerance)) break;  // confirmed
    // Inside after all: the warm start now holds the better point.
    if (round == kMaxConfirmations) return {end.value, false, false, drop};
    end = search_from(profile, estimate, max_loglik, limit, first_step, tolerance, end.value, drop);
  }
  return end;
}

}  // namespace

Interval profile_interval(const Profile& profile, double estimate, double max_loglik,
                          double lower_limit, double upper_limit, double first_step,
                          double tolerance) {
  Interval out;
  const End lo = search_side(profile, estimate, max_loglik, lower_limit, first_step, tolerance);
  const End hi = search_side(profile, estimate, max_loglik, upper_limit, first_step, tolerance);
  out.lower = lo.value;
  out.lower_end = searched_end(lo.at_bound, lo.found);
  out.lower_drop = lo.drop;
  out.upper = hi.value;
  out.upper_end = searched_end(hi.at_bound, hi.found);
  out.upper_drop = hi.drop;
  return out;
}

}  // namespace dogpop_analysis
