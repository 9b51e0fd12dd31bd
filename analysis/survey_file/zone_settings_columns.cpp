/*
 * Turns a survey file's zone-setting columns into numbers the fit can use. A header name is
 * matched to a column index, that index selects which setting a cell fills, and the same index
 * gives back the name in lower case. A cell is parsed, then tried alone in otherwise default run
 * settings, and reaches the zone's own settings only if that check finds no problem.
 */
#include "analysis/survey_file/zone_settings_columns.h"

#include <cctype>
#include <optional>

#include "dogpop_text/decimal_text.h"
#include "analysis/fit_settings.h"
#include "analysis/input_checks.h"
#include "analysis/parameters.h"

namespace dogpop_analysis {
namespace {

// Indices below DOGPOP_PARAMETER_COUNT are the parameters' own, so these two must come after them.
constexpr int kMarkRetentionColumn = DOGPOP_PARAMETER_COUNT;
constexpr int kSightingRatioColumn = DOGPOP_PARAMETER_COUNT + 1;
const std::string kFixPrefix = "fix_";
const std::string kMarkRetentionName = "mark_retention";
const std::string kSightingRatioName = "marked_sighting_ratio";

}  // namespace

int zone_setting_column(const std::string& name) {
  if (name == kMarkRetentionName) return kMarkRetentionColumn;
  if (name == kSightingRatioName) return kSightingRatioColumn;
  if (name.compare(0, kFixPrefix.size(), kFixPrefix) != 0) return -1;
  return parameter_by_name(name.substr(kFixPrefix.size())).value_or(-1);
}

std::string zone_setting_column_name(int column) {
  if (column == kMarkRetentionColumn) return kMarkRetentionName;
  if (column == kSightingRatioColumn) return kSightingRatioName;
  std::string name = kFixPrefix + parameter_name(column);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string read_zone_setting(int column, const std::string& text, dogpop_zone_settings* own) {
  const std::optional<double> v = decimal_number(text);
  if (!v) {
    const std::string why = real_decimal_problem(text);
    // An empty reason means the text is a well-formed decimal that still gave no value, hence too
    // large.
    return why.empty() ? "\"" + text + "\" is too large" : why;
  }
  // The run's settings with this one value, through the run's own checks.
  FitSettings alone;
  if (column == kMarkRetentionColumn) {
    alone.mark_retention = *v;
  } else if (column == kSightingRatioColumn) {
    alone.marked_sighting_ratio = *v;
  } else {
    // Indexes by column unchecked, so the -1 of an unknown header must never get here.
    alone.parameter[column].fixed = *v;
  }
  // Only this cell differs from the defaults, and returning here leaves *own untouched.
  if (const std::vector<Problem> problems = check_settings(alone); !problems.empty()) {
    return problems.front().message;
  }
  if (column == kMarkRetentionColumn) {
    own->has_mark_retention = 1;
    own->mark_retention = *v;
  } else if (column == kSightingRatioColumn) {
    own->has_marked_sighting_ratio = 1;
    own->marked_sighting_ratio = *v;
  } else {
    own->has_fixed[column] = 1;
    own->fixed[column] = *v;
  }
  return "";
}

}  // namespace dogpop_analysis
