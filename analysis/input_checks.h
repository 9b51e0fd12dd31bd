// Everything that must hold of a zone's counts and the user's settings
// before a fit: each a count, the counts consistent with each other, the
// settings inside the model's domain and consistent with each other and with
// the zone. Whatever passes cannot make the library fail.
#pragma once

#include <string>
#include <vector>

#include "dogpop_analysis.h"
#include "analysis/fit_settings.h"

namespace dogpop_analysis {

struct Problem {
  int subject = DOGPOP_SUBJECT_ZONE;
  int parameter = -1;
  int survey = 0;
  std::string field;
  std::string message;
};

// A problem with the setting `what` ("fixed", "lower", ...) of parameter p.
Problem settings_problem(int parameter, const std::string& what, std::string message);

// The zone's counts alone.
std::vector<Problem> check_zone(const dogpop_zone& zone);

// The settings alone.
std::vector<Problem> check_settings(const FitSettings& settings);

// A value as the problems quote it ("30", "0.5", "1e+06").
std::string number_text(double v);

// Copies up to DOGPOP_MAX_PROBLEMS into *out (which may be null); returns
// the number found.
int report_problems(const std::vector<Problem>& problems, dogpop_problems* out);

}  // namespace dogpop_analysis
