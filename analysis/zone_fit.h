// Maximum-likelihood fits of one zone: over the free parameters through the
// library's entry point, and over the rest with a derived quantity held
// (total dogs, or street dogs per compound dog) through the minimiser itself.
#pragma once

#include <array>
#include <vector>

#include "analysis/parameters.h"
#include "analysis/zone_data.h"
#include "analysis/zone_setup.h"

namespace dogpop_analysis {

struct FitOutcome {
  ParameterValues values{};
  double loglik = 0;
  int ifail = 0;
  int evaluations = 0;
  // Per parameter: 0 free, 1 on its lower bound, 2 on its upper bound, 3 held.
  std::array<int, kParameterCount> bound_state{};
};

// Whether a fit left parameter p on its lower (upper) bound: the minimiser
// says so, or the value is within a 1e-9 share of the bound.
bool on_lower_bound(const FitOutcome& fit, int p, const ParameterSetup& setup);
bool on_upper_bound(const FitOutcome& fit, int p, const ParameterSetup& setup);

// The log-likelihood at natural values (percentages in percent).
double zone_loglik(const ZoneData& zone, const ParameterValues& values);

// How near a fit's start lies to the maximum it seeks. From a near start (a
// profile's next fit, from the point of the one before at a value close by)
// the minimiser's first points lie kNearStartRadius apart rather than its
// default tenth of each variable, so they model the likelihood where the
// maximum is and the search spends little on coming back in.
enum class Start { kFar, kNear };
constexpr double kNearStartRadius = 0.01;

// Fits `free_parameters` from `start`, holding the others at their entries
// in `start`. Restarts from the result while that still improves it. With
// `trace`, the first run's counter starts at 0 so the library traces it.
// A far start goes through the library's own entry point (for a zone with
// corrections, our minimiser over the corrected likelihood); a near one calls
// the same minimiser over the same objective with the small first radius.
FitOutcome fit_parameters(const ZoneData& zone, const ZoneSetup& setup, const ParameterValues& start,
                          const std::vector<int>& free_parameters, bool trace = false,
                          Start kind = Start::kFar);

enum class HeldQuantity { kTotalDogs, kStreetPerCompoundDog };

// Fits every estimated parameter but SDOG, which follows from TDOG and the
// held quantity: SDOG = value - TDOG for total dogs, value * TDOG for street
// dogs per compound dog. TDOG and SDOG must both be estimated. An empty range
// for TDOG gives loglik = -infinity.
FitOutcome fit_with_held_quantity(const ZoneData& zone, const ZoneSetup& setup,
                                  const ParameterValues& start, HeldQuantity quantity,
                                  double value, Start kind = Start::kFar);

// Where a held fit from `start` begins: TDOG brought into the range the held
// value leaves it, SDOG following. Empty range: loglik there is -infinity.
double held_start_loglik(const ZoneData& zone, const ZoneSetup& setup, const ParameterValues& start,
                         HeldQuantity quantity, double value);

// What all fits so far, on every thread, have spent inside the minimiser
// (its objective included), for measurements of where the time goes.
struct MinimiserUsage {
  long long nanoseconds = 0;
  long long evaluations = 0;
  long long calls = 0;
};
MinimiserUsage minimiser_usage();

}  // namespace dogpop_analysis
