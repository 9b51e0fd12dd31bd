#include "cli/io/printable_text.h"

#include <cstdio>

#include "dogpop_text/text_encoding.h"

namespace dogpop_cli {
namespace {

void append_escape(const char* format, unsigned value, std::string* out) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  *out += buf;
}

// The length of the well-formed UTF-8 sequence at the start of `rest`, 0 if none.
size_t sequence_length(std::string_view rest) {
  const unsigned char b = static_cast<unsigned char>(rest[0]);
  const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  const std::string_view head = rest.substr(0, length);
  return head.size() == length && dogpop_analysis::is_valid_utf8(head) ? length : 0;
}

// The code point of a well-formed sequence of `length` bytes.
unsigned code_point(std::string_view s, size_t length) {
  const auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(s[i])); };
  switch (length) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    case 3: return (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    default: return (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 | (b(3) & 0x3Fu);
  }
}

// Characters that draw nothing and yet change what is shown around them:
// the bidirectional controls reverse text, the separators break lines, the
// zero-width ones hide a difference between two names.
bool invisible_format_character(unsigned c) {
  return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

std::string escape_control_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t length = sequence_length(text.substr(i));
    if (length == 0) {
      append_escape("\\x%02x", b, &out);
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      append_escape("\\x%02x", b, &out);
      ++i;
    } else if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      append_escape("\\u%04x", static_cast<unsigned char>(text[i + 1]), &out);
      i += 2;
    } else if (invisible_format_character(code_point(text.substr(i), length))) {
      append_escape("\\u%04x", code_point(text.substr(i), length), &out);
      i += length;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace dogpop_cli
