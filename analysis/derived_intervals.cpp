/*
 * Derives intervals by pushing both ends of a known interval through a monotone function instead
 * of searching again. The two mapping steps for coverage read what is stored in the result at that
 * moment, so total dogs' interval must be settled before coverage of all dogs is mapped from it.
 * The range functions work from the setup's bounds alone, and the end-state rule needs neither
 * setup nor result.
 */
#include "analysis/derived_intervals.h"

#include <cmath>
#include <utility>

namespace dogpop_analysis {
namespace {

// An interval of f(x, c) from one of x, for f monotone in x; `decreasing`
// swaps the ends, and each end keeps its own state and drop.
Interval mapped(const Interval& in, double (*f)(double, double), double c, bool decreasing) {
  Interval out = in;
  out.lower = f(in.lower, c);
  out.upper = f(in.upper, c);
  // A Monte Carlo error maps by the map's slope over it (the map is smooth
  // on that scale).
  out.lower_mc_se = std::fabs(f(in.lower + in.lower_mc_se, c) - out.lower);
  // With 50 marked dogs, an end at 200 and an error of 10, coverage is 25 at the end and 23.8 one
  // error on, so the mapped error is about 1.2.
  out.upper_mc_se = std::fabs(f(in.upper + in.upper_mc_se, c) - out.upper);
  // Total dogs of 100 to 200 with 50 marked give 50 and 25 percent in that order; the swap
  // restores lower before upper, and state, drop and error must travel with their end.
  if (decreasing) {
    std::swap(out.lower, out.upper);
    std::swap(out.lower_end, out.upper_end);
    std::swap(out.lower_drop, out.upper_drop);
    std::swap(out.lower_mc_se, out.upper_mc_se);
  }
  return out;
}

double plus(double x, double c) { return x + c; }
double over(double x, double c) { return x / c; }  // x / c
double into(double x, double c) { return c / x; }  // c / x
double percent_of(double x, double c) { return 100.0 * c / x; }

bool estimated_with_interval(const ParameterResult& p) {
  return p.role == Role::kEstimated && p.interval;
}

}  // namespace

QuantityRange total_dogs_range(const ZoneSetup& setup) {
  const ParameterSetup& t = setup.parameter[kTdog];
  const ParameterSetup& s = setup.parameter[kSdog];
  return {t.lower + s.lower, t.upper + s.upper};
}

QuantityRange street_per_compound_range(const ZoneSetup& setup) {
  const ParameterSetup& t = setup.parameter[kTdog];
  const ParameterSetup& s = setup.parameter[kSdog];
  // The extremes pair opposite bounds: fewest street dogs over most compound dogs, and the
  // reverse. TDOG 50 to 200 with SDOG 10 to 100 gives 0.05 to 2.
  return {s.lower / t.upper, s.upper / t.lower};
}

void map_from_the_estimated_part(ZoneResult* r) {
  const ParameterResult& t = r->parameter[kTdog];
  const ParameterResult& s = r->parameter[kSdog];
  const bool t_est = estimated_with_interval(t), s_est = estimated_with_interval(s);
  // Equal flags mean both or neither has an estimated interval; either way no single part can
  // carry the total, and the intervals already there stay.
  if (t_est == s_est || !r->derived[kTotalDogs].value) return;
  DerivedResult& total = r->derived[kTotalDogs];
  DerivedResult& ratio = r->derived[kStreetPerCompound];
  if (t_est) {
    total.interval = mapped(*t.interval, plus, s.value, false);
    ratio.interval = mapped(*t.interval, into, s.value, true);
  } else {
    total.interval = mapped(*s.interval, plus, t.value, false);
    ratio.interval = mapped(*s.interval, over, t.value, false);
  }
}

void map_coverage_of_all_dogs(double marked, ZoneResult* r) {
  const std::optional<Interval>& total = r->derived[kTotalDogs].interval;
  if (total) r->derived[kCoverageAll].interval = mapped(*total, percent_of, marked, true);
}

void map_coverage_of_compound_dogs(double marked, ZoneResult* r) {
  const ParameterResult& t = r->parameter[kTdog];
  if (estimated_with_interval(t)) {
    r->derived[kCoverageOwned].interval = mapped(*t.interval, percent_of, marked, true);
  }
}

EndState summed_end(EndState a, EndState b) {
  for (const EndState s : {EndState::kNotSearched, EndState::kAtBound, EndState::kNotFound}) {
    if (a == s || b == s) return s;
  }
  return EndState::kFound;
}

}  // namespace dogpop_analysis
