/*
 * Copies text one UTF-8 sequence at a time, replacing hidden characters and bytes that form no
 * sequence with backslash escapes, and leaving the rest byte for byte as it was.
 */
#include "dogpop_reports/printable_text.h"

#include <cstdio>

#include "dogpop_text/hidden_characters.h"

namespace dogpop_cli {
namespace {

void append_escape(const char* format, unsigned value, std::string* out) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  *out += buf;
}

}  // namespace

std::string escape_control_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t length = dogpop_analysis::utf8_sequence_length(text.substr(i));
    // Skipping just one byte lets a good sequence right after a stray byte still be decoded.
    if (length == 0) {
      append_escape("\\x%02x", b, &out);
      ++i;
      continue;
    }
    const char32_t c = dogpop_analysis::utf8_code_point(text.substr(i), length);
    if (dogpop_analysis::is_hidden_character(c)) {
      append_escape(c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c), &out);
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace dogpop_cli
