#include "analysis/reports/html_text.h"

#include <cstdio>

#include "dogpop_reports/printable_text.h"

namespace dogpop_cli::report {

std::string escape_html(std::string_view raw) {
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
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // Rounding can leave "-0.0", which reads as a sign the value does not have.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (s[0] == '-') s.replace(0, 1, "\u2212");
  return s;
}

std::string exact_text(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return buf;
}

}  // namespace dogpop_cli::report
