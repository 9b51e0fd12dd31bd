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

// A design file's entries as its tables hold them, for a form to show and
// to write back: each "table.key" with the texts of its value, one, or one
// for each value of a list (a string as it reads, a number in the fewest
// digits that give it back), and the entry again as TOML that reads as the
// same value (its table's header, "" at the top, and its "key = value"
// line), so a form keeps what it has no field for. Read by the same TOML
// reader as the design, nothing checked beyond the TOML itself. Returns ""
// and fills *values, or the file's problem as read_plan_design gives it.
struct DesignValue {
  std::string key;                 // "table.key", or "key" at the top
  bool shown = false;              // false for a value a form has no field for (a date, a table)
  std::vector<std::string> texts;  // when shown
  std::string table_header;        // "population" as it goes inside [...]; "" at the top
  std::string line;                // "pseen_spread = 10"
};
using DesignValues = std::vector<DesignValue>;
std::string read_design_values(const std::string& text, const std::string& file_name,
                               DesignValues* values);

// A design file's text from its entries alone, as a form writes back those
// it has no field for: the top's lines first, each table's under its header.
std::string design_text(const DesignValues& values);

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
