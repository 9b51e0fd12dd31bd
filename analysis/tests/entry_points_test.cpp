// The analysis layer's C interface as a host sees it: what it refuses and
// why, and that what it returns is the maximum it claims to be.
#include "dogpop_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "dogpop.h"

namespace {

// Kibera North of the bundled example: five street surveys.
dogpop_zone kibera_north() {
  dogpop_zone z{};
  z.marked_confined = 88;
  z.marked_unconfined = 143;
  z.smc = 27, z.smucv = 23, z.smucuv = 26, z.sumc = 14, z.sumucv = 27, z.sumucuv = 22;
  z.surveys = 5;
  const int k[] = {64, 50, 57, 43, 66}, m[] = {28, 29, 42, 30, 35};
  for (int s = 0; s < 5; ++s) z.k[s] = k[s], z.m[s] = m[s];
  return z;
}

dogpop_settings defaults() {
  dogpop_settings s;
  dogpop_default_settings(&s);
  return s;
}

struct Refusal {
  const char* what;
  std::function<void(dogpop_zone*, dogpop_settings*)> change;
  const char* field;
  const char* message;
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesTheValueAndSaysWhy) {
  const Refusal& c = GetParam();
  dogpop_zone z = kibera_north();
  dogpop_settings s = defaults();
  c.change(&z, &s);
  dogpop_problems problems;
  ASSERT_GE(dogpop_check(&z, &s, &problems), 1);
  EXPECT_STREQ(problems.problem[0].field, c.field);
  EXPECT_STREQ(problems.problem[0].message, c.message);
  // The analysis refuses the same, and fits nothing.
  dogpop_result r;
  EXPECT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), problems.count);
  EXPECT_EQ(r.fitted, 0);
}

