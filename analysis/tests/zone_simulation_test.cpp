// The simulator against its own expectations: means, variances and the
// covariances that tell the two roaming rules apart, over many replicates;
// the edges where a count is certain; and the same counts for the same seed.
#include "analysis/zone_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/random_numbers.h"

namespace dogpop_analysis {
namespace {

// 100 marked and 100 unmarked compound dogs, 40 street dogs.
PopulationTruth small_zone() {
  PopulationTruth t;
  t.tdog = 200;
  t.sdog = 40;
  t.marked_percent = 50;
  t.cum = 40;
  t.cm = 30;
  t.uov = 60;
  t.pseen = 50;
  return t;
}

constexpr int kReplicates = 40000;
// Deviations beyond this many standard errors are faults, not chance
// (and the seed is fixed, so a pass is a pass every time).
constexpr double kStandardErrors = 5.0;

using Count = std::function<double(const dogpop_zone&)>;

struct Moment {
  const char* what;
  Count x;
  double mean, variance;
};

struct Covariance {
  const char* what;
  Count x, y;
  double anew, same;
};

std::vector<dogpop_zone> draws(Roaming roaming) {
  SurveyDesign d;
  d.street_surveys = 3;
  d.compound_survey_percent = 30;
  d.roaming = roaming;
  std::vector<dogpop_zone> out;
  for (int r = 0; r < kReplicates; ++r) out.push_back(simulate_zone(small_zone(), d, 7, r));
  return out;
}

double mean_of(const std::vector<dogpop_zone>& v, const Count& f) {
  double s = 0;
  for (const dogpop_zone& c : v) s += f(c);
  return s / v.size();
}

double covariance_of(const std::vector<dogpop_zone>& v, const Count& f, const Count& g) {
  const double mf = mean_of(v, f), mg = mean_of(v, g);
  double s = 0;
  for (const dogpop_zone& c : v) s += (f(c) - mf) * (g(c) - mg);
  return s / (v.size() - 1);
}

// Every count is binomial in the population's 100 marked or 100 unmarked
// dogs (or 40 street dogs) with the product of the chances along its path:
// mean n p, variance n p (1 - p).
Moment binomial(const char* what, Count x, int n, double p) {
  return {what, std::move(x), n * p, n * p * (1 - p)};
}

TEST(ZoneSimulation, MeansAndVariancesOfEveryCountUnderBothRoamingRules) {
  const double c = 0.3, cum = 0.4, cm = 0.3, uov = 0.6, p = 0.5;
  // K: street dogs seen plus unmarked unconfined compound dogs out and seen.
  const double k_mean = 40 * p + 100 * (1 - cum) * uov * p;
  const double k_var = 40 * p * (1 - p) + 100 * (1 - cum) * uov * p * (1 - (1 - cum) * uov * p);
  const Moment moments[] = {
      binomial("marked_confined", [](auto& z) { return z.marked_confined; }, 100, cm),
      binomial("marked_unconfined", [](auto& z) { return z.marked_unconfined; }, 100, 1 - cm),
      binomial("smc", [](auto& z) { return z.smc; }, 100, cm * c),
      binomial("smucv", [](auto& z) { return z.smucv; }, 100, (1 - cm) * uov * c),
      binomial("smucuv", [](auto& z) { return z.smucuv; }, 100, (1 - cm) * (1 - uov) * c),
      binomial("sumc", [](auto& z) { return z.sumc; }, 100, cum * c),
      binomial("sumucv", [](auto& z) { return z.sumucv; }, 100, (1 - cum) * uov * c),
      binomial("sumucuv", [](auto& z) { return z.sumucuv; }, 100, (1 - cum) * (1 - uov) * c),
      {"k1", [](auto& z) { return z.k[0]; }, k_mean, k_var},
      {"k3", [](auto& z) { return z.k[2]; }, k_mean, k_var},
      binomial("m1", [](auto& z) { return z.m[0]; }, 100, (1 - cm) * uov * p),
      binomial("m3", [](auto& z) { return z.m[2]; }, 100, (1 - cm) * uov * p),
  };
  for (Roaming roaming : {Roaming::kAnew, Roaming::kSame}) {
    const std::vector<dogpop_zone> v = draws(roaming);
    for (const Moment& m : moments) {
      SCOPED_TRACE(std::string(m.what) + (roaming == Roaming::kAnew ? ", anew" : ", same"));
      EXPECT_NEAR(mean_of(v, m.x), m.mean, kStandardErrors * std::sqrt(m.variance / v.size()));
      EXPECT_NEAR(covariance_of(v, m.x, m.x), m.variance,
                  kStandardErrors * m.variance * std::sqrt(2.0 / v.size()));
    }
  }
}

// The same marginal counts; what differs is how the surveys hang together.
// Out anew, two surveys share only the unconfined dogs (MU, UU); with the
// same dogs out, they share the dogs out (MUV, UUV), which the compound
// survey also saw.
TEST(ZoneSimulation, CovariancesTellTheRoamingRulesApart) {
  const double c = 0.3, cum = 0.4, cm = 0.3, uov = 0.6, p = 0.5;
  const double var_mu = 100 * cm * (1 - cm), var_uu = 100 * cum * (1 - cum);
  const double var_muv = 100 * (1 - cm) * uov * (1 - (1 - cm) * uov);
  const double var_uuv = 100 * (1 - cum) * uov * (1 - (1 - cum) * uov);
  const Count k1 = [](auto& z) { return z.k[0]; }, k2 = [](auto& z) { return z.k[1]; };
  const Count m1 = [](auto& z) { return z.m[0]; }, m3 = [](auto& z) { return z.m[2]; };
  const Count smucv = [](auto& z) { return z.smucv; };
  const Count sumucv = [](auto& z) { return z.sumucv; };
  const Covariance table[] = {
      {"k1, k2", k1, k2, p * uov * p * uov * var_uu, p * p * var_uuv},
      {"m1, m3", m1, m3, p * uov * p * uov * var_mu, p * p * var_muv},
      // MUV given MU is Bin(MU, UOV), so Cov(MU, MUV) = UOV Var(MU).
      {"m1, smucv", m1, smucv, p * uov * c * uov * var_mu, p * c * var_muv},
      {"k1, sumucv", k1, sumucv, p * uov * c * uov * var_uu, p * c * var_uuv},
  };
  for (Roaming roaming : {Roaming::kAnew, Roaming::kSame}) {
    const std::vector<dogpop_zone> v = draws(roaming);
    for (const Covariance& t : table) {
      SCOPED_TRACE(std::string(t.what) + (roaming == Roaming::kAnew ? ", anew" : ", same"));
      const double expected = roaming == Roaming::kAnew ? t.anew : t.same;
      const double sx = std::sqrt(covariance_of(v, t.x, t.x));
      const double sy = std::sqrt(covariance_of(v, t.y, t.y));
      const double se = std::sqrt((sx * sx * sy * sy + expected * expected) / v.size());
      EXPECT_NEAR(covariance_of(v, t.x, t.y), expected, kStandardErrors * se);
    }
  }
}

TEST(ZoneSimulation, CertainCountsAtTheEdges) {
  struct Edge {
    const char* what;
    double compound_percent, pseen, uov;
    std::function<void(const dogpop_zone&)> check;
  };
  const Edge edges[] = {
      {"a compound survey of every dog sees every category whole", 100, 50, 60,
       [](const dogpop_zone& z) {
         EXPECT_EQ(z.smc, z.marked_confined);
         EXPECT_EQ(z.smucv + z.smucuv, z.marked_unconfined);
         EXPECT_EQ(z.smc + z.smucv + z.smucuv, 100);
         EXPECT_EQ(z.sumc + z.sumucv + z.sumucuv, 100);
       }},
      {"a compound survey of no dog sees none", 0, 50, 60,
       [](const dogpop_zone& z) {
         EXPECT_EQ(z.smc + z.smucv + z.smucuv + z.sumc + z.sumucv + z.sumucuv, 0);
       }},
      {"streets where nobody sees a dog", 30, 0, 60,
       [](const dogpop_zone& z) {
         for (int s = 0; s < z.surveys; ++s) EXPECT_EQ(z.k[s] + z.m[s], 0);
       }},
      {"compound dogs that never go out", 30, 100, 0,
       [](const dogpop_zone& z) {
         EXPECT_EQ(z.smucv + z.sumucv, 0);
         for (int s = 0; s < z.surveys; ++s) {
           EXPECT_EQ(z.k[s], 40);  // every street dog, seen with certainty
           EXPECT_EQ(z.m[s], 0);
         }
       }},
  };
  for (const Edge& e : edges) {
    for (Roaming roaming : {Roaming::kAnew, Roaming::kSame}) {
      SCOPED_TRACE(e.what);
      PopulationTruth t = small_zone();
      t.pseen = e.pseen;
      t.uov = e.uov;
      SurveyDesign d;
      d.street_surveys = 5;
      d.compound_survey_percent = e.compound_percent;
      d.roaming = roaming;
      for (int r = 0; r < 20; ++r) {
        const dogpop_zone z = simulate_zone(t, d, 3, r);
        EXPECT_EQ(z.surveys, 5);
        EXPECT_EQ(z.marked_confined + z.marked_unconfined, 100);
        e.check(z);
      }
    }
  }
}

TEST(ZoneSimulation, MarkedDogsRoundHalvesAwayFromZero) {
  PopulationTruth t = small_zone();
  const struct { int tdog; double percent; int marked; } table[] = {
      {600, 60, 360}, {10, 25, 3}, {10, 24, 2}, {3, 10, 0}, {7, 100, 7}, {1000, 0.05, 1}};
  for (const auto& row : table) {
    t.tdog = row.tdog;
    t.marked_percent = row.percent;
    EXPECT_EQ(marked_dogs(t), row.marked) << row.tdog << " dogs, " << row.percent << "%";
  }
}

// Plans and benchmarks quote results by seed, so the numbers behind a seed
// must not drift between platforms or releases.
TEST(ZoneSimulation, TheSameSeedGivesTheSameCountsEverywhere) {
  EXPECT_EQ(Random(0).next(), 0xE220A8397B1DCDAFULL);  // splitmix64's published first value
  SurveyDesign d;
  d.street_surveys = 2;
  d.compound_survey_percent = 20;
  const dogpop_zone z = simulate_zone(small_zone(), d, 1, 0);
  const int got[] = {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc,
                     z.sumucv, z.sumucuv, z.k[0], z.m[0], z.k[1], z.m[1]};
  const int pinned[] = {33, 67, 6, 2, 7, 6, 7, 4, 36, 14, 33, 21};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], pinned[i]) << "count " << i;

