// Numbers as every report shows them, one rule set for all: each digit as
// printf's would be (the exact binary value correctly rounded, the same on
// every platform and in the page), and a number that shows as zero shows no
// sign: -0.04 to one decimal is "0.0", never "-0.0", which reads as a sign
// the value does not have.
#pragma once

#include <string>

namespace dogpop_text {

// `decimals` digits after the point: printf's "%.*f".
std::string fixed(double value, int decimals);

// As fixed, with a sign always in front unless it shows as zero, whose
// sign is "+": a change or a bias ("+1.5", "-0.3", "+0.0").
std::string signed_fixed(double value, int decimals);

// Up to `digits` significant digits, trailing zeros dropped, in exponent
// form only where the value is that small or large: printf's "%.*g"
// (6 digits: "%g").
std::string significant(double value, int digits = 6);

// The value back exactly when read: 17 significant digits.
std::string exact(double value);

// The fewest digits that read back as the value, as a person would type it
// into a form: "100", "25.5", "0.1" (exponent form only where the value is
// that small or large).
std::string shortest(double value);

}  // namespace dogpop_text
