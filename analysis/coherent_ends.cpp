#include "analysis/coherent_ends.h"

#include "analysis/interval_maps.h"

namespace dogpop_analysis {

void make_total_coherent(const ZoneSetup& setup, double marked, ZoneResult* r) {
  const std::optional<Interval>& t = r->parameter[kTdog].interval;
  const std::optional<Interval>& s = r->parameter[kSdog].interval;
  std::optional<Interval>& total = r->derived[kTotalDogs].interval;
  if (!t || !s || !total) return;
  const double t_least = setup.parameter[kTdog].lower, s_least = setup.parameter[kSdog].lower;
  const double limit = setup.parameter[kTdog].upper + setup.parameter[kSdog].upper;
  // Upper: a part open at its bound leaves the total open; else the larger implied end.
  if (t->upper_at_bound || s->upper_at_bound) {
    total->upper = std::max(total->upper, limit);
    total->upper_at_bound = true;
    total->upper_found = t->upper_found && s->upper_found && total->upper_found;
    total->upper_mc_se = t->upper_at_bound ? t->upper_mc_se : s->upper_mc_se;
  } else {
    for (const Interval* part : {&*t, &*s}) {
      const double implied = part->upper + (part == &*t ? s_least : t_least);
      if (implied <= total->upper) continue;
      total->upper = implied;
      total->upper_at_bound = false;
      total->upper_found = part->upper_found;
      total->upper_drop = part->upper_drop;
      total->upper_mc_se = part->upper_mc_se;
    }
  }
  for (const Interval* part : {&*t, &*s}) {
    const double implied = part->lower + (part == &*t ? s_least : t_least);
    if (implied <= total->lower) continue;
    total->lower = implied;
    total->lower_at_bound = part->lower_at_bound;
    total->lower_found = part->lower_found;
    total->lower_drop = part->lower_drop;
    total->lower_mc_se = part->lower_mc_se;
  }
  total->found = total->lower_found && total->upper_found;
  if (r->derived[kCoverageAll].interval) {
    r->derived[kCoverageAll].interval = mapped(*total, percent_of, marked, true);
  }
}

}  // namespace dogpop_analysis
