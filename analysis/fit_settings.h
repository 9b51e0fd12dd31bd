// What the user may say about each parameter: a value to hold it at, a start
// value, bounds that narrow the range the data allow, and a scale factor.
#pragma once

#include <optional>
#include <string>

#include "analysis/parameters.h"
#include "analysis/zone_data.h"

namespace dogpop_analysis {

struct ParameterSetting {
  std::optional<double> fixed, start, lower, upper, scale;
};

struct FitSettings {
  std::array<ParameterSetting, kParameterCount> parameter;
  double coverage_target = DOGPOP_DEFAULT_COVERAGE_TARGET;  // percent of all dogs
  double level = DOGPOP_DEFAULT_LEVEL;  // of the profile intervals
  double mark_retention = 100;   // percent of marks recognised on the street
  double marked_sighting_ratio = 1;
  bool corrected() const { return mark_retention != 100 || marked_sighting_ratio != 1; }
  int model = DOGPOP_DEFAULT_MODEL;  // enum dogpop_model
};

// The zone's counts with the settings' known corrections.
ZoneData corrected_zone(const dogpop_zone& zone, const FitSettings& settings);

FitSettings fit_settings(const dogpop_settings& settings);

}  // namespace dogpop_analysis
