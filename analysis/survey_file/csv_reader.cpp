#include "dogpop_text/csv_reader.h"

namespace dogpop_analysis {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string_view without_byte_order_mark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// The separator is whichever of ',' and ';' occurs more often outside quotes
// on the first line; a file with neither is read with ','. *line_ended
// says whether the text held the first line's end.
char detect_separator(std::string_view text, bool* line_ended = nullptr) {
  TextCount commas = 0, semicolons = 0;
  bool quoted = false, ended = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') {
      ended = true;
      break;
    }
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  if (line_ended) *line_ended = ended;
  return semicolons > commas ? ';' : ',';
}

TextCount field_index(const CsvRow& row) { return static_cast<TextCount>(row.fields.size()); }

bool all_empty(const CsvRow& row) {
  for (const CsvField& f : row.fields) {
    if (!f.text.empty()) return false;
  }
  return true;
}

}  // namespace

CsvReader::CsvReader(std::string_view text, TextPosition start)
    : text_(without_byte_order_mark(text)),
      line_(start.line),
      column_(start.column),
      separator_(detect_separator(text_)) {}

CsvReader::CsvReader(MoreText more) : more_(std::move(more)) {
  // The separator comes from the whole first line, and a byte-order mark
  // from the first three bytes: read pieces until both are in.
  bool line_ended = false;
  while (!line_ended && more_(&pieces_)) detect_separator(pieces_, &line_ended);
  text_ = without_byte_order_mark(pieces_);
  pos_ = static_cast<size_t>(text_.data() - pieces_.data());
  text_ = pieces_;
  separator_ = detect_separator(std::string_view(pieces_).substr(pos_));
}

bool CsvReader::refill() {
  if (!more_) return false;
  // Fields are copied out as they are read: what is behind pos_ is done with.
  pieces_.erase(0, pos_);
  pos_ = 0;
  while (pieces_.empty()) {
    if (!more_(&pieces_)) {
      more_ = nullptr;
      break;
    }
  }
  text_ = pieces_;
  return !pieces_.empty();
}

// Consumes one character; a line end (LF, CRLF or CR) comes back as '\n'.
char CsvReader::take() {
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

CsvReader::Step CsvReader::next(CsvRow* row, CsvError* error) {
  if (failed_) return Step::kError;
  while (!finished_) {
    const Step step = read_row(row, error);
    if (step == Step::kError) {
      failed_ = true;
      return step;
    }
    if (!row->fields.empty() && !all_empty(*row)) return Step::kRow;
  }
  return Step::kEnd;
}

// One physical row, empty or not; sets finished_ at the end of the text.
CsvReader::Step CsvReader::read_row(CsvRow* row, CsvError* error) {
  const char sep = separator_;
  row->line = line_;
  row->fields.clear();
  while (true) {
    CsvField field;
    field.line = line_;
    field.column = column_;
    if (!done() && peek() == '"') {
      take();
      bool closed = false;
      while (!done()) {
        const char c = take();
        if (c == '"') {
          if (!done() && peek() == '"') {
            take();
            field.text += '"';
            continue;
          }
          closed = true;
          break;
        }
        field.text += c;
      }
      if (!closed) {
        *error = {field.line, field.column, field_index(*row), "quoted field is never closed"};
        return Step::kError;
      }
      if (!done() && peek() != sep && !at_line_end()) {
        *error = {line_, column_, field_index(*row),
                  std::string("unexpected character after a closing quote (expected '") + sep +
                      "' or the end of the line)"};
        return Step::kError;
      }
    } else {
      while (!done() && peek() != sep && !at_line_end()) {
        if (peek() == '"') {
          *error = {line_, column_, field_index(*row),
                    "quote inside an unquoted field (quote the whole field and double the quote)"};
          return Step::kError;
        }
        field.text += take();
      }
    }
    row->fields.push_back(std::move(field));
    if (done()) {
      finished_ = true;
      return Step::kRow;
    }
    if (take() == sep) continue;
    // A line end closes the row.
    if (done()) finished_ = true;
    return Step::kRow;
  }
}

bool read_csv(std::string_view text, CsvTable* table, CsvError* error) {
  CsvReader reader(text);
  table->separator = reader.separator();
  table->rows.clear();
  CsvRow row;
  CsvReader::Step step;
  while ((step = reader.next(&row, error)) == CsvReader::Step::kRow) table->rows.push_back(row);
  table->last_line = reader.position().line;
  return step == CsvReader::Step::kEnd;
}

}  // namespace dogpop_analysis
