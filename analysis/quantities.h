// The one description of every parameter and derived quantity: its key, what
// it is in words, its unit and the decimals reports show. Every report of
// every front end reads it, through the C interface or from here.
#pragma once

#include <iterator>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

inline constexpr dogpop_quantity kParameterQuantities[] = {
    {"TDOG", "dogs kept by compounds", "dogs", 1},
    {"SDOG", "street dogs that belong to no compound", "dogs", 1},
    {"CUM", "unmarked compound dogs that are confined", "percent", 2},
    {"CM", "marked dogs that are confined", "percent", 2},
    {"UOV", "unconfined compound dogs that are out on the street", "percent", 2},
    {"PSEEN", "chance that a dog on the street is counted in one street survey", "percent", 2},
};
static_assert(std::size(kParameterQuantities) == DOGPOP_PARAMETER_COUNT,
              "one description per parameter");

inline constexpr dogpop_quantity kDerivedQuantities[] = {
    {"total_dogs", "total dogs", "dogs", 1},
    {"street_dogs_per_compound_dog", "street dogs per compound dog", "", 3},
    {"coverage_all_dogs", "coverage of all dogs", "percent", 2},
    {"coverage_compound_dogs", "coverage of compound dogs", "percent", 2},
    {"dogs_to_vaccinate", "dogs still to vaccinate", "dogs", 0},
};
static_assert(std::size(kDerivedQuantities) == DOGPOP_DERIVED_COUNT,
              "one description per derived quantity");

// "%" for percent, as a value is followed by it; other units as they are.
inline const char* unit_after_value(const dogpop_quantity& q) {
  return q.unit[0] == 'p' ? "%" : q.unit;
}

}  // namespace dogpop_analysis
