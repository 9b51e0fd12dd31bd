// Total dogs' ends against TDOG's and SDOG's: each part's end, plus the
// other part's least value, bounds the total's on that side; a part open
// upward makes the total open; coverage of all dogs follows the total.
#include <gtest/gtest.h>

#include "analysis/coherent_ends.h"

namespace dogpop_analysis {
namespace {

// The one error `se` goes to both ends, NAN meaning none; only the upper end can be made open.
Interval interval(double lower, double upper, double se = NAN, bool upper_open = false) {
  Interval in;
  in.lower_end = EndState::kFound;
  in.lower = lower, in.upper = upper;
  in.lower_mc_se = in.upper_mc_se = se;
  in.upper_end = upper_open ? EndState::kAtBound : EndState::kFound;
  return in;
}

struct Case {
  const char* what;
  Interval tdog, sdog, total;
  double lower, upper;  // total dogs' ends after
  bool upper_open;
  double upper_se;
};

TEST(CoherentEnds, TotalDogsRespectTheirParts) {
  // With SDOG open upward the total is expected at the sum of both upper bounds, 6000, not at
  // SDOG's end plus TDOG's least, 5020.
  constexpr double kLimit = 1000 + 5000;  // TDOG's and SDOG's upper bounds below
  // TDOG's least value is 20 and SDOG's is 0. So SDOG's lower end of 90 lifts the total's from 100
  // to 90 + 20 = 110, and its upper end of 11200 lifts 295 to 11220. An end that is moved takes
  // the Monte Carlo error of the part that moved it, here 40; one left alone keeps its NAN.
  const Case cases[] = {
      {"already coherent", interval(100, 200), interval(10, 50), interval(120, 240), 120, 240, false, NAN},
      {"upper below SDOG's", interval(100, 200), interval(10, 11200, 40), interval(120, 295), 120,
       11200 + 20, false, 40},
      {"upper below TDOG's", interval(100, 400, 3), interval(10, 50), interval(120, 300), 120, 400 + 0,
       false, 3},
      {"lower below TDOG's", interval(150, 200), interval(10, 50), interval(120, 240), 150, 240, false, NAN},
      {"lower below SDOG's plus TDOG's least", interval(100, 200), interval(90, 150), interval(100, 340),
       110, 340, false, NAN},
      {"SDOG open upward", interval(100, 200), interval(10, 5000, 0, true), interval(120, 240), 120, kLimit,
       true, 0},
  };
  for (const Case& c : cases) {
    ZoneSetup setup;
    setup.parameter[kTdog].lower = 20, setup.parameter[kTdog].upper = 1000;
    setup.parameter[kSdog].lower = 0, setup.parameter[kSdog].upper = 5000;
    ZoneResult r;
    r.parameter[kTdog].interval = c.tdog;
    r.parameter[kSdog].interval = c.sdog;
    r.derived[kTotalDogs] = {150.0, c.total, ""};
    // The 0 to 0 interval is a placeholder that the call must replace, or the coverage checks
    // below fail.
    r.derived[kCoverageAll] = {50.0, interval(0, 0), ""};
    make_total_coherent(setup, 75, &r);
    const Interval& t = *r.derived[kTotalDogs].interval;
    EXPECT_DOUBLE_EQ(t.lower, c.lower) << c.what;
    EXPECT_DOUBLE_EQ(t.upper, c.upper) << c.what;
    EXPECT_EQ(t.upper_end == EndState::kAtBound, c.upper_open) << c.what;
    // NAN equals nothing, itself included, so a missing error needs its own test.
    if (std::isnan(c.upper_se)) {
      EXPECT_TRUE(std::isnan(t.upper_mc_se)) << c.what;
    } else {
      EXPECT_DOUBLE_EQ(t.upper_mc_se, c.upper_se) << c.what;
    }
    // Coverage divides the 75 marked dogs by the total, so the ends swap: a total of 120 to 240
    // gives 31.25 to 62.5 percent. For the same reason a total open upward leaves coverage open at
    // its lower end.
    const Interval& cov = *r.derived[kCoverageAll].interval;
    EXPECT_DOUBLE_EQ(cov.lower, 100.0 * 75 / t.upper) << c.what;
    EXPECT_DOUBLE_EQ(cov.upper, 100.0 * 75 / t.lower) << c.what;
    EXPECT_EQ(cov.lower_end == EndState::kAtBound, c.upper_open) << c.what;
  }
}

}  // namespace
}  // namespace dogpop_analysis