void fix(dogpop_settings* s, int p, double v) {
  s->parameter[p].has_fixed = 1;
  s->parameter[p].fixed = v;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(
        Refusal{"negative TDOG", [](dogpop_zone*, dogpop_settings* s) { fix(s, DOGPOP_TDOG, -5); },
                "TDOG fixed",
                "TDOG fixed value -5 is outside the meaningful range (above 0 dogs)"},
        Refusal{"fewer compound dogs than the marked ones",
                [](dogpop_zone*, dogpop_settings* s) { fix(s, DOGPOP_TDOG, 25); }, "TDOG fixed",
                "TDOG fixed at 25 is below the 294 compound dogs the zone's marked dogs and "
                "compound survey already account for"},
        Refusal{"negative share", [](dogpop_zone*, dogpop_settings* s) { fix(s, DOGPOP_CUM, -20); },
                "CUM fixed",
                "CUM fixed value -20 is outside the meaningful range (strictly between 0 and 100 "
                "percent)"},
        Refusal{"a coverage target over 100",
                [](dogpop_zone*, dogpop_settings* s) { s->coverage_target = 120; },
                "coverage target",
                "the coverage target 120 is not a share of all dogs (0 to 100 percent)"},
        Refusal{"a coverage target not a number",
                [](dogpop_zone*, dogpop_settings* s) { s->coverage_target = NAN; },
                "coverage target",
                "the coverage target nan is not a share of all dogs (0 to 100 percent)"},
        Refusal{"start not a number",
                [](dogpop_zone*, dogpop_settings* s) {
                  s->parameter[DOGPOP_PSEEN].has_start = 1;
                  s->parameter[DOGPOP_PSEEN].start = NAN;
                },
                "PSEEN start", "PSEEN start value nan is not a finite number"},
        Refusal{"subnormal scale",
                [](dogpop_zone*, dogpop_settings* s) {
                  s->parameter[DOGPOP_TDOG].has_scale = 1;
                  s->parameter[DOGPOP_TDOG].scale = 5e-324;
                },
                "TDOG scale", "TDOG scale 4.94066e-324 is not a normal positive number"},
        Refusal{"bounds the wrong way round",
                [](dogpop_zone*, dogpop_settings* s) {
                  s->parameter[DOGPOP_SDOG].has_lower = s->parameter[DOGPOP_SDOG].has_upper = 1;
                  s->parameter[DOGPOP_SDOG].lower = 50;
                  s->parameter[DOGPOP_SDOG].upper = 20;
                },
                "SDOG lower", "SDOG: lower bound 50 is not below upper bound 20"},
        Refusal{"more marked dogs on the street than are unconfined",
                [](dogpop_zone* z, dogpop_settings*) { z->m[2] = 144; }, "m3",
                "m3 = 144 marked dogs counted on the street but only 143 marked dogs are "
                "unconfined (marked_unconfined)"},
        Refusal{"more marked dogs in compounds than are marked",
                [](dogpop_zone* z, dogpop_settings*) { z->smc = 300; }, "smc",
                "the compound survey found 349 marked dogs (smc + smucv + smucuv) but only 231 "
                "dogs are marked (marked_confined + marked_unconfined)"},
        Refusal{"negative count", [](dogpop_zone* z, dogpop_settings*) { z->sumucv = -1; },
                "sumucv", "sumucv is negative (-1)"},
        Refusal{"the lowest int, as R's NA", [](dogpop_zone* z, dogpop_settings*) { z->k[0] = -2147483647 - 1; },
                "k1", "k1 is negative (-2147483648)"},
        Refusal{"a sixth street survey", [](dogpop_zone* z, dogpop_settings*) { z->surveys = 6; },
                "surveys", "surveys is 6: a zone has 0 to 5 street surveys"},
        Refusal{"a level given in percent", [](dogpop_zone*, dogpop_settings* s) { s->level = 90; },
                "level", "level 90 is outside 0.5 to 0.9999 (0.95 gives 95% intervals)"},
        Refusal{"settings cleared to zero, not defaulted",
                [](dogpop_zone*, dogpop_settings* s) { s->level = 0; }, "level",
                "level 0 is outside 0.5 to 0.9999 (0.95 gives 95% intervals)"},
        Refusal{"calibrated intervals at another level than 95%",
                [](dogpop_zone*, dogpop_settings* s) {
                  s->intervals = DOGPOP_CALIBRATED_INTERVALS;
                  s->level = 0.9;
                },
                "level", "level 0.9: calibrated intervals are 95% intervals (level 0.95)"},
        Refusal{"a level of one", [](dogpop_zone*, dogpop_settings* s) { s->level = 1; },
                "level", "level 1 is outside 0.5 to 0.9999 (0.95 gives 95% intervals)"},
        Refusal{"a level not a number", [](dogpop_zone*, dogpop_settings* s) { s->level = NAN; },
                "level", "level nan is outside 0.5 to 0.9999 (0.95 gives 95% intervals)"},
        Refusal{"mark retention as a share", [](dogpop_zone*, dogpop_settings* s) { s->mark_retention = 0.9; },
                "mark retention", "mark retention 0.9 is outside 50 to 100 percent of marks still recognised"},
        Refusal{"a negative sighting ratio",
                [](dogpop_zone*, dogpop_settings* s) { s->marked_sighting_ratio = -1.2; },
                "marked sighting ratio", "the marked sighting ratio -1.2 is outside 0.1 to 10"},
        Refusal{"calibrated intervals with a correction",
                [](dogpop_zone*, dogpop_settings* s) {
                  s->intervals = DOGPOP_CALIBRATED_INTERVALS;
                  s->mark_retention = 90;
                },
                "intervals",
                "calibrated intervals take the model without corrections: give mark retention "
                "100 and marked sighting ratio 1, or profile intervals"}),
    [](const ::testing::TestParamInfo<Refusal>& case_info) {
      std::string name;
      for (const char* c = case_info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });

// An interval at a lower level lies inside the 95% one, and each result says
// its level.
TEST(Levels, IntervalsNarrowWithTheLevelAndSayIt) {
  const dogpop_zone z = kibera_north();
  dogpop_settings s = defaults();
  s.model = DOGPOP_MODEL_BASE;  // every parameter's interval, PSEEN's included
  dogpop_result at95, at90;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &at95, nullptr), 0);
  s.level = 0.9;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &at90, nullptr), 0);
  EXPECT_EQ(at95.level, 0.95);
  EXPECT_EQ(at95.profile_drop, DOGPOP_PROFILE_DROP_95);
  EXPECT_EQ(at90.level, 0.9);
  EXPECT_EQ(at90.profile_drop, dogpop_profile_drop(0.9));
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    const dogpop_interval& wide = at95.parameter[p].interval;
    const dogpop_interval& narrow = at90.parameter[p].interval;
    EXPECT_LT(wide.lower, narrow.lower) << p;
    EXPECT_GT(wide.upper, narrow.upper) << p;
  }
  const dogpop_interval& total = at90.derived[DOGPOP_TOTAL_DOGS].interval;
  EXPECT_LT(total.lower, at90.derived[DOGPOP_TOTAL_DOGS].value);
  EXPECT_LT(at95.derived[DOGPOP_TOTAL_DOGS].interval.lower, total.lower);
}

