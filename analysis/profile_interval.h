// Profile-likelihood intervals: the values of a quantity at which the
// log-likelihood, maximised over everything else, has dropped a given amount
// below its overall maximum.
#pragma once

#include <cmath>
#include <functional>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

constexpr double kProfileDrop95 = DOGPOP_PROFILE_DROP_95;
// An end is found where the drop is within this of the profile's: well
// inside the 1e-3 a reported end promises, at a few evaluations' cost.
constexpr double kProfileTolerance = 1e-4;

// What an end of an interval is, the same for profile and calibrated ends.
enum class EndState {
  // Not searched: a fixed or unidentified quantity, no intervals asked, a
  // fit that did not converge, or a run stopped before the end was reached.
  kNotSearched = DOGPOP_END_NOT_SEARCHED,
  // Found where the statistic meets its cut-off (the profile's drop, or the
  // calibrated cut-off), or on a jump past it.
  kFound = DOGPOP_END_FOUND,
  // The quantity's bound, still inside: the interval is open on that side.
  kAtBound = DOGPOP_END_AT_BOUND,
  // The search gave up before the statistic came within its tolerance of
  // the cut-off: the end is the farthest value known to lie inside, and the
  // true end lies beyond it.
  kNotFound = DOGPOP_END_NOT_FOUND,
};

// The state of an end a search settled (`found`) or gave up on, at the
// quantity's bound or not.
inline EndState searched_end(bool at_bound, bool found) {
  return !found ? EndState::kNotFound : at_bound ? EndState::kAtBound : EndState::kFound;
}

struct Interval {
  double lower = 0, upper = 0;
  EndState lower_end = EndState::kNotSearched, upper_end = EndState::kNotSearched;
  // The drop of the profile at each end (0 where the end is the estimate).
  double lower_drop = 0, upper_drop = 0;
  // Calibrated ends: the Monte Carlo standard error of each end, how far it
  // would move with other random draws (0 where the end does not depend on
  // them: a bound, a jump). NaN for profile ends, which draw nothing.
  double lower_mc_se = NAN, upper_mc_se = NAN;
};

struct Profile {
  // The profile log-likelihood with the quantity held at v.
  std::function<double(double v)> at;
  // Called before each side's search, so warm starts begin at the estimate again.
  std::function<void()> restart = [] {};
  // Optional, called after restart(): a value of the quantity on the side
  // `direction` (+1 or -1) already known to lie inside the interval, with the
  // warm start of the next at() set to the point that showed it; NaN when
  // none is known. The search on that side begins there.
  std::function<double(double direction)> known_inside;
  // Optional: the profile at v searched harder (more starts), with the warm
  // start of the next at() set to the best point found. An end this shows to
  // lie inside is searched on from.
  std::function<double(double v)> confirm;
  // How far below the maximum the interval's ends lie: half the chi-square(1)
  // quantile at the interval's level.
  double drop = kProfileDrop95;
};

// Searches outward from `estimate` (where the maximum `max_loglik` is) on
// each side up to the limits, then narrows each end until the drop is within
// `tolerance` of the profile's drop. `first_step` is a guess at the half-width.
// An end the search cannot settle within its step budget is reported as not
// found, never as a bound or as an end.
Interval profile_interval(const Profile& profile, double estimate, double max_loglik,
                          double lower_limit, double upper_limit, double first_step,
                          double tolerance = kProfileTolerance);

}  // namespace dogpop_analysis
