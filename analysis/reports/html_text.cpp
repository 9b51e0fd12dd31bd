/*
 * Turns outside strings and numbers into text ready for HTML markup, on top of the project's own
 * text helpers.
 */
#include "analysis/reports/html_text.h"

#include <cstdio>

#include "dogpop_reports/printable_text.h"
#include "dogpop_text/number_text.h"

namespace dogpop_cli::report {

std::string escape_html(std::string_view raw) {
  // Control characters are replaced first, so the escapes put in their place pass through the
  // switch too. One pass over the text never escapes an ampersand it has just written.
  const std::string text = escape_control_characters(raw);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string user_text(std::string_view text) { return "<bdi>" + escape_html(text) + "</bdi>"; }

std::string fixed_text(double value, int decimals) {
  std::string s = dogpop_text::fixed(value, decimals);
  // Only a leading ASCII minus is swapped; exact_text keeps it, so programs can parse the number.
  if (s[0] == '-') s.replace(0, 1, "\u2212");
  return s;
}

std::string exact_text(double value) { return dogpop_text::exact(value); }

}  // namespace dogpop_cli::report