// Outside the model's domain there is no likelihood, though the formulas
// would still give a finite number (+34.9 for the first case).
TEST(Refused, ValuesOutsideTheDomainHaveNoLikelihood) {
  const dogpop_zone z = kibera_north();
  const struct {
    int parameter;
    double value;
  } outside[] = {{DOGPOP_CUM, -30},     {DOGPOP_CM, 400},      {DOGPOP_TDOG, 0},
                 {DOGPOP_SDOG, -0.5},   {DOGPOP_PSEEN, 100.5}, {DOGPOP_UOV, INFINITY},
                 {DOGPOP_TDOG, NAN}};
  const double inside[] = {400, 50, 20, 35, 50, 45};
  ASSERT_TRUE(std::isfinite(dogpop_log_likelihood(&z, inside)));
  double both[DOGPOP_PARAMETER_COUNT] = {100, 20, -30, 400, 60, 50};
  EXPECT_TRUE(std::isnan(dogpop_log_likelihood(&z, both)));
  for (const auto& c : outside) {
    double v[DOGPOP_PARAMETER_COUNT];
    std::copy(std::begin(inside), std::end(inside), v);
    v[c.parameter] = c.value;
    EXPECT_TRUE(std::isnan(dogpop_log_likelihood(&z, v))) << c.parameter << " " << c.value;
  }
  double edge[DOGPOP_PARAMETER_COUNT] = {400, 0, 20, 35, 50, 100};  // on the domain's edge
  EXPECT_FALSE(std::isnan(dogpop_log_likelihood(&z, edge)));
}

TEST(Refused, AZoneTheCheckRefusesHasNoLikelihood) {
  dogpop_zone z = kibera_north();
  z.surveys = 7;
  const double v[] = {400, 50, 20, 35, 50, 45};
  EXPECT_TRUE(std::isnan(dogpop_log_likelihood(&z, v)));
}

class Analysed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const dogpop_zone z = kibera_north();
    dogpop_settings s = defaults();
    s.model = DOGPOP_MODEL_BASE;  // held to LOGLIK, the base model's likelihood
    s.curves = 1;
    ASSERT_EQ(dogpop_analyse_zone(&z, &s, &result_, nullptr), 0);
  }
  static dogpop_result result_;
};
dogpop_result Analysed::result_;

TEST_F(Analysed, TheEstimatesGiveTheLikelihoodReported) {
  const dogpop_result& r = result_;
  ASSERT_TRUE(r.converged) << r.status;
  EXPECT_STREQ(r.status, "converged");
  double v[DOGPOP_PARAMETER_COUNT];
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) v[p] = r.parameter[p].value;
  const dogpop_zone z = kibera_north();
  EXPECT_EQ(dogpop_log_likelihood(&z, v), r.log_likelihood);
  EXPECT_DOUBLE_EQ(r.aic, 2.0 * 6 - 2.0 * r.log_likelihood);
}

