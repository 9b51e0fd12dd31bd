// The street counts' dispersion test on counts worked by hand.
#include "analysis/goodness_of_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/quantiles.h"

namespace dogpop_analysis {
namespace {

// Surveys with the given counts and the fitted standard deviations.
std::vector<StreetSurveyFit> surveys(std::vector<int> k, std::vector<int> m, double sd_k, double sd_m) {
  std::vector<StreetSurveyFit> out;
  for (size_t s = 0; s < k.size(); ++s) out.push_back({k[s], m[s], 0.0, sd_k, 0.0, sd_m});
  return out;
}

TEST(StreetSpreadTest, WorkedCases) {
  struct Case {
    const char* what;
    std::vector<int> k, m;
    double sd_k, sd_m;
    double statistic;
    int df;
  } cases[] = {
      // Deviations from the means 12 and 4: (4 + 4) / 4 + (1 + 1) / 1.
      {"two surveys", {10, 14}, {3, 5}, 2.0, 1.0, 4.0, 2},
      // Means 20 and 6: (100 + 0 + 100) / 25 + (4 + 0 + 4) / 4.
      {"three surveys", {10, 20, 30}, {4, 6, 8}, 5.0, 2.0, 10.0, 4},
      {"counts all alike", {7, 7, 7, 7}, {2, 2, 2, 2}, 3.0, 1.5, 0.0, 6},
      // No marked dog unconfined: the marked counts have no spread to test.
      {"marked variance 0", {10, 14}, {0, 0}, 2.0, 0.0, 2.0, 1},
  };
  for (const Case& c : cases) {
    const std::optional<GoodnessOfFit> g = street_spread_test(surveys(c.k, c.m, c.sd_k, c.sd_m));
    ASSERT_TRUE(g) << c.what;
    EXPECT_NEAR(g->statistic, c.statistic, 1e-12) << c.what;
    EXPECT_EQ(g->df, c.df) << c.what;
    EXPECT_DOUBLE_EQ(g->p_value, chi_square_upper_tail(c.statistic, c.df)) << c.what;
    EXPECT_EQ(g->method, kStreetSpreadMethod);
  }
}

TEST(StreetSpreadTest, WhereNothingOrEverythingIsRuledOut) {
  EXPECT_FALSE(street_spread_test(surveys({12}, {3}, 2.0, 1.0))) << "one survey has no spread";
  EXPECT_FALSE(street_spread_test({}));
  EXPECT_FALSE(street_spread_test(surveys({5, 5}, {0, 0}, 0.0, 0.0))) << "no variance, no spread";
  // Counts the fit says cannot differ, differing: the model is ruled out.
  const std::optional<GoodnessOfFit> g = street_spread_test(surveys({10, 14}, {0, 1}, 2.0, 0.0));
  ASSERT_TRUE(g);
  EXPECT_TRUE(std::isinf(g->statistic));
  EXPECT_EQ(g->p_value, 0.0);
}

TEST(GoodnessOfFitSentence, SaysWhatTheTestFound) {
  GoodnessOfFit g{30.0, 4, 0.003, kStreetSpreadMethod};
  EXPECT_EQ(goodness_of_fit_sentence(g),
            "the street counts vary more from survey to survey than the model allows (p = 0.003): "
            "detection probably changed between surveys");
  g.p_value = 0.41;
  EXPECT_EQ(goodness_of_fit_sentence(g), "the street counts vary from survey to survey as the model allows (p = 0.41)");
  EXPECT_NE(goodness_of_fit_sentence(std::nullopt).find("cannot be tested"), std::string::npos);
}

}  // namespace
}  // namespace dogpop_analysis
