// The command's zones from a survey file, read by the analysis layer's reader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/io/survey_zone.h"

namespace dogpop_cli {

struct SurveyInput {
  std::vector<ZoneData> zones;         // empty when there are problems
  std::vector<std::string> problems;   // each as standard error shows it
  std::string encoding_note;           // "" when the file was UTF-8
};

// A survey file as the reader holds it, for a run that takes its zones one
// at a time instead of copying them all.
struct SurveyFile {
  std::unique_ptr<dogpop_survey_file, decltype(&dogpop_survey_file_free)> handle{
      nullptr, &dogpop_survey_file_free};
  std::vector<std::string> problems;  // each as standard error shows it
  std::string encoding_note;          // "" when the file was UTF-8
  size_t zone_count() const;          // 0 when there are problems
  ZoneData zone(size_t index) const;
};

SurveyFile open_survey_file(const std::string& path);

SurveyInput read_survey_input(const std::string& path);

// The same from text in memory, named `name` in the problems.
SurveyInput read_survey_text(const std::string& text, const std::string& name);

}  // namespace dogpop_cli
