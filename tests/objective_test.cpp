#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dogpop.h"
#include "worked_example.h"

namespace {

using dogpop_test::Blocks;

double funct1(Blocks& b, int n, const std::vector<double>& xc) {
  double padded[12] = {0};
  for (size_t i = 0; i < xc.size(); ++i) padded[i] = xc[i];
  double fc = 0.0;
  FUNCT1(&n, padded, &fc, b.iuser.data(), b.user.data());
  return fc;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Funct1, WorkedExample) {
  Blocks b;
  b.at(100) = 19;
  EXPECT_NEAR(funct1(b, 2, {1.0, 0.5}), 17.5154527, 5e-8);
  EXPECT_EQ(b.at(100), 20);
}

TEST(Funct1, WithoutFreeVariablesUsesTheFixedValues) {
  Blocks b;
  b.user[20] = 50;  // PSEEN's value: the worked example's 0.5
  b.at(100) = 0;
  testing::internal::CaptureStdout();
  const double fc = funct1(b, 0, {});
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(fc, 17.5154527, 5e-8);
  // The record holds ICALL and FC only.
  EXPECT_EQ(trace, "1 17.515452" + trace.substr(11));
  std::istringstream fields(trace);
  int icall;
  double value;
  std::string rest;
  fields >> icall >> value;
  std::getline(fields, rest);
  EXPECT_EQ(icall, 1);
  EXPECT_EQ(value, fc);  // read back bit for bit
  EXPECT_EQ(rest, "");
}

TEST(Funct1, TracesTheFirstNineteenCallsOnly) {
  Blocks b;
  b.at(100) = 0;
  testing::internal::CaptureStdout();
  double last = 0.0;
  for (int i = 0; i < 25; ++i) last = funct1(b, 2, {1.0 + 0.001 * i, 0.5});
  const std::vector<std::string> records = lines_of(testing::internal::GetCapturedStdout());
  EXPECT_EQ(b.at(100), 25);
  ASSERT_EQ(records.size(), 19u);
  for (int i = 0; i < 19; ++i) {
    std::istringstream fields(records[i]);
    int icall;
    double fc, x1, x2;
    fields >> icall >> fc >> x1 >> x2;
    EXPECT_EQ(icall, i + 1);
    EXPECT_EQ(x1, 1.0 + 0.001 * i);  // 17 digits read back to the same double
    EXPECT_EQ(x2, 0.5);
  }
  EXPECT_TRUE(std::isfinite(last));
}

TEST(Funct1, CounterFromNineteenOnWritesNoTrace) {
  Blocks b;
  b.at(100) = 19;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3; ++i) funct1(b, 2, {1.0, 0.5});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(b.at(100), 22);
}

TEST(Funct1, IgnoresWhatItDoesNotRead) {
  Blocks reference;
  reference.at(100) = 50;
  const double expected = funct1(reference, 2, {1.0, 0.5});
  Blocks b;
  b.at(100) = 50;
  b.at(7) = -123456;                                    // position 7
  b.at(3) = 77;                                         // IFREE(3..6) beyond N
  b.at(6) = -1;
  for (int p = 0; p < 6; ++p) b.user[4 * p + 2] = std::nan("");  // slots 3 and 4
  for (int p = 0; p < 6; ++p) b.user[4 * p + 3] = 1e300;
  for (int pos = 25; pos <= 99; ++pos) b.at(pos) = 424242;  // past the M counts
  for (int pos = 25; pos <= 100; ++pos) b.user[pos - 1] = -1.0;
  EXPECT_EQ(funct1(b, 2, {1.0, 0.5}), expected);
}

TEST(Funct1, LaterFreeVariableWinsForTheSameParameter) {
  Blocks b;
  b.at(100) = 50;
  b.at(1) = 1;
  b.at(2) = 1;
  b.user[20] = 50;  // PSEEN fixed at the example's value
  // TDOG comes from XC(2) = 1.0, so XC(1) does not matter.
  EXPECT_NEAR(funct1(b, 2, {55.0, 1.0}), 17.5154527, 5e-8);
}

