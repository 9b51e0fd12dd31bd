// The command's zones from a survey file, read by the analysis layer's reader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dogpop_run_setup/survey_zone.h"

namespace dogpop_cli {

// What to tell before the report: the file's encoding when it was not
// UTF-8, each row of totals left out.
using SurveyNotes = std::vector<std::string>;

struct SurveyInput {
  std::vector<SurveyFileZone> zones;         // empty when there are problems
  std::vector<std::string> problems;   // each as standard error shows it
  SurveyNotes notes;
  char separator = ',';                // the file's: ',' or ';'
};

// A survey file as the reader holds it, for a run that takes its zones one
// at a time instead of copying them all.
struct SurveyFile {
  std::unique_ptr<dogpop_survey_file, decltype(&dogpop_survey_file_free)> handle{
      nullptr, &dogpop_survey_file_free};
  std::vector<std::string> problems;  // each as standard error shows it
  SurveyNotes notes;
  char separator = ',';
  size_t zone_count() const;          // 0 when there are problems
  SurveyFileZone zone(size_t index) const;
};

// keep_total_rows: fit a row of totals as a zone rather than leave it out.
// on_demand: the file is checked now and its zones read again one at a
// time by a fit run, and only inside it (DOGPOP_SURVEY_ZONES_ON_DEMAND).
SurveyFile open_survey_file(const std::string& path, bool keep_total_rows = false,
                            bool on_demand = false);

SurveyInput read_survey_input(const std::string& path, bool keep_total_rows = false);

// The same from text in memory, named `name` in the problems.
SurveyInput read_survey_text(const std::string& text, const std::string& name,
                             bool keep_total_rows = false);

// "FILE: line 4: zone "North": PROBLEM", a zone the settings cannot fit.
std::string zone_problem_line(const std::string& file, const SurveyFileZone& zone,
                              const std::string& problem);

}  // namespace dogpop_cli
