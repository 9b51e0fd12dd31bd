// A small reader for the CSV that spreadsheets and survey apps write: an
// optional UTF-8 byte-order mark, LF, CRLF or CR line ends, fields quoted
// with '"' (a doubled quote inside stands for one, line breaks allowed) and
// ',' or ';' as separator, chosen from the header line. Every field keeps the
// line and column where it starts, so later checks can point at it.
//
// Rows come one at a time, so a large file is never held twice: once as its
// text and once more as rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dogpop_analysis {

// Lines and columns of files of any size: 64 bits, so no count wraps.
using TextCount = std::int64_t;

struct TextPosition {
  TextCount line = 1;    // 1-based physical line
  TextCount column = 1;  // 1-based character (not byte) column on that line
};

struct CsvField {
  std::string text;     // unquoted, doubled quotes undone; nothing trimmed
  TextCount line = 0;   // where the field's first character is
  TextCount column = 0;
};

struct CsvRow {
  TextCount line = 0;
  std::vector<CsvField> fields;
};

struct CsvError {
  TextCount line = 0;
  TextCount column = 0;
  TextCount field = 0;  // from 0: the field of its row the error is in
  std::string message;
};

class CsvReader {
 public:
  // `text` must outlive the reader. `start` is the position of the text's
  // first character (after any byte-order mark).
  explicit CsvReader(std::string_view text, TextPosition start = {});

  // Text that comes in pieces: `more` appends the next piece to its
  // argument and returns false once the text has ended. The reader holds
  // what it has not read yet of the last piece, and a row longer than a
  // piece while it reads it.
  using MoreText = std::function<bool(std::string*)>;
  explicit CsvReader(MoreText more);

  char separator() const { return separator_; }

  enum class Step { kRow, kEnd, kError };
  // The next row whose fields are not all empty; kError fills *error on the
  // first malformed quote, after which the reader stays at kError.
  Step next(CsvRow* row, CsvError* error);

  // The position just past what has been read.
  TextPosition position() const { return {line_, column_}; }

 private:
  // At the end of the text (reading the next piece first when it comes in pieces).
  bool done() { return pos_ >= text_.size() && !refill(); }
  bool refill();
  char peek() const { return text_[pos_]; }
  bool at_line_end() const { return peek() == '\n' || peek() == '\r'; }
  char take();
  Step read_row(CsvRow* row, CsvError* error);

  std::string_view text_;
  size_t pos_ = 0;
  TextCount line_ = 1;
  TextCount column_ = 1;
  char separator_ = ',';
  MoreText more_;       // empty for text held whole
  std::string pieces_;  // what text_ views when the text comes in pieces
  bool failed_ = false;
  bool finished_ = false;
};

struct CsvTable {
  char separator = ',';
  std::vector<CsvRow> rows;  // rows whose fields are all empty are left out
  TextCount last_line = 0;   // number of the last physical line read
};

// Splits `text` into rows. Returns false and fills *error on the first
// malformed quote; *table then holds the rows read before it.
bool read_csv(std::string_view text, CsvTable* table, CsvError* error);

}  // namespace dogpop_analysis
