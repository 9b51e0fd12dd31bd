#include "platform/log_gamma.h"

#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct Reference {
  double x;
  double ln_gamma;
};

constexpr Reference kReference[] = {
#include "tests/log_gamma_reference.inc"
};

double call(double x, int* ifail) { return S14ABF(&x, ifail); }

TEST(LogGamma, MeetsItsAccuracyBoundAcrossTheRange) {
  double worst = 0.0;
  double worst_x = 0.0;
  for (const Reference& r : kReference) {
    int ifail = 1;
    const double got = call(r.x, &ifail);
    EXPECT_EQ(ifail, 0) << "x = " << r.x;
    const double scaled_error = std::fabs(got - r.ln_gamma) / std::fmax(1.0, std::fabs(r.ln_gamma));
    if (scaled_error > worst) {
      worst = scaled_error;
      worst_x = r.x;
    }
  }
  EXPECT_LE(worst, 1e-13) << "worst at x = " << worst_x;
  EXPECT_GT(sizeof kReference / sizeof kReference[0], 500u);
}

TEST(LogGamma, IntegersMatchLnFactorialExactly) {
  // ln(n!) straight from the table, including its last entry and just past it.
  EXPECT_EQ(dogpop::log_gamma(1.0), 0.0);
  EXPECT_EQ(dogpop::log_gamma(2.0), 0.0);
  EXPECT_EQ(dogpop::log_gamma(4.0), std::log(6.0));
  EXPECT_NEAR(dogpop::log_gamma(1025.0), dogpop::log_gamma(1024.0) + std::log(1024.0), 1e-11);
}

struct SpecialCase {
  double x;
  double expected;  // NaN when NaN is expected
  int status;
};

class LogGammaSpecial : public testing::TestWithParam<SpecialCase> {};

TEST_P(LogGammaSpecial, ReturnsValueAndStatus) {
  const SpecialCase c = GetParam();
  int ifail = 1;
  const double got = call(c.x, &ifail);
  EXPECT_EQ(ifail, c.status);
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(got));
  } else if (std::isinf(c.expected)) {
    EXPECT_EQ(got, c.expected);
  } else {
    EXPECT_NEAR(got, c.expected, 1e-13 * std::fmax(1.0, std::fabs(c.expected)));
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    PolesAndOddArguments, LogGammaSpecial,
    testing::Values(SpecialCase{0.0, kInf, dogpop::kLogGammaPole},
                    SpecialCase{-3.0, kInf, dogpop::kLogGammaPole},
                    SpecialCase{-kInf, kInf, dogpop::kLogGammaPole},
                    SpecialCase{kInf, kInf, dogpop::kLogGammaOverflow},
                    SpecialCase{1e306, kInf, dogpop::kLogGammaOverflow},
                    SpecialCase{kNaN, kNaN, dogpop::kLogGammaNotANumber},
                    // ln|Gamma(-0.5)| = ln(2 sqrt(pi)); ln|Gamma(-2.5)| = ln(8 sqrt(pi) / 15)
                    SpecialCase{-0.5, 1.2655121234846454, dogpop::kLogGammaOk},
                    SpecialCase{-2.5, -0.056243716497674054, dogpop::kLogGammaOk},
                    SpecialCase{4.9406564584124654e-324, 744.44007192138122, dogpop::kLogGammaOk}));

TEST(LogGamma, QuietUnlessAskedToReport) {
  testing::internal::CaptureStderr();
  int quiet = 1;
  call(0.0, &quiet);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  int noisy = 0;
  call(-1.0, &noisy);
  EXPECT_EQ(noisy, dogpop::kLogGammaPole);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dogpop: S14ABF: IFAIL = 1: the argument is zero or a negative integer\n");
}

TEST(LogGamma, WritesNoGlobalState) {
  // The C library's lgamma records the sign of Gamma(x) in signgam; ours
  // leaves it alone, also where Gamma(x) is negative.
  signgam = 12345;
  int ifail = 1;
  call(-0.5, &ifail);
  call(3.7, &ifail);
  EXPECT_EQ(signgam, 12345);
}

TEST(LogGamma, GivesTheSameBitsOnEveryThread) {
  double serial[64];
  for (int i = 0; i < 64; ++i) serial[i] = dogpop::log_gamma(0.37 * (i + 1));
  double parallel[2][64];
  auto work = [&parallel](int t) {
    for (int i = 0; i < 64; ++i) parallel[t][i] = dogpop::log_gamma(0.37 * (i + 1));
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(parallel[0][i], serial[i]);
    EXPECT_EQ(parallel[1][i], serial[i]);
  }
}

}  // namespace
