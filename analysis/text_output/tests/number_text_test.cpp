// Numbers as text: the digits printf gives, and no sign on a zero.
#include "dogpop_text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace dogpop_text {
namespace {

std::string printf_text(const char* format, int digits, double v) {
  char buf[512];  // room for DBL_MAX's 309 digits and ten decimals
  std::snprintf(buf, sizeof buf, format, digits, v);
  return buf;
}

// Values where rounding is hard: halves that are and are not exact in
// binary, the largest and smallest reports meet, and the edges of %g's
// exponent form.
const double kValues[] = {0,       1,        -1,          0.5,        1.5,        2.5,
                          0.05,    0.15,     0.25,        0.35,       1.005,      2.675,
                          123.456, -123.456, 99.95,       99.949999,  1e-5,       1e-4,
                          0.0001234, 123456, 1234567,     1e15,       1e21,       -7.25e-3,
                          1.9207294103470622, 3.141592653589793, 1e-300, 5e-324, 700.5,
                          std::numeric_limits<double>::max()};

TEST(NumberText, TheDigitsAreThoseOfPrintf) {
  for (const double v : kValues) {
    if (v < 0 && std::fabs(v) < 0.5) continue;  // those that round to zero: below
    for (int d : {0, 1, 2, 4, 10}) EXPECT_EQ(fixed(v, d), printf_text("%.*f", d, v)) << v << " " << d;
    for (int g : {1, 4, 6, 10, 17}) EXPECT_EQ(significant(v, g), printf_text("%.*g", g, v)) << v << " " << g;
  }
  EXPECT_EQ(exact(0.1), "0.10000000000000001");
  EXPECT_EQ(significant(20), "20");
  EXPECT_EQ(significant(0.000012345), "1.2345e-05");
}

TEST(NumberText, TheShortestFormReadsBackAsTheValue) {
  for (const double v : kValues) {
    const std::string s = shortest(v);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
    EXPECT_LE(s.size(), exact(v).size()) << v;
  }
  EXPECT_EQ(shortest(100), "100");  // whole digits, not 1e+02
  EXPECT_EQ(shortest(25.5), "25.5");
  EXPECT_EQ(shortest(0.1), "0.1");
  EXPECT_EQ(shortest(-0.0), "0");
}

TEST(NumberText, ANumberShownAsZeroHasNoSign) {
  const struct {
    double value;
    int decimals;
    const char* fixed;
    const char* signed_fixed;
  } cases[] = {
      {-0.0, 1, "0.0", "+0.0"},   {-0.04, 1, "0.0", "+0.0"},  {-0.05, 1, "-0.1", "-0.1"},
      {-0.5, 0, "0", "+0"},        // a tie rounds to even: zero
      {-0.49, 0, "0", "+0"},      {-0.51, 0, "-1", "-1"},     {-1e-12, 4, "0.0000", "+0.0000"},
      {0.04, 1, "0.0", "+0.0"},   {1.25, 1, "1.2", "+1.2"},   {-1.25, 1, "-1.2", "-1.2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed(c.value, c.decimals), c.fixed) << c.value;
    EXPECT_EQ(signed_fixed(c.value, c.decimals), c.signed_fixed) << c.value;
  }
  EXPECT_EQ(significant(-0.0), "0");
  EXPECT_EQ(significant(-1e-300), "-1e-300");  // not zero: keeps its sign
  EXPECT_EQ(significant(-2.5, 1), "-2");
}

}  // namespace
}  // namespace dogpop_text
