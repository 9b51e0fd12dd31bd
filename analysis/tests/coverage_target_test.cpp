// The three words a campaign sorts its zones by, at and around the target,
// and the dogs still to vaccinate to reach it.
#include <gtest/gtest.h>

#include "analysis/coverage_target.h"

namespace dogpop_analysis {
namespace {

struct VerdictCase {
  const char* what;
  double lower, upper;
  const char* words;
};

TEST(CoverageTarget, IntervalsAgainstTheTarget) {
  const VerdictCase cases[] = {
      {"wholly below", 40, 69.9, "below target"},
      {"wholly above", 70.1, 90, "above target"},
      {"straddling", 60, 80, "cannot tell"},
      {"upper end on the line", 55, 70, "cannot tell"},
      {"lower end on the line", 70, 85, "cannot tell"},
      {"a point on the line", 70, 70, "cannot tell"},
      {"from zero", 0, 30, "below target"},
      {"up to a hundred", 75, 100, "above target"},
  };
  for (const VerdictCase& c : cases) {
    Interval in;
    in.lower = c.lower;
    in.upper = c.upper;
    EXPECT_STREQ(verdict_words(target_verdict(in, 70)), c.words) << c.what;
  }
  EXPECT_STREQ(verdict_words(target_verdict(std::nullopt, 70)), "cannot tell");
}

// A calibrated end within twice its Monte Carlo error of the target says the
// verdict rests on the draws; one farther off, or a profile end, does not.
TEST(CoverageTarget, AVerdictOnTheDrawsSaysSo) {
  struct Case {
    const char* what;
    double lower, upper, se;
    bool said;
  };
  const Case cases[] = {
      {"upper end within two errors below", 50, 69.2, 0.5, true},
      {"lower end within two errors above", 70.6, 90, 0.5, true},
      {"straddling, an end near the line", 60, 70.9, 0.5, true},
      {"farther than two errors", 50, 68.9, 0.5, false},
      {"profile ends, no error", 50, 69.9, NAN, false},
  };
  for (const Case& c : cases) {
    ZoneResult z;
    Interval in;
    in.lower = c.lower, in.upper = c.upper;
    in.lower_mc_se = in.upper_mc_se = c.se;
    z.derived[kCoverageAll] = {0.5 * (c.lower + c.upper), in, ""};
    warn_of_verdict_on_draws(70, &z);
    const bool said = !z.warnings.empty() && z.warnings[0].kind == WarningKind::kVerdictOnDraws;
    EXPECT_EQ(said, c.said) << c.what;
  }
}

TEST(CoverageTarget, ZonesWithoutATrustworthyIntervalCannotTell) {
  ZoneResult z;
  Interval in;
  in.lower = 10;
  in.upper = 20;
  z.derived[kCoverageAll] = {15.0, in, ""};
  EXPECT_EQ(zone_verdict(z, 70), TargetVerdict::kBelow);
  EXPECT_EQ(zone_verdict(z, 5), TargetVerdict::kAbove);
  z.converged = false;
  EXPECT_EQ(zone_verdict(z, 70), TargetVerdict::kCannotTell);
  z.converged = true;
  z.derived[kCoverageAll] = {std::nullopt, std::nullopt, "depends on SDOG"};
  EXPECT_EQ(zone_verdict(z, 70), TargetVerdict::kCannotTell);
}


TEST(DogsToVaccinate, TheTargetsShareOfTotalDogsLessTheMarked) {
  struct Case {
    const char* what;
    std::optional<double> total;
    std::optional<Interval> interval;
    double marked, target;
    std::optional<double> dogs, lower, upper;
  };
  Interval wide;
  wide.lower = 300, wide.upper = 500, wide.lower_end = EndState::kAtBound;
  const Case cases[] = {
      {"below target", 400, wide, 200, 70, 80, 10, 150},
      {"the target met, the interval too", 400, wide, 380, 70, 0, 0, 0},
      {"met at the estimate, not at the upper end", 400, wide, 300, 70, 0, 0, 50},
      {"no interval of total dogs", 400, std::nullopt, 200, 70, 80, std::nullopt, std::nullopt},
      {"no total dogs", std::nullopt, std::nullopt, 200, 70, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    DerivedResult total;
    total.value = c.total;
    total.interval = c.interval;
    if (!c.total) total.note = "needs SDOG, which the data cannot tell";
    const DerivedResult d = dogs_to_vaccinate(total, c.marked, c.target);
    EXPECT_EQ(d.value.has_value(), c.dogs.has_value()) << c.what;
    if (d.value && c.dogs) {
      EXPECT_NEAR(*d.value, *c.dogs, 1e-9) << c.what;
    }
    EXPECT_EQ(d.interval.has_value(), c.lower.has_value()) << c.what;
    if (d.interval && c.lower) {
      EXPECT_NEAR(d.interval->lower, *c.lower, 1e-9) << c.what;
      EXPECT_NEAR(d.interval->upper, *c.upper, 1e-9) << c.what;
      EXPECT_EQ(d.interval->lower_end, EndState::kAtBound) << c.what;  // an open end stays open
    }
    if (!c.total) {
      EXPECT_EQ(d.note, total.note);
    }
  }
}

}  // namespace
}  // namespace dogpop_analysis
