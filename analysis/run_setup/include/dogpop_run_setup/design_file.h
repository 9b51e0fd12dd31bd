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
#include <utility>
#include <vector>

#include "dogpop_reports/plan_names.h"

namespace dogpop_cli {

constexpr const char* kSeedRange = "a decimal whole number from 0 to 2^53";

// Reads a design file's text into *design. Returns "" or the first problem
// as "FILE:LINE: what is wrong".
std::string read_plan_design(const std::string& text, const std::string& file_name,
                             PlanDesign* design);

// A design file's values as its tables hold them, for a form to show: each
// "table.key" with the texts of its value, one, or one for each value of a
// list (a string as it reads, a number in the fewest digits that give it
// back). Read by the same TOML reader as the design, nothing checked beyond
// the TOML itself. Returns "" and fills *values, or the file's problem as
// read_plan_design gives it.
using DesignValues = std::vector<std::pair<std::string, std::vector<std::string>>>;
std::string read_design_values(const std::string& text, const std::string& file_name,
                               DesignValues* values);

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
