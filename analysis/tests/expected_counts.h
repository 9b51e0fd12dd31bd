// A zone whose counts are exactly what TDOG 200, SDOG 40, CUM 30, CM 40,
// UOV 60, PSEEN 50 lead one to expect, with 50 marked dogs (20 confined):
// the tests' ordinary, well-informed zone.
#pragma once

#include "analysis/zone_data.h"

namespace dogpop_analysis {

inline ZoneData expected_counts() {
  return zone_data({20, 30,                  // marked: confined, unconfined
                    20, 18, 12, 45, 63, 42,  // the compound survey
                    2,
                    {51, 52},    // k: mean 51.5 = 0.5 * (40 + 0.6 * 150 * 0.7)
                    {8, 10}});   // m: mean 9 = 0.5 * 0.6 * 30
}

}  // namespace dogpop_analysis
