// Turns the text of a survey file into validated zones, or into one message
// for every defect found, each naming the line and column it concerns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
  // The spreadsheet's column, from 1 (A); 0 when the problem is the whole
  // line's (a column missing from the header) or the whole file's.
  std::int64_t column = 0;
  std::string header;  // that column's name in the header row, "" if none
  std::string message;
};

// A row read and not fitted, because it totals the zones.
struct LeftOutRow {
  std::int64_t line = 0;
  std::string name;
  bool by_name = false;  // its name says it is a total; else its counts are the sums
};

struct SurveyReadOptions {
  bool keep_total_rows = false;  // fit a row of totals as a zone
  // Check the text in a first reading and keep no zone: SurveyZones reads
  // them again one at a time, so a file's zones take no memory.
  bool zones_on_demand = false;
};

struct SurveyFile {
  std::vector<SurveyZone> zones;  // every zone, unless read on demand
  size_t zone_count = 0;          // the zones, kept or not; 0 with problems
  std::int64_t sums_line = 0;     // the line of a row of sums left out, else 0
  std::vector<FileProblem> problems;  // empty when every zone can be fitted
  std::vector<LeftOutRow> rows_left_out;  // rows of totals, in the file's order
  // 0 when the file was UTF-8; else it was read as Windows-1252 and this is
  // the first line that was not UTF-8.
  std::int64_t windows1252_from_line = 0;
  char separator = ',';  // ',' or ';', as the header row has it
};

// Header names match whatever their case and surrounding blanks. Checks every
// count and every relation the model needs, so that nothing that reaches the
// library can make it fail. Zone names come back as UTF-8 whatever the
// file's encoding.
SurveyFile parse_survey_file(std::string text, const SurveyReadOptions& options = {});

// The note for standard error when the file was not UTF-8, "" when it was.
std::string encoding_note(const std::string& file, const SurveyFile& survey);

// "FILE: line 7, column F `m2`: message", the form every bad-input line
// takes: the line, the column by its letter and its header's name.
std::string format_problem(const std::string& file, const FileProblem& problem);

// "FILE: line 42: zone "TOTAL" is left out ...", one for each row left out.
std::string left_out_note(const std::string& file, const LeftOutRow& row);

class SurveySource;

// A file read and parsed, with every text shown of it ready.
struct SurveyRead {
  std::string name;
  SurveyFile file;
  std::vector<std::string> problem_texts;  // one per problem, as format_problem gives it
  std::string encoding_note;
  std::string notes;  // every note to show, one a line: the encoding's, then each row left out
  SurveyReadOptions options;
  std::unique_ptr<SurveySource> source;  // the text again, for zones read on demand
  SurveyRead();
  ~SurveyRead();  // out of line: the C interface's file holds no code of its own
};

// The zones of a file read without problems, from the first, one at a time:
// those kept, or those read again from the text. Several may read one file
// at once, each from its own thread.
class SurveyZones {
 public:
  explicit SurveyZones(const SurveyRead& read);
  ~SurveyZones();
  // The next zone; false after the last, or when the file no longer reads
  // as it did (changed()).
  bool next(SurveyZone* zone);
  bool changed() const { return changed_; }
  // "FILE: the file changed while it was read: read it again".
  std::string changed_problem() const;

 private:
  class Reading;
  const SurveyRead& read_;
  std::unique_ptr<Reading> reading_;
  size_t at_ = 0;
  bool changed_ = false;
};

// The file at `path`, read within kInputFileLimits and named by its path.
void read_survey_path(const std::string& path, SurveyRead* out,
                      const SurveyReadOptions& options = {});

// `text` in memory, within the same limits, named `name`.
void read_survey_memory(std::string_view text, const std::string& name, SurveyRead* out,
                        const SurveyReadOptions& options = {});

}  // namespace dogpop_analysis
