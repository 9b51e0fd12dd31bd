// A plan: the population a zone is expected to hold, the candidate designs
// (every combination of street surveys and compound survey size), how many
// replicates to simulate, and optionally a precision target and the costs of
// effort. The command reads one from a design file; any front end may build
// one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dogpop_analysis.h"

namespace dogpop_runs {

// Effort costs in the user's own unit (days, money).
struct DesignCosts {
  double street_survey = 0;            // per street survey
  double compound_survey_percent = 0;  // per percent of compound dogs surveyed
  std::string currency;                // "" or the unit, shown with every cost
};

struct PlanDesign {
  dogpop_population population{};
  std::optional<double> dogs_per_compound;  // average dogs a compound keeps
  std::vector<int> street_surveys;
  std::vector<double> compound_survey_percent;
  int replicates = 500;
  std::uint64_t seed = 1;
  int roaming = DOGPOP_ROAMING_ANEW;  // enum dogpop_roaming
  int intervals = DOGPOP_PROFILE_INTERVALS;  // enum dogpop_interval_kind of the fits
  int model = DOGPOP_DEFAULT_MODEL;          // enum dogpop_model of the fits
  std::optional<double> target_width_percent;  // of total dogs' 95% interval
  std::optional<DesignCosts> costs;
  int design_line = 1;  // where the file's [design] table starts, for its errors
};

// Most replicates a plan may ask for: far beyond what any summary needs, and
// the estimates of every replicate are kept for the medians.
constexpr int kMaxReplicates = 100000;

// Most fits (designs times replicates) a plan may run: about five hours on
// one core, still minutes on a machine of many. A larger plan is refused
// before it starts instead of running for days or running out of memory.
constexpr long long kMaxPlanFits = 1000000;

// A fit with calibrated intervals does the work of this many with profile
// intervals: 63.9 times the CPU time over every kind of zone in the
// intervals reference. A plan's work is counted in profile fits.
constexpr long long kCalibratedFitWork = 64;

// One core's seconds for a fit with profile intervals: kMaxPlanFits in about
// five hours. For the estimate in a refusal.
constexpr double kProfileFitSeconds = 0.018;

// A plan's work in fits with profile intervals: designs times replicates,
// each fit with calibrated intervals counting kCalibratedFitWork.
inline long long plan_work(const PlanDesign& plan) {
  const long long fits = static_cast<long long>(plan.street_surveys.size()) *
                         static_cast<long long>(plan.compound_survey_percent.size()) *
                         plan.replicates;
  return plan.intervals == DOGPOP_CALIBRATED_INTERVALS ? fits * kCalibratedFitWork : fits;
}

// Most compound-survey shares a plan compares: each is one line on the
// page's charts and a row per street-survey count in every table, and more
// than this could not be read.
constexpr size_t kMaxCompoundShares = 100;

// Fewest dogs a compound keeps on average: fewer would mean a hundred
// compounds to visit for every dog.
constexpr double kFewestDogsPerCompound = 0.01;

// The largest seed, of the fits and of the plans, in every front end.
constexpr std::uint64_t kMaxSeed = DOGPOP_MAX_SEED;

}  // namespace dogpop_runs
