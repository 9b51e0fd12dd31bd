// Intervals of quantities that follow from another by a monotone map: total
// dogs from TDOG or SDOG when only one is estimated, street dogs per
// compound dog likewise, and the coverages from total dogs and TDOG.
#pragma once

#include <cmath>
#include <utility>

#include "analysis/profile_interval.h"

namespace dogpop_analysis {

// An interval of f(x, c) from one of x, for f monotone in x; `decreasing`
// swaps the ends, and each end keeps its own flags and drop.
inline Interval mapped(const Interval& in, double (*f)(double, double), double c, bool decreasing) {
  Interval out = in;
  out.lower = f(in.lower, c);
  out.upper = f(in.upper, c);
  // A Monte Carlo error maps by the map's slope over it (the map is smooth
  // on that scale).
  out.lower_mc_se = std::fabs(f(in.lower + in.lower_mc_se, c) - out.lower);
  out.upper_mc_se = std::fabs(f(in.upper + in.upper_mc_se, c) - out.upper);
  if (decreasing) {
    std::swap(out.lower, out.upper);
    std::swap(out.lower_end, out.upper_end);
    std::swap(out.lower_drop, out.upper_drop);
    std::swap(out.lower_mc_se, out.upper_mc_se);
  }
  return out;
}

// The state of an end that is the sum of two ends: not searched if either
// was not, open if either is open, else not found if either was not.
inline EndState summed_end(EndState a, EndState b) {
  for (const EndState s : {EndState::kNotSearched, EndState::kAtBound, EndState::kNotFound}) {
    if (a == s || b == s) return s;
  }
  return EndState::kFound;
}

inline double plus(double x, double c) { return x + c; }
inline double over(double x, double c) { return x / c; }  // x / c
inline double into(double x, double c) { return c / x; }  // c / x
inline double percent_of(double x, double c) { return 100.0 * c / x; }

}  // namespace dogpop_analysis