// AIC counts the parameters estimated, not the six: one held, five count,
// and one the data cannot tell counts no more than one held.
TEST(Aic, CountsTheEstimatedParametersOnly) {
  struct Case {
    const char* what;
    std::function<void(dogpop_zone*, dogpop_settings*)> change;
    int estimated;
  } cases[] = {
      {"all six", [](dogpop_zone*, dogpop_settings*) {}, 6},
      {"CUM held", [](dogpop_zone*, dogpop_settings* s) {
         s->parameter[DOGPOP_CUM].has_fixed = 1, s->parameter[DOGPOP_CUM].fixed = 30;
       }, 5},
      {"CUM and PSEEN held", [](dogpop_zone*, dogpop_settings* s) {
         s->parameter[DOGPOP_CUM].has_fixed = 1, s->parameter[DOGPOP_CUM].fixed = 30;
         s->parameter[DOGPOP_PSEEN].has_fixed = 1, s->parameter[DOGPOP_PSEEN].fixed = 40;
       }, 4},
      {"no street survey: SDOG and PSEEN not identified", [](dogpop_zone* z, dogpop_settings*) {
         z->surveys = 0;
       }, 4},
  };
  for (const Case& c : cases) {
    dogpop_zone z = kibera_north();
    dogpop_settings s = defaults();
    s.model = DOGPOP_MODEL_BASE;  // one chance of seeing a dog: six parameters at most
    s.intervals = DOGPOP_NO_INTERVALS;
    c.change(&z, &s);
    dogpop_result r;
    ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0) << c.what;
    EXPECT_EQ(r.estimated, c.estimated) << c.what;
    EXPECT_DOUBLE_EQ(r.aic, 2.0 * c.estimated - 2.0 * r.log_likelihood) << c.what;
  }
}

TEST_F(Analysed, CovarianceIsSymmetricWithTheSquaredErrorsOnItsDiagonal) {
  const dogpop_result& r = result_;
  ASSERT_TRUE(r.has_covariance);
  for (int i = 0; i < DOGPOP_PARAMETER_COUNT; ++i) {
    ASSERT_TRUE(r.parameter[i].has_se);
    EXPECT_NEAR(r.covariance[i][i], r.parameter[i].se * r.parameter[i].se,
                1e-12 * r.covariance[i][i]);
    for (int j = 0; j < i; ++j) {
      EXPECT_EQ(r.covariance[i][j], r.covariance[j][i]);
      // A correlation, so at most 1 in size.
      EXPECT_LE(std::fabs(r.covariance[i][j]), r.parameter[i].se * r.parameter[j].se);
    }
  }
}

TEST_F(Analysed, CurvesRunThroughTheEstimateAndTheIntervalEnds) {
  const dogpop_result& r = result_;
  const dogpop_interval* ends[] = {&r.parameter[DOGPOP_TDOG].interval,
                                   &r.parameter[DOGPOP_SDOG].interval,
                                   &r.derived[DOGPOP_TOTAL_DOGS].interval};
  const double estimates[] = {r.parameter[DOGPOP_TDOG].value, r.parameter[DOGPOP_SDOG].value,
                              r.derived[DOGPOP_TOTAL_DOGS].value};
  for (int c = 0; c < DOGPOP_CURVE_COUNT; ++c) {
    const dogpop_curve& curve = r.curve[c];
    ASSERT_GE(curve.count, 25) << "curve " << c;
    bool estimate_seen = false, lower_seen = false, upper_seen = false;
    for (int i = 0; i < curve.count; ++i) {
      if (i > 0) {
        EXPECT_LE(curve.value[i - 1], curve.value[i]);
      }
      EXPECT_GE(curve.drop[i], -1e-6) << "nothing above the maximum";
      estimate_seen |= curve.value[i] == estimates[c] && curve.drop[i] == 0.0;
      const bool at_drop = std::fabs(curve.drop[i] - DOGPOP_PROFILE_DROP_95) < 1e-3;
      lower_seen |= at_drop && curve.value[i] == ends[c]->lower;
      upper_seen |= at_drop && curve.value[i] == ends[c]->upper;
    }
    EXPECT_TRUE(estimate_seen && lower_seen && upper_seen) << "curve " << c;
    // The curve reaches past both ends.
    EXPECT_LT(curve.value[0], ends[c]->lower);
    EXPECT_GT(curve.value[curve.count - 1], ends[c]->upper);
  }
}