TEST(Funct1, DecodesFiveStreetSurveysPacked) {
  Blocks b;
  b.at(100) = 50;
  b.at(16) = 5;
  const int counts[10] = {10, 11, 12, 13, 14, 1, 2, 3, 4, 5};
  for (int i = 0; i < 10; ++i) b.at(17 + i) = counts[i];
  dogpop_test::Survey s;
  s.isurv = 5;
  s.k = {10, 11, 12, 13, 14};
  s.m = {1, 2, 3, 4, 5};
  const double expected = -LOGLIK(&s.tdog, &s.sdog, &s.cum, &s.cm, &s.pseen, &s.isurv,
                                  s.k.data(), s.m.data(), &s.marked_confined,
                                  &s.marked_unconfined, &s.smc, &s.smucv, &s.smucuv, &s.sumc,
                                  &s.sumucv, &s.sumucuv, &s.uov);
  EXPECT_EQ(funct1(b, 2, {1.0, 0.5}), expected);
}

TEST(Funct1, ZeroScaleFactorIsNotGuarded) {
  Blocks b;
  b.at(100) = 50;
  b.user[1] = 0.0;  // FACT(1): TDOG = 1.0 / 0 = infinity
  EXPECT_FALSE(std::isfinite(funct1(b, 2, {1.0, 0.5})));
}

struct FatalCase {
  const char* name;
  int position;  // in IUSER
  int value;
  int n;
  const char* message;
};

class Funct1DeathTest : public testing::TestWithParam<FatalCase> {};

TEST_P(Funct1DeathTest, StopsWithOneLineNamingTheFault) {
  const FatalCase c = GetParam();
  Blocks b;
  b.at(100) = 50;
  b.at(c.position) = c.value;
  EXPECT_DEATH(funct1(b, c.n, {1.0, 0.5, 0.3, 0.4, 0.6, 0.2, 0.1}), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Funct1DeathTest,
    testing::Values(
        FatalCase{"TooManySurveys", 16, 7, 2,
                  "^dogpop: fatal error in FUNCT1: ISURV = 7 is outside 0\\.\\.5\n"},
        FatalCase{"FreeVariableOnUnfilledSlot", 2, 9, 2,
                  "fatal error in FUNCT1: FACT\\(9\\) is read but was never filled"},
        FatalCase{"FreeVariableOnSlotSeven", 1, 7, 2, "FACT\\(7\\) is read but was never filled"},
        FatalCase{"FreeVariableZero", 2, 0, 2, "FACT\\(0\\) is outside FACT\\(1\\.\\.11\\)"},
        FatalCase{"FreeVariableNegative", 1, -2, 2, "FACT\\(-2\\) is outside"},
        FatalCase{"FreeVariableTooLarge", 2, 12, 2, "FACT\\(12\\) is outside"},
        FatalCase{"MoreThanSixFreeVariables", 1, 1, 7,
                  "IFREE\\(7\\) is read but was never filled"},
        FatalCase{"CounterAtLargestInteger", 100, INT_MAX, 2,
                  "fatal error in FUNCT1: the evaluation counter IUSER\\(100\\) overflows"}),
    [](const testing::TestParamInfo<FatalCase>& param_info) { return param_info.param.name; });

TEST(Funct1DeathTest, FatalErrorKeepsTheTraceSoFar) {
  // The records written before the fault are flushed, not lost in a buffer.
  const std::string path = testing::TempDir() + "dogpop_trace_before_fault.txt";
  EXPECT_DEATH(
      {
        if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::_Exit(3);
        Blocks b;
        b.at(100) = 0;
        funct1(b, 2, {1.0, 0.5});
        b.at(16) = 6;
        funct1(b, 2, {1.0, 0.5});
      },
      "ISURV = 6");
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[256] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_EQ(std::string(line).rfind("1 17.515452", 0), 0u) << line;
}

}  // namespace
