// A zone's warnings in words: each kind as the statistician reads it, and
// the plain words a campaign manager reads, from the same warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/warning_words.h"

namespace dogpop_analysis {
namespace {

// Only kind, parameter, end and value are set here; a test that needs count or another field sets
// it on the returned copy. The value is in the parameter's own unit: 100 for kPseen reads as "100
// %", 0 for kSdog as "0 dogs".
Warning about(WarningKind kind, int parameter, Side end, double value) {
  Warning w{kind, parameter};
  w.end = end;
  w.value = value;
  return w;
}

TEST(WarningWords, EachKindInTechnicalWords) {
  // What value and count mean depends on the kind: here the shortfall in log-likelihood and the
  // number of maxima.
  Warning maxima{WarningKind::kSeveralMaxima};
  maxima.value = 0.6213;
  maxima.count = 2;
  maxima.starts = 9;
  // With kNoQuantity as the parameter, the third initializer names a derived quantity instead, so
  // the sentence opens with "total dogs".
  Warning unfound{WarningKind::kEndNotFound, kNoQuantity, kTotalDogs};
  unfound.end = Side::kUpper;
  unfound.value = 812.5;
  unfound.drop = 1.3;
  unfound.target = 1.92073;
  const struct {
    Warning warning;
    const char* words;
  } cases[] = {
      {maxima,
       "the fit from 9 starts reached more than one maximum (2 of them up to 0.6213 below the best "
       "in log-likelihood): the highest is reported, and the data may fit another make-up of the "
       "population almost as well"},
      {{WarningKind::kHigherMaximumTwice},
       "a profile reached a higher likelihood than the fit twice: the maximum is not well "
       "determined; fix a parameter or give start values"},
      {about(WarningKind::kOnBound, kPseen, Side::kUpper, 100),
       "PSEEN is on its upper bound (100 %): its interval is one-sided"},
      {{WarningKind::kSingularInformation},
       "the observed information is singular: the data do not pin down the estimated parameters "
       "together; fix one of them"},
      {about(WarningKind::kOpenEnd, kSdog, Side::kLower, 0),
       "SDOG: the interval reaches the lower bound (0 dogs): the data cannot rule out values up to it"},
      {unfound,
       "total dogs: the upper end of the interval was not found; the profile had dropped only 1.3 "
       "of 1.92073 at 812.5, so the true end lies beyond that value"},
  };
  // For this kind value is the p-value, statistic the D and count the degrees of freedom: "D =
  // 19.3 on 6 df, p = 0.0042".
  Warning spread{WarningKind::kStreetCountsSpread};
  spread.value = 0.0042;
  spread.statistic = 19.3;
  spread.count = 6;
  EXPECT_EQ(technical_words(spread),
            "the street counts vary more from survey to survey than the model allows (D = 19.3 on 6 "
            "df, p = 0.0042): the chance of seeing a dog probably changed between surveys, and the "
            "intervals are too narrow; fit each survey's own chance (dogpop fit --model "
            "survey-detection or auto, or model = \"survey-detection\" in Python and R), or repeat "
            "the street surveys under the same conditions (hour, weather, team)");
  for (const auto& c : cases) EXPECT_EQ(technical_words(c.warning), c.words);
}

// A zone fitted with every parameter estimated inside its bounds, to which
// each case adds what it warns of.
ZoneResult quiet_zone() {
  ZoneResult r;
  // This relies on the order of the parameter indices: those below kCum are numbers of dogs (100
  // within 0 to 1e6), the rest percentages (50 within 0 to 100). A new parameter on the wrong side
  // of kCum would get the wrong scale.
  for (int p = 0; p < kParameterCount; ++p) {
    r.parameter[p].value = p < kCum ? 100 : 50;
    r.parameter[p].lower_bound = 0;
    r.parameter[p].upper_bound = p < kCum ? 1e6 : 100;
  }
  return r;
}

Interval interval(double lower, double upper) {
  Interval in;
  in.lower = lower;
  in.upper = upper;
  return in;
}

// The words are compared as a whole list, so the number and order of the sentences count too; an
// empty list means that nothing may be said.
struct PlainCase {
  const char* what;
  ZoneResult zone;
  std::vector<std::string> words;
};

std::vector<PlainCase> plain_cases() {
  std::vector<PlainCase> cases;
  cases.push_back({"nothing to warn of", quiet_zone(), {}});

  // This zone is copied into three later cases (both, many and spread), so a change here changes
  // what they must say as well.
  ZoneResult open = quiet_zone();
  // Dogs are told in whole numbers: 46.4 becomes "46".
  open.parameter[kSdog].interval = interval(0, 46.4);
  open.warnings = {about(WarningKind::kOpenEnd, kSdog, Side::kLower, 0)};
  cases.push_back({"an open end", open,
                   {"street dogs could be anywhere from 0 to 46; one more street survey would narrow it"}});

  ZoneResult both = open;
  both.parameter[kSdog].interval = interval(0, 1e6);
  // The copied warning for the lower end stays, so two warnings on kSdog must merge into one
  // sentence. The upper end must read 1000000, not 1e+06.
  both.warnings.push_back(about(WarningKind::kOpenEnd, kSdog, Side::kUpper, 1e6));
  cases.push_back({"both ends open: one sentence", both,
                   {"street dogs could be anywhere from 0 to 1000000; one more street survey would "
                    "narrow it"}});

  ZoneResult bound = quiet_zone();
  bound.parameter[kPseen].bound = Bound::kUpper;
  // With an interval present the sentence gives the range, as for an open end, with percentages
  // rounded to whole numbers: 31.6 becomes "32%".
  bound.parameter[kPseen].interval = interval(31.6, 100);
  bound.warnings = {about(WarningKind::kOnBound, kPseen, Side::kUpper, 100)};
  cases.push_back({"on its bound, with an interval", bound,
                   {"the chance that a street survey counts a dog could be anywhere from 32% to "
                    "100%; one more street survey would narrow it"}});

  // With each survey's own chance, the survey on its bound is named and more
  // surveys are not the advice.
  ZoneResult survey = quiet_zone();
  Warning survey_two = about(WarningKind::kOnBound, kPseen, Side::kUpper, 100);
  // Here count is the number of the street survey. It is what sets this warning apart from the one
  // in the case before, which speaks of the chance in general.
  survey_two.count = 2;
  survey.warnings = {survey_two};
  cases.push_back({"one survey's own chance on its bound", survey,
                   {"street survey 2's chance of counting a dog sits at the edge of what the model "
                    "allows (100%): that survey counted about as many marked dogs as the model puts "
                    "on the street; check its counts for dogs counted twice, or repeat it"}});

  // Without an interval there is no range to give, so the sentence names the bound itself, 0%. The
  // advice follows the parameter: a compound survey for kCum, not a street survey.
  ZoneResult edge = quiet_zone();
  edge.parameter[kCum].bound = Bound::kLower;
  edge.warnings = {about(WarningKind::kOnBound, kCum, Side::kLower, 0)};
  cases.push_back({"on its bound, no interval", edge,
                   {"the share of unmarked compound dogs kept confined sits at the edge of what the "
                    "model allows (0%); a larger compound survey would narrow it"}});

  ZoneResult unknown = quiet_zone();
  // No warning is added: the sentence comes from the role alone, and the note is quoted in its
  // brackets.
  unknown.parameter[kSdog].role = Role::kNotIdentified;
  unknown.parameter[kSdog].note = "no marked dog was counted on any street survey";
  cases.push_back({"not identified", unknown,
                   {"street dogs cannot be estimated from these data (no marked dog was counted on "
                    "any street survey); one more street survey would narrow it"}});

  // The catch-all sentence, expected at most once per zone and after the more specific ones,
  // however many warnings it stands for.
  const std::string general =
      "the data do not pin this zone's estimates down well; fixing a value that is known, or more "
      "surveys, would help (the zone's section says more)";
  ZoneResult singular = quiet_zone();
  singular.warnings = {{WarningKind::kSingularInformation}};
  cases.push_back({"the rest in one sentence", singular, {general}});

  ZoneResult many = open;
  Warning unfound{WarningKind::kEndNotFound, kTdog};
  unfound.end = Side::kUpper;
  // Four warnings end as two sentences: the open end keeps its own, and the three added here share
  // the general one.
  many.warnings.push_back(unfound);
  many.warnings.push_back({WarningKind::kHigherMaximumTwice});
  many.warnings.push_back(about(WarningKind::kProfileMayBeShort, kPseen, Side::kUpper, 100));
  cases.push_back({"an open end and three more", many,
                   {"street dogs could be anywhere from 0 to 46; one more street survey would narrow it",
                    general}});

  ZoneResult spread = open;
  // The p-value stands both here and in the warning below; keep the two equal, since the expected
  // sentence quotes 0.0042.
  spread.goodness_of_fit = GoodnessOfFit{19.3, 6, 0.0042, "dispersion"};
  Warning varies{WarningKind::kStreetCountsSpread};
  varies.value = 0.0042;
  spread.warnings.push_back(varies);
  // This added warning shows that the sentence on street counts neither absorbs the general one
  // nor is absorbed by it.
  spread.warnings.push_back({WarningKind::kSingularInformation});
  cases.push_back({"street counts that vary too much: a sentence of their own", spread,
                   {"street dogs could be anywhere from 0 to 46; one more street survey would narrow it",
                    "the street counts vary more from survey to survey than the model allows (p = "
                    "0.0042): detection probably changed between surveys, so the ranges given are too "
                    "narrow; fit each street survey with its own chance of seeing a dog (the "
                    "survey-detection model), or repeat the street surveys at the same hour, in like "
                    "weather, with the same team",
                    general}});

  ZoneResult fixed = quiet_zone();
  // Unlike kNotIdentified above, a fixed role without a warning must give no sentence.
  fixed.parameter[kCum].role = Role::kFixed;
  cases.push_back({"a fixed parameter says nothing", fixed, {}});
  return cases;
}

TEST(WarningWords, PlainWordsFromTheWarnings) {
  // A mismatch does not stop the loop, and the case's description tells which one failed.
  for (const PlainCase& c : plain_cases()) EXPECT_EQ(plain_words(c.zone), c.words) << c.what;
}

}  // namespace
}  // namespace dogpop_analysis