// With no compound survey the log-likelihood is the street counts' normal
// terms alone, so the expectations reported must rebuild it exactly.
TEST(StreetFit, ExpectationsRebuildTheStreetLikelihood) {
  dogpop_zone z = kibera_north();
  z.smc = z.smucv = z.smucuv = z.sumc = z.sumucv = z.sumucuv = 0;
  dogpop_settings s = defaults();
  s.intervals = 0;
  dogpop_result r;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  ASSERT_EQ(r.street_count, 5);
  const double half_ln_two_pi = 0.5 * std::log(2.0 * static_cast<double>(3.14159f));
  auto normal = [&](double x, double mean, double sd) {
    return -(half_ln_two_pi + std::log(sd) + (x - mean) * (x - mean) / (2.0 * sd * sd));
  };
  double rebuilt = 0;
  for (int i = 0; i < r.street_count; ++i) {
    const dogpop_street_fit& f = r.street[i];
    EXPECT_EQ(f.unmarked, z.k[i]);
    EXPECT_EQ(f.marked, z.m[i]);
    rebuilt += normal(f.unmarked, f.unmarked_expected, f.unmarked_sd) +
               normal(f.marked, f.marked_expected, f.marked_sd);
  }
  EXPECT_NEAR(rebuilt, r.log_likelihood, 1e-9 * std::fabs(r.log_likelihood));
}

// Kibera North's street counts as they are, with two surveys far apart, and
// with one survey: the check of their spread, its warnings and its sentence.
TEST(GoodnessOfFit, IsReportedWithItsWarningsWhereCountsSpreadTooFar) {
  struct Case {
    const char* what;
    std::function<void(dogpop_zone*)> change;
    bool tested, alarm;
  } cases[] = {
      {"as counted", [](dogpop_zone*) {}, true, false},
      {"a survey on a rainy day", [](dogpop_zone* z) { z->k[1] = 12, z->m[1] = 6; }, true, true},
      {"one survey", [](dogpop_zone* z) { z->surveys = 1; }, false, false},
  };
  for (const Case& c : cases) {
    dogpop_zone z = kibera_north();
    c.change(&z);
    dogpop_settings s = defaults();
    s.model = DOGPOP_MODEL_BASE;  // the test of equal chances, which auto would act on
    s.intervals = 0;
    dogpop_result r;
    ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0) << c.what;
    const dogpop_goodness_of_fit& g = r.goodness_of_fit;
    EXPECT_EQ(g.tested, c.tested) << c.what;
    const std::string text = g.text;
    auto warned = [](const char (*list)[DOGPOP_TEXT_SIZE], int n) {
      for (int i = 0; i < n && i < DOGPOP_MAX_WARNINGS; ++i) {
        if (std::strstr(list[i], "vary more from survey to survey")) return true;
      }
      return false;
    };
    EXPECT_EQ(warned(r.warning, r.warning_count), c.alarm) << c.what;
    EXPECT_EQ(warned(r.plain_warning, r.plain_warning_count), c.alarm) << c.what;
    if (!c.tested) {
      EXPECT_NE(text.find("cannot be tested"), std::string::npos) << c.what;
      continue;
    }
    EXPECT_EQ(g.df, 2 * (z.surveys - 1)) << c.what;
    EXPECT_EQ(g.p_value < 0.05, c.alarm) << c.what << ": p = " << g.p_value;
    EXPECT_NE(text.find(c.alarm ? "vary more" : "as the model allows"), std::string::npos) << text;
  }
}

