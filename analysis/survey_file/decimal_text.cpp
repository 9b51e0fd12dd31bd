#include "dogpop_text/decimal_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace dogpop_analysis {
namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Digits from *i on; false when there are none.
bool digits(const std::string& s, size_t* i) {
  const size_t from = *i;
  while (*i < s.size() && digit(s[*i])) ++*i;
  return *i > from;
}

void sign(const std::string& s, size_t* i) {
  if (*i < s.size() && (s[*i] == '+' || s[*i] == '-')) ++*i;
}

bool is_real_decimal(const std::string& s) {
  size_t i = 0;
  sign(s, &i);
  const bool whole_part = digits(s, &i);
  bool fraction = false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits(s, &i);
  }
  if (!whole_part && !fraction) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    sign(s, &i);
    if (!digits(s, &i)) return false;
  }
  return i == s.size();
}

}  // namespace

std::string whole_decimal_problem(const std::string& text) {
  size_t i = 0;
  sign(text, &i);
  if (digits(text, &i) && i == text.size()) return "";
  std::string why = "\"" + text + "\" is not a whole number written in decimal digits";
  if (is_real_decimal(text)) {
    const double v = std::strtod(text.c_str(), nullptr);
    // The digits to write instead, where there are a sensible number of them.
    constexpr double kLargestSuggested = 1e15;
    if (v == std::floor(v) && std::fabs(v) <= kLargestSuggested) {
      why += " (write " + std::to_string(static_cast<long long>(v)) + ")";
    }
  }
  return why;
}

std::string real_decimal_problem(const std::string& text) {
  if (is_real_decimal(text)) return "";
  return "\"" + text + "\" is not a decimal number (such as 12, 0.9 or 1.5e3)";
}

std::optional<double> decimal_number(const std::string& text) {
  if (!real_decimal_problem(text).empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace dogpop_analysis
