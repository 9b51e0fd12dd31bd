// The analysis layer's numbers through its C interface, checked against the
// library evaluated here independently: the estimates are the maximum, each
// interval end lies the profile drop below it (by profiles of our own
// through the library's entry point), the derived quantities and their
// intervals follow, and a fit a profile overtakes is redone.
#include "dogpop_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dogpop.h"

namespace {

// The bundled example's six zones.
std::vector<dogpop_zone> example_zones() {
  return {{88, 143, 27, 23, 26, 14, 27, 22, 5, {64, 50, 57, 43, 66}, {28, 29, 42, 30, 35}},
          {34, 106, 6, 10, 14, 14, 10, 20, 4, {50, 44, 45, 50}, {19, 31, 32, 27}},
          {74, 186, 17, 25, 19, 5, 22, 14, 5, {100, 94, 98, 95, 86}, {30, 44, 38, 41, 44}},
          {72, 84, 29, 9, 19, 10, 6, 17, 3, {25, 18, 10}, {14, 12, 16}},
          {83, 34, 32, 2, 9, 15, 2, 10, 2, {9, 11}, {5, 0}},
          {12, 48, 3, 7, 3, 1, 13, 18, 4, {41, 45, 30, 48}, {10, 6, 8, 10}}};
}

dogpop_result analysed(const dogpop_zone& z, const dogpop_settings& s) {
  dogpop_result r;
  EXPECT_EQ(dogpop_analyse_zone(&z, &s, &r, nullptr), 0);
  return r;
}

// The base model: these tests hold the fit and its intervals to LOGLIK.
dogpop_result analysed(const dogpop_zone& z) {
  dogpop_settings s;
  dogpop_default_settings(&s);
  s.model = DOGPOP_MODEL_BASE;
  return analysed(z, s);
}

struct Fitted {
  double v[DOGPOP_PARAMETER_COUNT], lo[DOGPOP_PARAMETER_COUNT], hi[DOGPOP_PARAMETER_COUNT];
  explicit Fitted(const dogpop_result& r) {
    for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
      v[p] = r.parameter[p].value;
      lo[p] = r.parameter[p].lower_bound;
      hi[p] = r.parameter[p].upper_bound;
    }
  }
};

// The largest log-likelihood with the parameters in `held` at the values
// given, by our own fit through the library's entry point from `start`, every
// other parameter free within [lo, hi]; blocks packed as a host packs them.
double best_loglik(const dogpop_zone& z, const double* start,
                   const std::vector<std::pair<int, double>>& held, const double* lo,
                   const double* hi) {
  int iuser[DOGPOP_BLOCK_SIZE] = {0};
  double user[DOGPOP_BLOCK_SIZE] = {0};
  double xc[DOGPOP_SCALED_SIZE], bl[DOGPOP_SCALED_SIZE], bu[DOGPOP_SCALED_SIZE];
  bool is_held[DOGPOP_PARAMETER_COUNT] = {};
  for (const auto& h : held) is_held[h.first] = true;
  int n = 0;
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    if (!is_held[p]) iuser[n++] = p + 1;
  }
  for (int p = 0, slot = n; p < DOGPOP_PARAMETER_COUNT; ++p) {
    if (is_held[p]) iuser[slot++] = p + 1;
  }
  const int data[] = {z.marked_confined, z.marked_unconfined, z.smc,    z.smucv,   z.smucuv,
                      z.sumc,            z.sumucv,            z.sumucuv, z.surveys};
  int pos = DOGPOP_FIRST_DATA_POSITION - 1;
  for (int d : data) iuser[pos++] = d;
  for (int s = 0; s < z.surveys; ++s) iuser[pos++] = z.k[s];
  for (int s = 0; s < z.surveys; ++s) iuser[pos++] = z.m[s];
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    user[DOGPOP_ENTRY_SLOTS * p] = start[p];
    user[DOGPOP_ENTRY_SLOTS * p + 1] = 1.0 / std::max(start[p], 1.0);
  }
  for (const auto& h : held) user[DOGPOP_ENTRY_SLOTS * h.first] = h.second;
  for (int i = 0; i < n; ++i) {
    const int p = iuser[i] - 1;
    const double scale = user[DOGPOP_ENTRY_SLOTS * p + 1];
    xc[i] = start[p] * scale;
    bl[i] = lo[p] * scale;
    bu[i] = hi[p] * scale;
  }
  double best = -INFINITY;
  for (int run = 0; run < 3; ++run) {  // restarts from the last result
    iuser[DOGPOP_COUNTER_POSITION - 1] = DOGPOP_TRACED_BELOW - 1;
    int ibound = 0, liw = 20, lw = 500, ifail = 1, iw[20];
    double w[500], f;
    N_E04JYF(&n, &ibound, bl, bu, xc, &f, iw, &liw, w, &lw, iuser, user, &ifail);
    best = std::max(best, -f);
  }
  return best;
}

