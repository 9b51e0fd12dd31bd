// What the street counts still say where the fit must leave them out: with no
// marked dog counted on any street survey (or none unconfined), street dogs
// and the chance of seeing a dog cannot be told apart, but the counts bound
// total dogs from below. Every unmarked dog counted on a survey is a street
// dog seen (chance PSEEN) or an unconfined unmarked compound dog out and seen
// (chance q = PSEEN x UOV), so with PSEEN <= 1
//     total dogs = TDOG + SDOG >= (1 - q) TDOG + q x marked + E[k],
// which rises with TDOG and E[k] and falls with q. A lower bound of TDOG
// (its interval's lower end), an upper bound of q (from the marked dogs not
// seen, or from UOV's interval when none is unconfined) and a lower bound of
// the mean unmarked count give a lower bound of total dogs, and with it an
// upper bound of the coverage of all dogs.
#pragma once

#include <optional>

#include "analysis/zone_data.h"
#include "analysis/zone_result.h"

namespace dogpop_analysis {

// Each upper or lower bound of q and of the mean unmarked count misses with
// at most this chance: with TDOG's 95% interval (2.5 % below its lower end)
// the bound of total dogs misses with at most 4.5 %, and far less in
// practice since PSEEN is well below 1.
constexpr double kStreetBoundMiss = 0.01;

// The bound for a zone whose street surveys were left out, from the fit of
// the rest (`result`: TDOG's and UOV's intervals or held values); nothing
// when the zone has no street survey or TDOG has neither interval nor value.
std::optional<StreetBound> street_bound(const ZoneData& zone, const ZoneResult& result);

}  // namespace dogpop_analysis
