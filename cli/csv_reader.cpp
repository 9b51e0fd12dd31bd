#include "cli/csv_reader.h"

namespace dogpop_cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The separator is whichever of ',' and ';' occurs more often outside quotes
// on the first line; a file with neither is read with ','.
char detect_separator(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

// Walks the text one character at a time, keeping track of line and column.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool done() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  int line() const { return line_; }
  int column() const { return column_; }

  // Consumes one character; a line end (LF, CRLF or CR) comes back as '\n'.
  char take() {
    char c = text_[pos_++];
    if (c == '\r') {
      if (!done() && text_[pos_] == '\n') ++pos_;
      c = '\n';
    }
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if (done() || !is_continuation_byte(text_[pos_])) {
      ++column_;  // the next byte starts a new character
    }
    return c;
  }

  bool at_line_end() const { return peek() == '\n' || peek() == '\r'; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

bool all_empty(const CsvRow& row) {
  for (const CsvField& f : row.fields) {
    if (!f.text.empty()) return false;
  }
  return true;
}

}  // namespace

bool read_csv(std::string_view text, CsvTable* table, CsvError* error) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  table->separator = detect_separator(text);
  table->rows.clear();
  const char sep = table->separator;
  Cursor cur(text);
  CsvRow row;
  row.line = 1;
  while (true) {
    CsvField field;
    field.line = cur.line();
    field.column = cur.column();
    if (!cur.done() && cur.peek() == '"') {
      cur.take();
      bool closed = false;
      while (!cur.done()) {
        char c = cur.take();
        if (c == '"') {
          if (!cur.done() && cur.peek() == '"') {
            cur.take();
            field.text += '"';
            continue;
          }
          closed = true;
          break;
        }
        field.text += c;
      }
      if (!closed) {
        *error = {field.line, field.column, "quoted field is never closed"};
        return false;
      }
      if (!cur.done() && cur.peek() != sep && !cur.at_line_end()) {
        *error = {cur.line(), cur.column(),
                  std::string("unexpected character after a closing quote (expected '") + sep +
                      "' or the end of the line)"};
        return false;
      }
    } else {
      while (!cur.done() && cur.peek() != sep && !cur.at_line_end()) {
        if (cur.peek() == '"') {
          *error = {cur.line(), cur.column(),
                    "quote inside an unquoted field (quote the whole field and double the quote)"};
          return false;
        }
        field.text += cur.take();
      }
    }
    row.fields.push_back(std::move(field));
    if (cur.done()) break;
    if (cur.take() == sep) continue;
    // A line end closes the row.
    if (!all_empty(row)) table->rows.push_back(std::move(row));
    row = CsvRow{};
    row.line = cur.line();
    if (cur.done()) break;
  }
  if (!row.fields.empty() && !all_empty(row)) table->rows.push_back(std::move(row));
  table->last_line = cur.line();
  return true;
}

}  // namespace dogpop_cli
