/*
 * Moves the ends of total dogs' interval in place, the upper end first, then the lower, and last
 * maps coverage of all dogs again so that it sees the moved ends. Nothing is copied back: the
 * three intervals are references into the result. The upper end never falls and the lower end
 * never falls either.
 */
#include "analysis/coherent_ends.h"

#include "analysis/derived_intervals.h"

namespace dogpop_analysis {

void make_total_coherent(const ZoneSetup& setup, double marked, ZoneResult* r) {
  const std::optional<Interval>& t = r->parameter[kTdog].interval;
  const std::optional<Interval>& s = r->parameter[kSdog].interval;
  std::optional<Interval>& total = r->derived[kTotalDogs].interval;
  if (!t || !s || !total) return;
  const double t_least = setup.parameter[kTdog].lower, s_least = setup.parameter[kSdog].lower;
  const double limit = total_dogs_range(setup).upper;
  // Upper: a part open at its bound leaves the total open; else the larger implied end.
  const bool t_open = t->upper_end == EndState::kAtBound, s_open = s->upper_end == EndState::kAtBound;
  if (t_open || s_open) {
    total->upper = std::max(total->upper, limit);
    total->upper_end = EndState::kAtBound;
    total->upper_mc_se = t_open ? t->upper_mc_se : s->upper_mc_se;
  } else {
    // The second part meets the end the first may have raised, so the larger wins. With TDOG up to
    // 120 and SDOG at least 5, a total ending at 110 moves to 125.
    for (const Interval* part : {&*t, &*s}) {
      const double implied = part->upper + (part == &*t ? s_least : t_least);
      if (implied <= total->upper) continue;
      total->upper = implied;
      total->upper_end = part->upper_end;
      total->upper_drop = part->upper_drop;
      total->upper_mc_se = part->upper_mc_se;
    }
  }
  for (const Interval* part : {&*t, &*s}) {
    const double implied = part->lower + (part == &*t ? s_least : t_least);
    if (implied <= total->lower) continue;
    total->lower = implied;
    total->lower_end = part->lower_end;
    total->lower_drop = part->lower_drop;
    total->lower_mc_se = part->lower_mc_se;
  }
  if (r->derived[kCoverageAll].interval) map_coverage_of_all_dogs(marked, r);
}

}  // namespace dogpop_analysis