double profile(const dogpop_zone& z, const Fitted& f, int held, double value) {
  return best_loglik(z, f.v, {{held, value}}, f.lo, f.hi);
}

// The profile of a quantity of TDOG and SDOG: SDOG follows from TDOG, and
// TDOG goes by golden-section search over [t_lo, t_hi].
template <typename SdogOf>
double derived_profile(const dogpop_zone& z, const Fitted& f, SdogOf sdog_of, double t_lo,
                       double t_hi) {
  auto at = [&](double t) {
    return best_loglik(z, f.v, {{DOGPOP_TDOG, t}, {DOGPOP_SDOG, sdog_of(t)}}, f.lo, f.hi);
  };
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = t_lo, b = t_hi, x1 = b - g * (b - a), x2 = a + g * (b - a);
  double f1 = at(x1), f2 = at(x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 > f2) {
      b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = at(x1);
    } else {
      a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = at(x2);
    }
  }
  return std::max({f1, f2, at(t_lo), at(t_hi)});
}

TEST(MaximumAndIntervals, EstimatesAreTheMaximumAndIntervalEndsSitTheDropBelowIt) {
  const std::vector<dogpop_zone> zones = example_zones();
  int ends_checked = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    const dogpop_zone& z = zones[i];
    const dogpop_result r = analysed(z);
    ASSERT_TRUE(r.converged) << i << ": " << r.status;
    const Fitted f(r);
    const double max = r.log_likelihood;
    EXPECT_EQ(dogpop_log_likelihood(&z, f.v), max);
    EXPECT_NEAR(r.aic, 12 - 2 * max, 1e-9);
    // Our own fit from the reported estimates finds nothing better.
    EXPECT_LT(profile(z, f, DOGPOP_CM, f.v[DOGPOP_CM]), max + 1e-6) << i;
    if (i > 1) continue;  // the profiles of two zones are enough
    for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
      const dogpop_interval& in = r.parameter[p].interval;
      ASSERT_TRUE(in.found);
      for (const bool upper : {false, true}) {
        if (upper ? in.upper_at_bound : in.lower_at_bound) continue;
        const double drop = max - profile(z, f, p, upper ? in.upper : in.lower);
        EXPECT_NEAR(drop, DOGPOP_PROFILE_DROP_95, 2e-4)
            << "zone " << i << " " << dogpop_parameter_name(p) << (upper ? " upper" : " lower");
        ++ends_checked;
      }
    }
  }
  EXPECT_GE(ends_checked, 20);
}

// At another level the ends lie that level's drop below the maximum:
// half chi-square(1)'s 90% point, as R's qchisq(0.9, 1) / 2 gives it.
TEST(MaximumAndIntervals, AtAnotherLevelTheEndsSitItsDropBelowTheMaximum) {
  const dogpop_zone z = example_zones()[0];
  dogpop_settings s;
  dogpop_default_settings(&s);
  s.model = DOGPOP_MODEL_BASE;
  s.level = 0.9;
  const dogpop_result r = analysed(z, s);
  EXPECT_EQ(r.level, 0.9);
  EXPECT_NEAR(r.profile_drop, 2.70554345409541552 / 2, 1e-9);
  const Fitted f(r);
  for (int p : {DOGPOP_TDOG, DOGPOP_SDOG, DOGPOP_PSEEN}) {
    const dogpop_interval& in = r.parameter[p].interval;
    for (const bool upper : {false, true}) {
      const double drop = r.log_likelihood - profile(z, f, p, upper ? in.upper : in.lower);
      EXPECT_NEAR(drop, r.profile_drop, 2e-4) << dogpop_parameter_name(p) << (upper ? " upper" : " lower");
    }
  }
}

TEST(MaximumAndIntervals, DerivedIntervalEndsSitTheDropBelowTheMaximum) {
  // Total dogs and street dogs per compound dog in the first zone, profiled
  // here by a search over TDOG with SDOG following from it.
  const dogpop_zone z = example_zones()[0];
  const dogpop_result r = analysed(z);
  const Fitted f(r);
  const double max = r.log_likelihood;
  const double t_lo = f.lo[DOGPOP_TDOG], t_hi = f.hi[DOGPOP_TDOG];
  const double s_lo = f.lo[DOGPOP_SDOG], s_hi = f.hi[DOGPOP_SDOG];
  for (const bool upper : {false, true}) {
    const dogpop_interval& total_in = r.derived[DOGPOP_TOTAL_DOGS].interval;
    const double total = upper ? total_in.upper : total_in.lower;
    const double p_total = derived_profile(z, f, [&](double t) { return total - t; },
                                           std::max(t_lo, total - s_hi), std::min(t_hi, total - s_lo));
    EXPECT_NEAR(max - p_total, DOGPOP_PROFILE_DROP_95, 5e-4) << "total dogs " << upper;
    const dogpop_interval& ratio_in = r.derived[DOGPOP_STREET_DOGS_PER_COMPOUND_DOG].interval;
    const double ratio = upper ? ratio_in.upper : ratio_in.lower;
    const double p_ratio = derived_profile(z, f, [&](double t) { return ratio * t; }, t_lo,
                                           std::min(t_hi, s_hi / ratio));
    EXPECT_NEAR(max - p_ratio, DOGPOP_PROFILE_DROP_95, 5e-4) << "street dogs per compound dog " << upper;
  }
}

