// The kinds of zone campaigns meet, each a range of true values the zones of
// that kind are drawn from, and zones drawn dog by dog from the model
// (analysis/zone_simulation) in each: small and large zones, shares near 0
// and 100 %, low and high PSEEN, one and five street surveys, small compound
// surveys, almost no street dogs, very few marked dogs seen on the street, no
// marked unconfined dog. The interval benchmarks measure on these.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/zone_data.h"
#include "analysis/zone_simulation.h"
#include "dogpop.h"

namespace dogpop_bench {

struct Range {
  double lo, hi;
};

// A kind of zone: ranges each true value is drawn from, uniformly.
struct Kind {
  const char* name;
  Range tdog{100, 600}, sdog_per_tdog{0.1, 1.0}, marked{30, 70}, cum{20, 60}, cm{20, 60},
      uov{20, 60}, pseen{20, 60};
  int surveys_lo = 2, surveys_hi = 4;
  Range compound_survey{20, 50};
  Range sdog_absolute{-1, -1};  // when set, SDOG itself is drawn from it
  bool no_marked_unconfined = false;
};

std::vector<Kind> zone_kinds();

struct DrawnZone {
  dogpop_analysis::PopulationTruth truth;
  dogpop_zone raw{};
  dogpop_analysis::ZoneData zone;
  bool usable = false;  // false when no draw of the kind gave a zone it describes
};

// Zone `index` of `kind` in the series `seed`.
DrawnZone draw_zone(const Kind& kind, std::uint64_t seed, std::uint64_t index);

}  // namespace dogpop_bench
