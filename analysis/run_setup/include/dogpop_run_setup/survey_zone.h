// One zone as read from a survey file: its name, where it was read, and its
// counts as the analysis layer takes them.
#pragma once

#include <cstdint>
#include <string>

#include "dogpop_analysis.h"

namespace dogpop_cli {

constexpr int kMaxSurveys = DOGPOP_MAX_SURVEYS;

struct SurveyFileZone {
  std::string name;
  std::int64_t line = 0;  // the file line the zone was read from
  dogpop_zone counts{};   // street surveys beyond counts.surveys stay 0
  dogpop_zone_settings own{};  // the survey file's settings for this zone alone
};

}  // namespace dogpop_cli
