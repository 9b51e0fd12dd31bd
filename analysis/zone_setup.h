// For one zone: which parameters are estimated, which are held, and which the
// data cannot inform; start values from simple moment estimates; bounds that
// keep every value meaningful; scale factors that make each scaled variable
// about 1 at the start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/input_checks.h"
#include "analysis/parameters.h"
#include "analysis/zone_data.h"

namespace dogpop_analysis {

// kPerSurvey: PSEEN in the survey-detection model, where each street survey
// has a chance of its own; the parameter then reports their mean.
enum class Role { kEstimated, kFixed, kNotIdentified, kPerSurvey };

struct ParameterSetup {
  Role role = Role::kEstimated;
  double start = 0;  // the start, or the value it is held at
  double lower = 0, upper = 0;  // natural units
  double scale = 1;  // XC = value * scale
  std::string why_not_identified;
};

struct ZoneSetup {
  std::array<ParameterSetup, kParameterCount> parameter;
  // Street dogs and the chance of seeing a dog cannot be told apart and
  // neither is fixed: the street counts would tie every other estimate to
  // whatever values the two were held at, so the fit leaves them out.
  bool street_surveys_left_out = false;
  std::vector<int> estimated() const;  // in parameter order
  ParameterValues starts() const;
};

// The moment estimates alone, before any settings are applied.
ParameterValues moment_estimates(const ZoneData& zone);

// Fills *setup from checked counts and settings. Returns nothing, or what
// about the settings does not fit this zone (a fixed TDOG below the zone's
// marked dogs, say).
std::optional<Problem> set_up_zone(const ZoneData& zone, const FitSettings& settings, ZoneSetup* setup);

}  // namespace dogpop_analysis