// Zone Z08: 26 marked dogs unconfined, none counted on three street surveys.
// Street dogs cannot be told from the chance of seeing one, but the counts
// bound total dogs from below, and that bound gives the verdict and advice.
TEST(StreetBound, ZonesWithNoMarkedDogSeenGetABoundAVerdictAndAdvice) {
  dogpop_zone z{};
  z.marked_confined = 120, z.marked_unconfined = 26;
  z.smc = 30, z.smucv = 2, z.smucuv = 4, z.sumc = 60, z.sumucv = 10, z.sumucuv = 12;
  z.surveys = 3;
  const int k[] = {40, 35, 44};
  for (int s = 0; s < 3; ++s) z.k[s] = k[s];
  dogpop_settings s = defaults();
  dogpop_result r;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  ASSERT_TRUE(r.has_street_bound);
  EXPECT_FALSE(r.derived[DOGPOP_TOTAL_DOGS].has_value);
  // At least the marked dogs and the most unmarked dogs seen on one survey.
  EXPECT_GT(r.total_dogs_at_least, 146 + 44);
  EXPECT_NEAR(r.coverage_all_dogs_at_most, 100.0 * 146 / r.total_dogs_at_least, 1e-9);
  EXPECT_EQ(r.coverage_verdict, r.coverage_all_dogs_at_most < 70 ? DOGPOP_BELOW_TARGET : DOGPOP_CANNOT_TELL);
  bool advised = false;
  for (int i = 0; i < r.plain_warning_count && i < DOGPOP_MAX_WARNINGS; ++i) {
    advised |= std::strstr(r.plain_warning[i], "until a marked dog is counted on the street") != nullptr;
    EXPECT_EQ(std::strstr(r.plain_warning[i], "one more street survey"), nullptr) << r.plain_warning[i];
  }
  EXPECT_TRUE(advised);
  // A marked dog seen: the fit uses the street counts, and no bound is needed.
  z.m[1] = 1;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  EXPECT_FALSE(r.has_street_bound);
}

// Kibera North at each pair of known corrections: the first pair is the fit
// itself; marked dogs counted more readily mean more dogs, marks lost fewer.
TEST(Sensitivity, FitsTheZoneAtEachPairOfCorrections) {
  const dogpop_zone z = kibera_north();
  dogpop_settings s = defaults();
  s.sensitivity = 1;
  dogpop_result r;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  ASSERT_EQ(r.sensitivity_count, DOGPOP_SENSITIVITY_ROWS);
  auto total = [&](double retention, double ratio) -> double {
    for (int i = 0; i < r.sensitivity_count; ++i) {
      const dogpop_sensitivity_row& row = r.sensitivity[i];
      if (row.mark_retention == retention && row.marked_sighting_ratio == ratio) {
        EXPECT_TRUE(row.converged && row.total_dogs.has_value && row.total_dogs.interval.found);
        EXPECT_NE(std::strstr(row.text, "total dogs"), nullptr) << row.text;
        return row.total_dogs.value;
      }
    }
    ADD_FAILURE() << retention << " " << ratio << " missing";
    return NAN;
  };
  EXPECT_NEAR(total(100, 1), r.derived[DOGPOP_TOTAL_DOGS].value, 1e-6 * r.derived[DOGPOP_TOTAL_DOGS].value);
  EXPECT_GT(total(100, 1.5), total(100, 1.2));
  EXPECT_GT(total(100, 1.2), total(100, 1));
  EXPECT_LT(total(80, 1), total(90, 1));
  EXPECT_LT(total(90, 1), total(100, 1));
  s.sensitivity = 0;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  EXPECT_EQ(r.sensitivity_count, 0);
}

