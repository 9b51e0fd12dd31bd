// The survey file's optional columns that give one zone settings of its own
// (fix_CUM, mark_retention, ...): which they are, and each cell checked as
// the run's own --fix, --mark-retention and --marked-sighting-ratio are.
#pragma once

#include <string>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

// fix_TDOG .. fix_PSEEN are 0 .. 5, then mark_retention and marked_sighting_ratio.
constexpr int kZoneSettingColumns = DOGPOP_PARAMETER_COUNT + 2;

// The column a header name (lower case) stands for, or -1.
int zone_setting_column(const std::string& name);

// The name (lower case) of setting column `column`, 0 .. kZoneSettingColumns - 1.
std::string zone_setting_column_name(int column);

// Reads the cell `text` (trimmed, not empty) of setting column `column` into
// *own; "" when it holds, else why not, without the column's name.
std::string read_zone_setting(int column, const std::string& text, dogpop_zone_settings* own);

}  // namespace dogpop_analysis