TEST(MaximumAndIntervals, OneFreeShareMatchesTheBinomialInClosedForm) {
  // With everything but CM held, CM is a binomial share: smc of the marked
  // dogs in the compound survey (27 of 76 in the first zone).
  const dogpop_zone z = example_zones()[0];
  double v[DOGPOP_PARAMETER_COUNT] = {420, 50, 22, 0, 51, 45};
  dogpop_settings s;
  dogpop_default_settings(&s);
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    if (p == DOGPOP_CM) continue;
    s.parameter[p].has_fixed = 1;
    s.parameter[p].fixed = v[p];
  }
  const dogpop_result r = analysed(z, s);
  const dogpop_parameter_result& cm = r.parameter[DOGPOP_CM];
  const double share = 27.0 / 76.0;
  EXPECT_NEAR(cm.value, 100 * share, 1e-4);
  ASSERT_TRUE(cm.has_se);
  EXPECT_NEAR(cm.se, 100 * std::sqrt(share * (1 - share) / 76), 1e-4);
  v[DOGPOP_CM] = cm.value;
  const double max = dogpop_log_likelihood(&z, v);
  for (const double end : {cm.interval.lower, cm.interval.upper}) {
    v[DOGPOP_CM] = end;
    EXPECT_NEAR(max - dogpop_log_likelihood(&z, v), DOGPOP_PROFILE_DROP_95, 1e-4) << end;
  }
  EXPECT_EQ(r.parameter[DOGPOP_TDOG].role, DOGPOP_FIXED);
  EXPECT_EQ(r.estimated, 1);
}

TEST(MaximumAndIntervals, DerivedQuantitiesFollowFromTheEstimates) {
  for (const dogpop_zone& z : example_zones()) {
    const dogpop_result r = analysed(z);
    const double t = r.parameter[DOGPOP_TDOG].value, s = r.parameter[DOGPOP_SDOG].value;
    const double marked = z.marked_confined + z.marked_unconfined;
    const dogpop_derived_result* d = r.derived;
    EXPECT_NEAR(d[DOGPOP_TOTAL_DOGS].value, t + s, 1e-9 * t);
    EXPECT_NEAR(d[DOGPOP_STREET_DOGS_PER_COMPOUND_DOG].value, s / t, 1e-12);
    EXPECT_NEAR(d[DOGPOP_COVERAGE_ALL_DOGS].value, 100 * marked / (t + s), 1e-9);
    EXPECT_NEAR(d[DOGPOP_COVERAGE_COMPOUND_DOGS].value, 100 * marked / t, 1e-9);
    // Coverage of compound dogs is a map of TDOG, so is its interval.
    EXPECT_NEAR(d[DOGPOP_COVERAGE_COMPOUND_DOGS].interval.lower,
                100 * marked / r.parameter[DOGPOP_TDOG].interval.upper, 1e-9);
    const dogpop_interval& total = d[DOGPOP_TOTAL_DOGS].interval;
    EXPECT_LT(total.lower, t + s);
    EXPECT_GT(total.upper, t + s);
    EXPECT_NEAR(d[DOGPOP_COVERAGE_ALL_DOGS].interval.upper, 100 * marked / total.lower, 1e-9);
  }
}

TEST(MaximumAndIntervals, AFitAProfileOvertakesIsRedoneFromThere) {
  // A simulated zone with every marked dog unconfined and one street
  // survey: the fit from the setup's start and from the starts along the
  // UOV * PSEEN ridge stops at a lower maximum, which the profiles of the
  // intervals overtake.
  const dogpop_zone z = {0, 55, 0, 11, 8, 44, 0, 0, 1, {12}, {19}};
  dogpop_settings s;
  dogpop_default_settings(&s);
  s.intervals = 0;
  const dogpop_result fit_alone = analysed(z, s);
  s.intervals = 1;
  s.curves = 1;
  const dogpop_result r = analysed(z, s);
  ASSERT_TRUE(r.converged) << r.status;
  EXPECT_GT(r.log_likelihood, fit_alone.log_likelihood + 1e-3);
  const Fitted f(r);
  EXPECT_EQ(dogpop_log_likelihood(&z, f.v), r.log_likelihood);
  EXPECT_LT(best_loglik(z, f.v, {}, f.lo, f.hi), r.log_likelihood + 1e-6);
  // What the redone fit reports is measured from its own maximum: no point
  // of any profile lies above it, and the first attempt's work is counted.
  for (const dogpop_curve& curve : r.curve) {
    for (int i = 0; i < curve.count; ++i) EXPECT_GE(curve.drop[i], -1e-6);
  }
  EXPECT_GT(r.interval_evaluations, r.evaluations);
}

}  // namespace
