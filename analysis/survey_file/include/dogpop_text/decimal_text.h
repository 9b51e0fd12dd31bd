// Numbers as a person types them into an option: decimal only, as the survey
// file's counts are, so that 0x10 is never sixteen nor 0x1p6 sixty-four
// behind the user's back, and every front end reads the same text alike.
#pragma once

#include <optional>
#include <string>

namespace dogpop_analysis {

// "" when `text` is a whole number in decimal digits with an optional sign
// ("12", "-3"), else why not, naming the text; 1e3 is refused as not written
// in digits, with the digits to write instead where it is a whole number.
std::string whole_decimal_problem(const std::string& text);

// "" when `text` is a decimal number ("0.9", "-2", "1.5e3", ".5"), else why
// not, naming the text: hexadecimal, inf and nan are not decimal numbers.
std::string real_decimal_problem(const std::string& text);

// The value of a decimal number as real_decimal_problem takes it; nullopt
// when it is not one or is too large for a double.
std::optional<double> decimal_number(const std::string& text);

}  // namespace dogpop_analysis
