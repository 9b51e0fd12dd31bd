// Turns the text of a survey file into validated zones, or into one message
// for every defect found, each naming the line and column it concerns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/zone_data.h"

namespace dogpop_cli {

struct InputProblem {
  int line = 0;
  int column = 0;
  std::string message;
};

struct SurveyFile {
  std::vector<ZoneData> zones;
  std::vector<InputProblem> problems;  // empty when every zone can be fitted
};

// Header names match whatever their case and surrounding blanks. Checks every
// count and every relation the model needs, so that nothing that reaches the
// library can make it fail.
SurveyFile parse_survey_file(std::string_view text);

// "FILE:LINE:COLUMN: message", the form every bad-input line takes.
std::string format_problem(const std::string& file, const InputProblem& problem);

}  // namespace dogpop_cli
