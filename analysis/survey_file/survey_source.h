// The text of a survey file as UTF-8, to be read from its start as often as
// the reader needs: from memory, or piece by piece from a regular file that
// is never held whole, so a file's zones can be checked in one pass and
// handed over row by row in the next.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace dogpop_analysis {

class SurveySource {
 public:
  virtual ~SurveySource();
  // "" when the text can be read, else the one-line reason it cannot
  // ("cannot read PATH: ..."), as read_bounded_file words it.
  const std::string& problem() const { return problem_; }
  // What kind of workbook the bytes are, "" for text (workbook_kind).
  const std::string& workbook() const { return workbook_; }
  // 0 when the bytes were UTF-8, else the first line that was not: the
  // whole text is then read as Windows-1252.
  std::int64_t windows1252_from_line() const { return windows1252_from_line_; }

  // One reading from the start: the whole text, or the next piece of it.
  class Reading {
   public:
    virtual ~Reading();
    // The whole text at once when it is in memory, else null.
    virtual const std::string* whole() const { return nullptr; }
    // Appends the next piece to *text; false once the text has ended.
    virtual bool more(std::string* text) = 0;
    // After the last piece: whether the file changed since it was opened.
    virtual bool changed() const { return false; }
  };
  virtual std::unique_ptr<Reading> read() const = 0;

 protected:
  std::string problem_, workbook_;
  std::int64_t windows1252_from_line_ = 0;
};

// `raw` held in memory as UTF-8, within the survey file's limits; `name`
// names it in a problem.
std::unique_ptr<SurveySource> memory_source(std::string raw, const std::string& name);

// The file at `path`, named by it. A regular file is read in pieces (first
// once through for its limits and encoding) and held open, so a reading
// again reads the same file even if another took its name; anything else (a
// pipe, a device) is read whole into memory, as it cannot be read twice.
std::unique_ptr<SurveySource> file_source(const std::string& path);

}  // namespace dogpop_analysis