TEST(Names, ComeFromOnePlace) {
  EXPECT_STREQ(dogpop_parameter_name(DOGPOP_PSEEN), "PSEEN");
  EXPECT_STREQ(dogpop_parameter_unit(DOGPOP_SDOG), "dogs");
  EXPECT_STREQ(dogpop_parameter_unit(DOGPOP_UOV), "percent");
  EXPECT_STREQ(dogpop_derived_name(DOGPOP_COVERAGE_ALL_DOGS), "coverage_all_dogs");
  EXPECT_EQ(dogpop_parameter_by_name("pSeEn"), DOGPOP_PSEEN);
  EXPECT_EQ(dogpop_parameter_by_name("PSEENX"), -1);
  EXPECT_EQ(dogpop_parameter_name(6), nullptr);
  EXPECT_EQ(dogpop_analysis_abi_version(), DOGPOP_ANALYSIS_ABI_VERSION);
}

// Every quantity a report shows is described, and nothing past the counts.
TEST(Names, EveryQuantityIsDescribedOnce) {
  struct Kind {
    int count;
    const dogpop_quantity* (*describe)(int);
    const char* (*name)(int);
  };
  for (const Kind& kind : {Kind{DOGPOP_PARAMETER_COUNT, dogpop_parameter_quantity, dogpop_parameter_name},
                           Kind{DOGPOP_DERIVED_COUNT, dogpop_derived_quantity, dogpop_derived_name}}) {
    for (int i = 0; i < kind.count; ++i) {
      const dogpop_quantity* q = kind.describe(i);
      ASSERT_NE(q, nullptr) << i;
      EXPECT_STREQ(q->name, kind.name(i));
      EXPECT_GT(std::strlen(q->label), 5u) << q->name;
      const std::string unit = q->unit;
      EXPECT_TRUE(unit == "dogs" || unit == "percent" || unit.empty()) << q->name;
      EXPECT_TRUE(q->decimals >= 0 && q->decimals <= 4) << q->name;
    }
    EXPECT_EQ(kind.describe(kind.count), nullptr);
    EXPECT_EQ(kind.describe(-1), nullptr);
  }
  EXPECT_STREQ(dogpop_parameter_quantity(DOGPOP_TDOG)->label, "dogs kept by compounds");
  EXPECT_STREQ(dogpop_derived_quantity(DOGPOP_STREET_DOGS_PER_COMPOUND_DOG)->unit, "");
}

TEST(CoverageTarget, IsASettingJudgedForEveryZone) {
  const dogpop_zone z = kibera_north();
  dogpop_settings s = defaults();
  EXPECT_EQ(s.coverage_target, DOGPOP_DEFAULT_COVERAGE_TARGET);
  dogpop_result r;
  ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  const dogpop_interval& coverage = r.derived[DOGPOP_COVERAGE_ALL_DOGS].interval;
  ASSERT_TRUE(coverage.found);
  struct Case {
    double target;
    int verdict;
  };
  for (const Case& c : {Case{coverage.upper + 1, DOGPOP_BELOW_TARGET},
                        Case{coverage.lower - 1, DOGPOP_ABOVE_TARGET},
                        Case{(coverage.lower + coverage.upper) / 2, DOGPOP_CANNOT_TELL}}) {
    s.coverage_target = c.target;
    ASSERT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
    EXPECT_EQ(r.coverage_target, c.target);
    EXPECT_EQ(r.coverage_verdict, c.verdict) << c.target;
  }
  EXPECT_STREQ(dogpop_verdict_text(DOGPOP_BELOW_TARGET), "below target");
  EXPECT_STREQ(dogpop_verdict_text(DOGPOP_CANNOT_TELL), "cannot tell");
  EXPECT_EQ(dogpop_verdict_text(3), nullptr);
}

}  // namespace