  // Replicates are independent of each other and of the job that draws them.
  const dogpop_zone again = simulate_zone(small_zone(), d, 1, 0);
  EXPECT_EQ(again.k[1], z.k[1]);
  EXPECT_EQ(again.sumucuv, z.sumucuv);
}

}  // namespace
}  // namespace dogpop_analysis

namespace dogpop_analysis {
namespace {

// Detection that strays survey by survey: the compound survey's counts are
// those of equal chances, draw for draw, and the street counts spread more
// between surveys than binomial draws of one chance allow.
TEST(ZoneSimulation, DetectionSpreadMovesTheStreetCountsAlone) {
  SurveyDesign d;
  d.street_surveys = 4;
  d.compound_survey_percent = 30;
  PopulationTruth spread = small_zone();
  spread.pseen_spread = 50;
  double within_equal = 0, within_spread = 0;
  constexpr int kZones = 2000;
  for (int r = 0; r < kZones; ++r) {
    const dogpop_zone a = simulate_zone(small_zone(), d, 5, r), b = simulate_zone(spread, d, 5, r);
    EXPECT_EQ(a.smc + a.smucv + a.sumucuv, b.smc + b.smucv + b.sumucuv);
    EXPECT_EQ(a.marked_unconfined, b.marked_unconfined);
    auto spread_of = [](const dogpop_zone& z) {
      double mean = 0, ss = 0;
      for (int s = 0; s < z.surveys; ++s) mean += z.k[s] / double(z.surveys);
      for (int s = 0; s < z.surveys; ++s) ss += (z.k[s] - mean) * (z.k[s] - mean);
      return ss;
    };
    within_equal += spread_of(a);
    within_spread += spread_of(b);
  }
  // A factor of 1 +- 0.5 multiplies the counts' spread several times over.
  EXPECT_GT(within_spread, 3 * within_equal);
}

}  // namespace
}  // namespace dogpop_analysis
