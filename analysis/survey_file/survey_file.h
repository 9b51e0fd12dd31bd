// Turns the text of a survey file into validated zones, or into one message
// for every defect found, each naming the line and column it concerns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

// One zone as read: its name, the line its row starts on, and its counts.
struct SurveyZone {
  std::string name;
  std::int64_t line = 0;
  dogpop_zone counts{};  // street surveys beyond counts.surveys stay 0
  dogpop_zone_settings own{};  // from the optional columns, if any
};

struct FileProblem {
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::string message;
};

struct SurveyFile {
  std::vector<SurveyZone> zones;
  std::vector<FileProblem> problems;  // empty when every zone can be fitted
  // 0 when the file was UTF-8; else it was read as Windows-1252 and this is
  // the first line that was not UTF-8.
  std::int64_t windows1252_from_line = 0;
};

// Header names match whatever their case and surrounding blanks. Checks every
// count and every relation the model needs, so that nothing that reaches the
// library can make it fail. Zone names come back as UTF-8 whatever the
// file's encoding.
SurveyFile parse_survey_file(std::string text);

// The note for standard error when the file was not UTF-8, "" when it was.
std::string encoding_note(const std::string& file, const SurveyFile& survey);

// "FILE:LINE:COLUMN: message", the form every bad-input line takes.
std::string format_problem(const std::string& file, const FileProblem& problem);

// A file read and parsed, with every text shown of it ready.
struct SurveyRead {
  std::string name;
  SurveyFile file;
  std::vector<std::string> problem_texts;  // one per problem, "NAME:LINE:COLUMN: message"
  std::string encoding_note;
  ~SurveyRead();  // out of line: the C interface's file holds no code of its own
};

// The file at `path`, read within kInputFileLimits and named by its path.
void read_survey_path(const std::string& path, SurveyRead* out);

// `text` in memory, within the same limits, named `name`.
void read_survey_memory(std::string_view text, const std::string& name, SurveyRead* out);

}  // namespace dogpop_analysis