// Each end of every interval says what it is, whatever the kind of interval;
// no host has to read it from the number.
TEST(EndStates, EveryEndSaysWhatItIs) {
  dogpop_zone every_marked_seen{};  // every marked dog of the street surveys seen: open ends
  every_marked_seen.marked_confined = 20, every_marked_seen.marked_unconfined = 30;
  every_marked_seen.smc = 5, every_marked_seen.smucv = 6, every_marked_seen.smucuv = 4;
  every_marked_seen.sumc = 10, every_marked_seen.sumucv = 9, every_marked_seen.sumucuv = 8;
  every_marked_seen.surveys = 3;
  const int k[] = {12, 10, 11}, m[] = {30, 29, 30};
  for (int s = 0; s < 3; ++s) every_marked_seen.k[s] = k[s], every_marked_seen.m[s] = m[s];
  struct Case {
    const char* what;
    dogpop_zone zone;
    std::function<void(dogpop_settings*)> change;
    int quantity;  // a parameter, or DOGPOP_PARAMETER_COUNT + a derived quantity
    int lower, upper;
  } cases[] = {
      {"profile ends found", kibera_north(), [](dogpop_settings*) {}, DOGPOP_TDOG, DOGPOP_END_FOUND,
       DOGPOP_END_FOUND},
      {"a fixed parameter", kibera_north(),
       [](dogpop_settings* s) { s->parameter[DOGPOP_CUM].has_fixed = 1, s->parameter[DOGPOP_CUM].fixed = 30; },
       DOGPOP_CUM, DOGPOP_END_NOT_SEARCHED, DOGPOP_END_NOT_SEARCHED},
      {"no intervals asked", kibera_north(), [](dogpop_settings* s) { s->intervals = DOGPOP_NO_INTERVALS; },
       DOGPOP_PARAMETER_COUNT + DOGPOP_TOTAL_DOGS, DOGPOP_END_NOT_SEARCHED, DOGPOP_END_NOT_SEARCHED},
      {"open at a bound", every_marked_seen, [](dogpop_settings*) {}, DOGPOP_SDOG, DOGPOP_END_AT_BOUND,
       DOGPOP_END_FOUND},
      {"open at a bound, calibrated", every_marked_seen,
       [](dogpop_settings* s) { s->intervals = DOGPOP_CALIBRATED_INTERVALS; }, DOGPOP_SDOG,
       DOGPOP_END_AT_BOUND, DOGPOP_END_FOUND},
      {"open coverage of compound dogs, ends swapped", every_marked_seen, [](dogpop_settings*) {},
       DOGPOP_PARAMETER_COUNT + DOGPOP_COVERAGE_COMPOUND_DOGS, DOGPOP_END_FOUND, DOGPOP_END_AT_BOUND},
  };
  for (const Case& c : cases) {
    dogpop_settings s = defaults();
    c.change(&s);
    dogpop_result r;
    ASSERT_EQ(dogpop_analyse_zone(&c.zone, &s, &r, nullptr), 0) << c.what;
    const dogpop_interval& in = c.quantity < DOGPOP_PARAMETER_COUNT
                                    ? r.parameter[c.quantity].interval
                                    : r.derived[c.quantity - DOGPOP_PARAMETER_COUNT].interval;
    EXPECT_EQ(in.lower_end, c.lower) << c.what;
    EXPECT_EQ(in.upper_end, c.upper) << c.what;
    // The older flags agree: an interval is there when an end was searched,
    // and open where an end is at its bound.
    EXPECT_EQ(in.found, c.lower != DOGPOP_END_NOT_SEARCHED) << c.what;
    EXPECT_EQ(in.lower_at_bound, c.lower == DOGPOP_END_AT_BOUND) << c.what;
    EXPECT_EQ(in.upper_at_bound, c.upper == DOGPOP_END_AT_BOUND) << c.what;
  }
  EXPECT_STREQ(dogpop_end_state_name(DOGPOP_END_NOT_FOUND), "not found");
  EXPECT_EQ(dogpop_end_state_name(7), nullptr);
}
