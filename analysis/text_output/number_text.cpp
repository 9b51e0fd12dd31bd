#include "dogpop_text/number_text.h"

#include <fmt/format.h>

namespace dogpop_text {
namespace {

// Drops the minus sign of a number whose digits are all zero ("-0.0",
// "-0"): every report's one rule for negative zero.
std::string without_sign_of_zero(std::string s) {
  if (s.empty() || s[0] != '-') return s;
  const size_t end = s.find_first_of("eE");
  const std::string_view digits = std::string_view(s).substr(1, end == std::string::npos ? end : end - 1);
  if (digits.find_first_not_of("0.") == std::string_view::npos) s.erase(0, 1);
  return s;
}

}  // namespace

std::string fixed(double value, int decimals) {
  return without_sign_of_zero(fmt::format("{:.{}f}", value, decimals));
}

std::string signed_fixed(double value, int decimals) {
  std::string s = fixed(value, decimals);
  return s[0] == '-' ? s : "+" + s;
}

std::string significant(double value, int digits) {
  return without_sign_of_zero(fmt::format("{:.{}g}", value, digits));
}

std::string exact(double value) { return significant(value, 17); }

std::string shortest(double value) { return without_sign_of_zero(fmt::format("{}", value)); }

}  // namespace dogpop_text
