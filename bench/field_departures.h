// Zones of field size whose street counts depart from the model the way
// fields make them depart: the chance of seeing a dog changing from survey to
// survey (weather, hour, team), marks lost or not recognised on the street,
// marked dogs counted more readily than unmarked ones; and zones the model
// strains, where street dogs dominate or no marked dog is seen on the street.
// Drawn dog by dog with the product's random numbers, so a zone is the same
// on every platform.
#pragma once

#include <cstdint>

#include "dogpop_analysis.h"
#include "analysis/zone_simulation.h"

namespace dogpop_bench {

enum class FieldKind : int {
  kAsModel,            // the model's own assumptions
  kVaryingDetection,   // PSEEN times 0.5..1.5, survey by survey
  kMarkLoss,           // 5..20 % of marks not recognised on the street
  kMarkedSeenMore,     // marked dogs 1.3 times as likely to be counted
  kStreetDominated,    // street dogs 2..5 times the compound dogs
  kNoMarkedSeen,       // marked dogs unconfined, none counted on any street survey
  kNoMarkedUnconfined, // every marked dog confined
};
constexpr int kFieldKinds = 7;

const char* field_kind_name(FieldKind kind);

struct FieldZone {
  dogpop_analysis::PopulationTruth truth;
  double detection_factor[DOGPOP_MAX_SURVEYS] = {};  // each survey's PSEEN over the zone's
  double mark_retention = 1;   // share of marked dogs recognised as marked on the street
  double sighting_ratio = 1;   // a marked dog's chance of being counted over an unmarked one's
  dogpop_zone counts{};
  bool usable = false;  // a zone of the kind was drawn
};

// Zone number `index` of kind `kind` in the series `seed`.
FieldZone draw_field_zone(FieldKind kind, std::uint64_t seed, std::uint64_t index);

}  // namespace dogpop_bench
