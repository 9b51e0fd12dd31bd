// Each street survey its own chance of seeing a dog: the maximum of one
// variable it rests on, the likelihood maximised over the chances, and the
// choice between it and the base model zone by zone.
#include "analysis/survey_detection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/line_maximum.h"
#include "analysis/model_choice.h"
#include "analysis/tests/expected_counts.h"
#include "analysis/zone_fit.h"

namespace dogpop_analysis {
namespace {

TEST(LineMaximum, FindsTheTopInsideOrAtAnEnd) {
  struct Case {
    const char* what;
    double (*f)(double);
    double x;
    bool at_lower, at_upper;
  } cases[] = {
      {"a parabola's top", [](double x) { return -(x - 0.3) * (x - 0.3); }, 0.3, false, false},
      {"a rising line: its upper end", [](double x) { return x; }, 1.0, false, true},
      {"a falling line: its lower end", [](double x) { return -x; }, 0.0, true, false},
      {"a log-density's spike at the end", [](double x) { return -std::log(1.0 - x + 1e-12); }, 1.0,
       false, true},
  };
  for (const Case& c : cases) {
    const LineMaximum m = line_maximum(c.f, 0.0, 1.0, 1e-9);
    EXPECT_NEAR(m.x, c.x, 1e-7) << c.what;
    EXPECT_EQ(m.at_lower, c.at_lower) << c.what;
    EXPECT_EQ(m.at_upper, c.at_upper) << c.what;
    EXPECT_EQ(m.value, c.f(m.x)) << c.what;
  }
}

ZoneData variant_of(const ZoneData& z) { return with_survey_detection(z, 0.01, 99.99); }

// The chances maximised out can only raise the likelihood at any values,
// and where every survey counted the same, each survey's best chance is one
// and the same.
TEST(SurveyDetection, IsTheBaseModelWithEachChanceAtItsBest) {
  const ParameterValues v = {200, 40, 30, 40, 60, 50};
  ZoneData z = expected_counts();
  SurveyChances chances{};
  const double ll = survey_detection_loglik(variant_of(z), v, &chances);
  EXPECT_GE(ll, zone_loglik(z, v));
  z.k[0] = z.k[1] = 51;
  z.m[0] = z.m[1] = 9;
  survey_detection_loglik(variant_of(z), v, &chances);
  EXPECT_NEAR(chances[0].pseen, chances[1].pseen, 1e-6);
  ParameterValues at_best = v;
  at_best[kPseen] = chances[0].pseen;
  EXPECT_NEAR(survey_detection_loglik(variant_of(z), v), zone_loglik(z, at_best), 1e-9);
}

// A zone whose second survey saw twice the dogs of its first: the test of
// equal chances rejects, auto keeps the survey-detection model and names
// both AICs; with like surveys it keeps the base model, to the bit.
TEST(SurveyDetection, AutoKeepsItWhereTheChancesDiffer) {
  AnalysisOptions options;
  options.intervals = false;
  ZoneSetup setup;
  ZoneData alike = expected_counts();
  ASSERT_FALSE(set_up_zone(alike, FitSettings{}, &setup));
  const ZoneResult base = analyse_zone(alike, setup, options);
  const ZoneResult kept = analyse_zone_with_model(alike, setup, options, DOGPOP_MODEL_AUTO);
  EXPECT_EQ(kept.model, FittedModel::kBase);
  EXPECT_EQ(kept.loglik, base.loglik);
  EXPECT_EQ(kept.parameter[kTdog].value, base.parameter[kTdog].value);
  ASSERT_TRUE(kept.aic_base && kept.aic_survey_detection);

  ZoneData differ = expected_counts();
  differ.surveys = 3;
  const int k[] = {34, 52, 70}, m[] = {4, 9, 15};
  for (int i = 0; i < 3; ++i) differ.k[i] = k[i], differ.m[i] = m[i];
  ASSERT_FALSE(set_up_zone(differ, FitSettings{}, &setup));
  const ZoneResult chosen = analyse_zone_with_model(differ, setup, options, DOGPOP_MODEL_AUTO);
  EXPECT_EQ(chosen.model, FittedModel::kSurveyDetection);
  ASSERT_TRUE(chosen.aic_base && chosen.aic_survey_detection);
  EXPECT_LT(*chosen.aic_survey_detection, *chosen.aic_base);
  EXPECT_EQ(chosen.parameter[kPseen].role, Role::kPerSurvey);
  ASSERT_EQ(chosen.street.size(), 3u);
  EXPECT_LT(chosen.street[0].pseen, chosen.street[1].pseen);
  EXPECT_LT(chosen.street[1].pseen, chosen.street[2].pseen);
  EXPECT_EQ(chosen.estimated, 5 + 3);  // each survey's chance counts one
  EXPECT_FALSE(chosen.goodness_of_fit);

  // One street survey: the models are one, and the base model is fitted.
  ZoneData one = expected_counts();
  one.surveys = 1;
  ASSERT_FALSE(set_up_zone(one, FitSettings{}, &setup));
  EXPECT_EQ(analyse_zone_with_model(one, setup, options, DOGPOP_MODEL_SURVEY_DETECTION).model,
            FittedModel::kBase);
}

TEST(SurveyDetection, ModelsByName) {
  for (int m = DOGPOP_MODEL_BASE; m <= DOGPOP_MODEL_AUTO; ++m) EXPECT_EQ(model_by_name(model_name(m)), m);
  EXPECT_EQ(model_by_name("Survey-Detection"), DOGPOP_MODEL_SURVEY_DETECTION);
  EXPECT_EQ(model_by_name("survey detection"), -1);
  EXPECT_EQ(model_name(3), nullptr);
}

}  // namespace
}  // namespace dogpop_analysis
