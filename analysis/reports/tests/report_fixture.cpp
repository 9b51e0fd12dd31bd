/*
 * Builds fitted-zone results by hand, without running a fit, so tests know every number in
 * advance. A helper fills a complete, consistent zone from a few inputs, and the four basic cases
 * are made by overwriting parts of it: fully estimated, partly not identified, not converged, and
 * with SDOG fixed. Each case is judged against the coverage target after its edits, because the
 * judgement reads the derived values. Longer lists repeat these judged zones under new names and
 * line numbers. Tests pick zones by position, so the order of the four matters.
 */
#include "report_fixture.h"

#include <cmath>

namespace dogpop_cli_test {

using namespace dogpop_cli;

// Holds tags, an ampersand and both kinds of quote, so a report that misses one of these when
// escaping shows it.
const char* const kMarkupZoneName = "Kibera <b>North</b> & \"Old\" Town's <script>x()</script>";

namespace {

// A quadratic profile around `estimate` whose 1.92 drop falls `half_width` away.
std::vector<CurvePoint> quadratic_curve(double estimate, double half_width) {
  std::vector<CurvePoint> points;
  // Chosen so that the height at estimate ± half_width is exactly kProfileDrop95: 0.5 *
  // (half_width / sd)^2 reduces to it.
  const double sd = half_width / std::sqrt(2 * kProfileDrop95);
  // Seventeen points, a fifth of half_width apart, run past the limits at i = ±5 to 1.6
  // half-widths. For 400 and 80 they go from 272 to 528 in steps of 16.
  for (int i = -8; i <= 8; ++i) {
    const double v = estimate + i * half_width / 5;
    points.push_back({v, 0.5 * std::pow((v - estimate) / sd, 2)});
  }
  return points;
}

Interval interval(double lo, double hi, bool lower_at_bound = false) {
  Interval in;
  in.lower = lo;
  in.upper = hi;
  in.lower_end = lower_at_bound ? EndState::kAtBound : EndState::kFound;
  in.upper_end = EndState::kFound;
  return in;
}

ZoneResult estimated_zone(const char* name, int line, double tdog, double sdog, double coverage,
                          double coverage_half_width) {
  ZoneResult z;
  z.zone = name;
  z.line = line;
  z.fitted = true;
  z.status = "converged";
  z.loglik = -40.5;
  z.aic = 93;
  z.estimated = 6;
  z.evaluations = 120;
  z.interval_evaluations = 900;
  // Read by parameter index, so the order must follow the parameter indices, with one entry for
  // each.
  const double values[] = {tdog, sdog, 30, 40, 60, 50};
  for (int p = 0; p < kParameterCount; ++p) {
    ParameterResult& pr = z.parameter[p];
    pr.value = values[p];
    pr.se = values[p] / 10;
    pr.interval = interval(values[p] * 0.8, values[p] * 1.2);
    pr.lower_bound = 0;
    pr.upper_bound = p <= kSdog ? 10 * values[p] : 99.99;
  }
  z.derived[kTotalDogs] = {tdog + sdog, interval((tdog + sdog) * 0.85, (tdog + sdog) * 1.15), ""};
  z.derived[kStreetPerCompound] = {sdog / tdog, interval(sdog / tdog * 0.5, sdog / tdog * 2), ""};
  // The half-width is in percentage points, not a share of the value: 60 and 5 give 55 to 65.
  z.derived[kCoverageAll] = {coverage, interval(coverage - coverage_half_width, coverage + coverage_half_width), ""};
  z.derived[kCoverageOwned] = {coverage + 5, interval(coverage, coverage + 10), ""};
  z.curves[kCurveTdog] = quadratic_curve(tdog, tdog * 0.2);
  z.curves[kCurveSdog] = quadratic_curve(sdog, sdog * 0.2);
  z.curves[kCurveTotalDogs] = quadratic_curve(tdog + sdog, (tdog + sdog) * 0.15);
  return z;
}

}  // namespace

// Derives the marked dogs from coverage and total, so both must be final before the call: 60% of
// 480 dogs gives 288. If either is unknown it passes 0.
void judge(double target, ZoneResult* z) {
  const DerivedResult& total = z->derived[kTotalDogs];
  const DerivedResult& coverage = z->derived[kCoverageAll];
  const double marked = total.value && coverage.value ? *coverage.value * *total.value / 100 : 0;
  judge_against_target(target, marked, z);
}

std::vector<ZoneResult> hand_made_zones() {
  std::vector<ZoneResult> zones;

  // Everything estimated; survey 2's unmarked count lies far off its expectation.
  ZoneResult full = estimated_zone(kMarkupZoneName, 2, 400, 80, 60, 5);
  full.street = {{60, 20, 58, 6, 21, 4}, {95, 22, 58, 6, 21, 4}, {55, 19, 58, 6, 21, 4}};
  full.warning_texts = {"SDOG: the interval reaches the lower bound (0 dogs): the data cannot rule out values up to it"};
  full.parameter[kSdog].interval = interval(0, 96, true);
  full.plain_warnings = {"street dogs could be anywhere from 0 to 96; one more street survey would narrow it"};
  zones.push_back(full);

  // No street survey counted a marked dog: SDOG, PSEEN and what rests on them are unknown.
  ZoneResult unknown = estimated_zone("Ward 2", 3, 250, 0, 0, 0);
  for (int p : {kSdog, kPseen}) {
    // Resets value, standard error and interval together; it has to come before the role and note
    // are set, or it would wipe them.
    unknown.parameter[p] = {};
    unknown.parameter[p].role = Role::kNotIdentified;
    unknown.parameter[p].note = "no marked dog was counted on any street survey";
  }
  for (int d : {kTotalDogs, kStreetPerCompound, kCoverageAll}) {
    unknown.derived[d] = {std::nullopt, std::nullopt, "depends on SDOG, which is not identified"};
  }
  unknown.estimated = 4;
  // With an SDOG of 0 the curve's half-width is 0 and its heights come out as 0/0, so it must not
  // stay in the zone.
  unknown.curves[kCurveSdog].clear();
  unknown.curves[kCurveTotalDogs].clear();
  zones.push_back(unknown);

  // The search ran out of evaluations: its numbers must not look like estimates.
  ZoneResult lost = estimated_zone("Ward 3", 4, 300, 40, 75, 3);
  // The estimates, intervals and curves stay filled in, so a report has to go by the convergence
  // state rather than by missing numbers.
  lost.converged = false;
  lost.ifail = 2;
  lost.status = "did not converge: the budget of evaluations ran out";
  lost.street = {{30, 10, 28, 3, 11, 2}};
  zones.push_back(lost);

  // SDOG held by the user; coverage wholly above the target.
  ZoneResult held = estimated_zone("Ward 4", 5, 350, 30, 85, 7);
  held.parameter[kSdog].role = Role::kFixed;
  // The value of 30 stays while its error and interval go, and the derived quantities keep theirs:
  // the total is still 380.
  held.parameter[kSdog].se.reset();
  held.parameter[kSdog].interval.reset();
  held.curves[kCurveSdog].clear();
  held.estimated = 5;
  held.street = {{40, 12, 41, 4, 12, 2.5}, {44, 13, 41, 4, 12, 2.5}};
  zones.push_back(held);
  for (ZoneResult& z : zones) judge(kDefaultCoverageTarget, &z);
  return zones;
}

std::vector<ZoneResult> many_zones(size_t count) {
  const std::vector<ZoneResult> kinds = hand_made_zones();
  std::vector<ZoneResult> zones;
  for (size_t i = 0; i < count; ++i) {
    // Cycles through the four kinds, so the fifth zone is a copy of the first, verdict included;
    // the number put before the name keeps repeats distinct. Lines count from 2, as in the basic
    // list.
    zones.push_back(kinds[i % kinds.size()]);
    zones.back().zone = "Zone " + std::to_string(i + 1) + " " + kinds[i % kinds.size()].zone;
    zones.back().line = static_cast<std::int64_t>(i) + 2;
  }
  return zones;
}

}  // namespace dogpop_cli_test
