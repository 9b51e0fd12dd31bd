// A small reader for the CSV that spreadsheets and survey apps write: an
// optional UTF-8 byte-order mark, LF, CRLF or CR line ends, fields quoted
// with '"' (a doubled quote inside stands for one, line breaks allowed) and
// ',' or ';' as separator, chosen from the header line. Every field keeps the
// line and column where it starts, so later checks can point at it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dogpop_cli {

struct CsvField {
  std::string text;  // unquoted, doubled quotes undone; nothing trimmed
  int line = 0;      // 1-based physical line of the field's first character
  int column = 0;    // 1-based character (not byte) column on that line
};

struct CsvRow {
  int line = 0;
  std::vector<CsvField> fields;
};

struct CsvError {
  int line = 0;
  int column = 0;
  std::string message;
};

struct CsvTable {
  char separator = ',';
  std::vector<CsvRow> rows;  // rows whose fields are all empty are left out
  int last_line = 0;         // number of the last physical line read
};

// Splits `text` into rows. Returns false and fills *error on the first
// malformed quote; *table then holds the rows read before it.
bool read_csv(std::string_view text, CsvTable* table, CsvError* error);

}  // namespace dogpop_cli
