// The simulated cases are fits a host could make: valid blocks, a start
// inside the bounds at which the objective is finite, and the same case for
// the same seed and index.
#include "field_data_simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dogpop.h"

namespace {

using dogpop_bench::FieldCase;
using dogpop_bench::simulate_field_case;

constexpr int kCases = 400;

void expect_valid(const FieldCase& c) {
  SCOPED_TRACE("case " + std::to_string(c.case_index) + ", " + dogpop_bench::kind_name(c.kind));
  const bool ordinary = c.kind == dogpop_bench::CaseKind::kOrdinary;
  ASSERT_GE(c.n, 2);
  ASSERT_LE(c.n, 6);
  EXPECT_EQ(c.ibound, 0);
  ASSERT_GE(c.isurv, 0);
  ASSERT_LE(c.isurv, 5);
  EXPECT_EQ(c.iuser[15], c.isurv);

  // IUSER(1..6) names each parameter once, the free ones first.
  bool seen[7] = {};
  for (int i = 0; i < 6; ++i) {
    ASSERT_GE(c.iuser[i], 1);
    ASSERT_LE(c.iuser[i], 6);
    EXPECT_FALSE(seen[c.iuser[i]]);
    seen[c.iuser[i]] = true;
  }
  if (c.isurv == 0) {
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NE(c.iuser[i], dogpop_bench::kSdog);
      EXPECT_NE(c.iuser[i], dogpop_bench::kPseen);
    }
  } else {
    EXPECT_GE(c.iuser[8], 1) << "street counts need a marked unconfined dog";
  }

  // Counts are counts, and the truth keeps TDOG above the marked dogs.
  for (int pos = 8; pos <= 16 + 2 * c.isurv; ++pos) EXPECT_GE(c.iuser[pos - 1], 0);
  int surveyed = 0;
  for (int pos = 10; pos <= 15; ++pos) surveyed += c.iuser[pos - 1];
  EXPECT_GE(surveyed, 1);
  EXPECT_GT(c.truth[0], c.iuser[7] + c.iuser[8]);
  for (int p = 3; p <= 6; ++p) {
    EXPECT_GT(c.truth[p - 1], 0);
    EXPECT_LT(c.truth[p - 1], 100);
  }

  for (int i = 0; i < c.n; ++i) {
    const int p = c.iuser[i];
    const double fact = c.user[4 * p - 3];
    EXPECT_GT(fact, 0);
    EXPECT_LT(c.bl[i], c.bu[i]);
    EXPECT_GE(c.xc[i], c.bl[i]);
    EXPECT_LE(c.xc[i], c.bu[i]);
    if (ordinary) {
      EXPECT_GT(std::fabs(c.xc[i]), 0.05) << "scaled start of order 1";
      EXPECT_LT(std::fabs(c.xc[i]), 20.0) << "scaled start of order 1";
    }
    if (p == dogpop_bench::kTdog) {
      EXPECT_GT(c.bl[i] / fact, c.iuser[7] + c.iuser[8]);
    }
    if (p >= dogpop_bench::kCum) {
      EXPECT_GT(c.bl[i] / fact, 0);
      EXPECT_LT(c.bu[i] / fact, 100);
    }
  }

  // The objective is finite at the start and counts the one call.
  int iuser[100];
  double user[100], xc[12];
  std::memcpy(iuser, c.iuser, sizeof iuser);
  std::memcpy(user, c.user, sizeof user);
  std::memcpy(xc, c.xc, sizeof xc);
  double fc = NAN;
  FUNCT1(&c.n, xc, &fc, iuser, user);
  EXPECT_TRUE(std::isfinite(fc));
  EXPECT_EQ(iuser[99], c.iuser[99] + 1);
}

TEST(FieldDataSimulator, EveryCaseIsAValidFitFromAFiniteStart) {
  int with_street_survey = 0, free_count[7] = {};
  for (int i = 0; i < kCases; ++i) {
    const FieldCase c = simulate_field_case(20261222, i);
    expect_valid(c);
    if (c.isurv > 0) ++with_street_survey;
    ++free_count[c.n];
  }
  // Both kinds of zone and every size of fit turn up.
  EXPECT_GT(with_street_survey, kCases / 2);
  EXPECT_LT(with_street_survey, kCases);
  for (int n = 2; n <= 6; ++n) EXPECT_GT(free_count[n], 0) << n << " free";
}

// Each kind is set up as it says, from valid blocks and a finite start.
TEST(FieldDataSimulator, EveryKindGivesValidFitsSetUpAsItSays) {
  using dogpop_bench::CaseKind;
  for (int k = 1; k < dogpop_bench::kCaseKinds; ++k) {
    dogpop_bench::SimulationOptions options;
    options.kind = static_cast<CaseKind>(k);
    int marked_kind = 0;
    for (int i = 0; i < kCases / 4; ++i) {
      const FieldCase c = simulate_field_case(20261222, i, options);
      expect_valid(c);
      int on_bound = 0, sdog_below_zero = 0, truth_outside = 0;
      double smallest_fact = 1.0;
      for (int v = 0; v < c.n; ++v) {
        const int p = c.iuser[v];
        const double fact = c.user[4 * p - 3];
        on_bound += c.xc[v] == c.bl[v] || c.xc[v] == c.bu[v];
        sdog_below_zero += p == dogpop_bench::kSdog && c.bl[v] < 0;
        const double t = c.truth[p - 1] * fact;
        truth_outside += t < c.bl[v] || t > c.bu[v];
        smallest_fact = std::fmin(smallest_fact, fact);
      }
      switch (options.kind) {
        case CaseKind::kStartsOnBounds:
          EXPECT_EQ(c.n, 6);
          EXPECT_GE(on_bound, 2);
          EXPECT_LE(on_bound, 4);
          marked_kind += 1;
          break;
        case CaseKind::kMinimumOnBound: marked_kind += truth_outside > 0; break;
        case CaseKind::kNaNRegion: marked_kind += sdog_below_zero == 1; break;
        case CaseKind::kBadlyScaled: marked_kind += smallest_fact <= 1e-3; break;
        case CaseKind::kFewData: marked_kind += c.truth[0] <= 40 && c.isurv <= 2; break;
        case CaseKind::kOrdinary: break;
      }
    }
    // Badly scaled fits need not all have a tiny factor; the others always show their kind.
    EXPECT_GE(marked_kind, options.kind == CaseKind::kBadlyScaled ? kCases / 8 : kCases / 4)
        << dogpop_bench::kind_name(options.kind);
  }
}

TEST(FieldDataSimulator, SameSeedAndIndexGiveTheSameCase) {
  for (int i : {0, 7, 123}) {
    const FieldCase a = simulate_field_case(99, i), b = simulate_field_case(99, i);
    EXPECT_EQ(std::memcmp(a.iuser, b.iuser, sizeof a.iuser), 0);
    EXPECT_EQ(std::memcmp(a.user, b.user, sizeof a.user), 0);
    EXPECT_EQ(std::memcmp(a.xc, b.xc, sizeof a.xc), 0);
    const FieldCase other_index = simulate_field_case(99, i + 1);
    const FieldCase other_seed = simulate_field_case(100, i);
    EXPECT_NE(std::memcmp(a.iuser, other_index.iuser, sizeof a.iuser), 0);
    EXPECT_NE(std::memcmp(a.iuser, other_seed.iuser, sizeof a.iuser), 0);
  }
}

}  // namespace
