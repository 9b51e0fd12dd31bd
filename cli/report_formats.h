// The three forms of the report: a table for people, one JSON document and
// one CSV row per zone for programs and spreadsheets. Each returns the whole
// text, the same bytes for the same results.
#pragma once

#include <string>
#include <vector>

#include "cli/zone_result.h"

namespace dogpop_cli {

// Written into every JSON document; raised when its layout changes.
constexpr int kJsonFormatVersion = 1;

std::string format_table(const std::vector<ZoneResult>& zones);
std::string format_json(const std::vector<ZoneResult>& zones);
std::string format_csv(const std::vector<ZoneResult>& zones);

}  // namespace dogpop_cli
