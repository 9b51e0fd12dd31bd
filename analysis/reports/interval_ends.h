// What the ends of an interval are, in the words every report's flag or
// note column gives them, from each end's state: no report reads an end's
// state from its number.
#pragma once

#include <string>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli {

// "found", "at bound", "not found", "not searched": the JSON's and CSV's words.
inline std::string end_state_name(EndState state) {
  const char* name = dogpop_end_state_name(static_cast<int>(state));
  return name ? name : "";
}

// "both ends are bounds", "lower end is the bound", "upper end not found",
// ...; "" when both ends were found.
inline std::string interval_end_words(const Interval& in) {
  const bool lower_open = in.lower_end == EndState::kAtBound, upper_open = in.upper_end == EndState::kAtBound;
  if (lower_open && upper_open) return "both ends are bounds";
  std::string out;
  for (const bool upper : {false, true}) {
    const EndState state = upper ? in.upper_end : in.lower_end;
    const char* side = upper ? "upper" : "lower";
    std::string words;
    if (state == EndState::kAtBound) words = std::string(side) + " end is the bound";
    if (state == EndState::kNotFound) words = std::string(side) + " end not found";
    if (state == EndState::kNotSearched) words = std::string(side) + " end not searched";
    if (!words.empty()) out += (out.empty() ? "" : "; ") + words;
  }
  return out;
}

}  // namespace dogpop_cli
