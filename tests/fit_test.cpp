// A complete fit of the worked example's data through N_E04JYF, as a host
// runs it.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "dogpop.h"
#include "worked_example.h"

namespace {

struct HostFit {
  dogpop_test::Blocks blocks;
  int n = 2;
  int ibound = 0;
  double bl[12] = {0.31, 0.01};  // TDOG above the 30 marked dogs, PSEEN 1..99 percent
  double bu[12] = {50.0, 0.99};
  double xc[12] = {1.0, 0.5};
  double f = 0.0;
  int iw[20];
  int liw = 20;
  double w[500];
  int lw = 500;
  int ifail = 1;

  void run() {
    N_E04JYF(&n, &ibound, bl, bu, xc, &f, iw, &liw, w, &lw, blocks.iuser.data(),
             blocks.user.data(), &ifail);
  }
};

// The trace records, each checked to carry the next counter value.
int count_trace_records(const std::string& trace) {
  std::istringstream lines(trace);
  int records = 0;
  for (std::string line; std::getline(lines, line);) {
    ++records;
    EXPECT_EQ(std::stoi(line), records);
  }
  return records;
}

TEST(Fit, WorkedExampleThroughTheEntryPoint) {
  HostFit fit;
  fit.blocks.at(100) = 0;
  testing::internal::CaptureStdout();
  fit.run();
  const std::string trace = testing::internal::GetCapturedStdout();

  EXPECT_EQ(fit.ifail, 0);
  const int evaluations = fit.blocks.at(100);
  EXPECT_EQ(count_trace_records(trace), std::min(evaluations, 19));

  // F is the objective at exactly XC, and no nearby point does better.
  dogpop_test::Blocks again;
  again.at(100) = 100;
  double fc = 0.0;
  FUNCT1(&fit.n, fit.xc, &fc, again.iuser.data(), again.user.data());
  EXPECT_EQ(fc, fit.f);
  for (int i = 0; i < 2; ++i) {
    for (double h : {-1e-4, 1e-4}) {
      double probe[12] = {fit.xc[0], fit.xc[1]};
      probe[i] += h * fit.xc[i];
      FUNCT1(&fit.n, probe, &fc, again.iuser.data(), again.user.data());
      EXPECT_GE(fc, fit.f);
    }
    EXPECT_EQ(fit.iw[i], 0);
    EXPECT_LT(std::fabs(fit.w[i]), 1e-3);
  }
  EXPECT_LT(fit.f, 17.5154527);  // better than the starting point
}

TEST(Fit, TraceStopsAfterTheNineteenthOfManyEvaluations) {
  // All six parameters free: far more than 19 evaluations.
  HostFit fit;
  fit.n = 6;
  const double lower[6] = {0.31, 0.01, 0.01, 0.01, 0.01, 0.0};
  const double upper[6] = {50.0, 0.99, 0.99, 0.99, 0.99, 50.0};
  const double start[6] = {1.0, 0.5, 0.3, 0.4, 0.6, 2.0};
  for (int i = 0; i < 6; ++i) {
    fit.bl[i] = lower[i];
    fit.bu[i] = upper[i];
    fit.xc[i] = start[i];
  }
  fit.blocks.at(100) = 0;
  testing::internal::CaptureStdout();
  fit.run();
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_EQ(fit.ifail, 0);
  EXPECT_GT(fit.blocks.at(100), 19);
  EXPECT_EQ(count_trace_records(trace), 19);
}

TEST(Fit, CounterCarriesOnFromItsStartingValue) {
  HostFit first;
  first.blocks.at(100) = 19;  // no trace
  testing::internal::CaptureStdout();
  first.run();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  HostFit second;
  second.blocks.at(100) = 1000;
  second.run();
  EXPECT_EQ(second.blocks.at(100) - 1000, first.blocks.at(100) - 19);
  EXPECT_EQ(second.f, first.f);
  EXPECT_EQ(second.xc[0], first.xc[0]);
}

}  // namespace
