// A plan's design file: the population a zone is expected to hold, the
// candidate designs (every combination of street surveys and compound
// survey size), how many replicates to simulate, and optionally a precision
// target and the costs of effort.
//
//   [population]
//   TDOG = 600
//   SDOG = 100
//   marked_percent = 60
//   CUM = 40
//   CM = 30
//   UOV = 60
//   PSEEN = 50
//   dogs_per_compound = 3   # optional: compound surveys in compounds to visit
//   [design]
//   street_surveys = [1, 2, 3, 5]
//   compound_survey_percent = [10, 20, 40]
//   [simulation]
//   replicates = 500
//   seed = 1
//   roaming = "anew"        # or "same"
//   intervals = "profile"   # or "calibrated": the kind the campaign will use
//   [target]
//   total_dogs_width_percent = 30
//   [cost]
//   street_survey = 12
//   compound_survey_percent = 8
//   currency = "USD"        # optional, shown with every cost
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dogpop_analysis.h"

namespace dogpop_cli {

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

// Most compound-survey shares a plan compares: each is one line on the
// page's charts and a row per street-survey count in every table, and more
// than this could not be read.
constexpr size_t kMaxCompoundShares = 100;

// The largest seed, of the fits and of the plans, in every front end.
constexpr std::uint64_t kMaxSeed = DOGPOP_MAX_SEED;
constexpr const char* kSeedRange = "a decimal whole number from 0 to 2^53";

// Reads a design file's text into *design. Returns "" or the first problem
// as "FILE:LINE: what is wrong".
std::string read_plan_design(const std::string& text, const std::string& file_name,
                             PlanDesign* design);

// "" when the plan's work is at most kMaxPlanFits fits with profile
// intervals (a fit with calibrated ones counting kCalibratedFitWork), else
// why not, with the time it would take, as
// "FILE:LINE: ..." at its [design] table. Checked again once options change
// the replicates.
std::string plan_size_problem(const PlanDesign& design, const std::string& file_name);

// A seed as the command line gives it: decimal digits only, no sign, no
// leading zero, 0 to kMaxSeed (2^53). Returns "" or what is wrong.
std::string parse_seed(const std::string& text, std::uint64_t* seed);

}  // namespace dogpop_cli
