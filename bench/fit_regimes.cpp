// Zone sets for measuring `dogpop fit` where fits go wrong: the kinds of zone
// campaigns meet (small zones, small compound surveys, shares near 0 or 100 %,
// PSEEN low or high, one or five street surveys, almost no street dogs, few
// marked dogs seen), drawn from the model, plus the benchmarks' own zone sets.
// For each zone it writes the truth and the best log-likelihood of many spread
// starts, so that bench/fit_regimes_report.py can score any build's
// `dogpop fit --json` on the same files: zones below the best, total-dogs
// ends breaking the rules SDOG >= 0 implies, interval coverage, time per zone.
//
//   dogpop_fit_regimes DIR [ZONES [SEED [ONLY]]]   (default 300 zones a set,
//   seed 17; ONLY: just the sets whose name holds it)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/random_numbers.h"
#include "analysis/tests/dense_profile.h"
#include "analysis/zone_setup.h"
#include "analysis/zone_simulation.h"
#include "simulated_zones.h"

namespace {

using dogpop_analysis::PopulationTruth;
using dogpop_analysis::Random;
using dogpop_analysis::SurveyDesign;

// The ordinary ranges each regime departs from in one respect.
struct Ranges {
  int tdog_lo = 60, tdog_hi = 600;
  double sdog_share_lo = 0.05, sdog_share_hi = 0.6;  // SDOG as a share of TDOG
  double marked_lo = 20, marked_hi = 70;
  double share_lo = 10, share_hi = 90;               // CUM and CM
  double uov_lo = 10, uov_hi = 90;
  double pseen_lo = 15, pseen_hi = 90;
  int surveys_lo = 1, surveys_hi = 5;
  double compound_lo = 10, compound_hi = 60;
};

struct Regime {
  const char* name;
  Ranges ranges;
};

std::vector<Regime> regimes() {
  std::vector<Regime> out;
  Ranges r;
  out.push_back({"ordinary", r});
  Ranges small = r; small.tdog_lo = 8; small.tdog_hi = 40;
  out.push_back({"small_zones", small});
  Ranges compound = r; compound.compound_lo = 2; compound.compound_hi = 8;
  out.push_back({"small_compound_surveys", compound});
  Ranges edges = r; edges.share_lo = 0.5; edges.share_hi = 4;  // flipped to near 100 half the time
  out.push_back({"shares_near_0_or_100", edges});
  Ranges low = r; low.pseen_lo = 3; low.pseen_hi = 12;
  out.push_back({"pseen_low", low});
  Ranges high = r; high.pseen_lo = 92; high.pseen_hi = 99.5;
  out.push_back({"pseen_high", high});
  Ranges one = r; one.surveys_lo = one.surveys_hi = 1;
  out.push_back({"one_street_survey", one});
  Ranges five = r; five.surveys_lo = five.surveys_hi = 5;
  out.push_back({"five_street_surveys", five});
  Ranges few_street = r; few_street.sdog_share_lo = 0; few_street.sdog_share_hi = 0.02;
  out.push_back({"almost_no_street_dogs", few_street});
  Ranges few_marked = r; few_marked.marked_lo = 3; few_marked.marked_hi = 10;
  few_marked.pseen_lo = 10; few_marked.pseen_hi = 40;
  out.push_back({"few_marked_seen", few_marked});
  Ranges ridge = r; ridge.uov_lo = 60; ridge.uov_hi = 99; ridge.pseen_lo = 10; ridge.pseen_hi = 40;
  out.push_back({"uov_high_pseen_low", ridge});
  // Most dogs marked, a compound survey of a few percent: the marked street
  // counts then weigh most, and UOV * PSEEN is all they tell.
  Ranges marked_many = r; marked_many.marked_lo = 60; marked_many.marked_hi = 95;
  marked_many.compound_lo = 2; marked_many.compound_hi = 6; marked_many.tdog_lo = 150;
  marked_many.uov_lo = 10; marked_many.uov_hi = 99; marked_many.pseen_lo = 10; marked_many.pseen_hi = 99;
  out.push_back({"most_marked_small_compound_survey", marked_many});
  return out;
}

const char* const kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,"
    "k1,m1,k2,m2,k3,m3,k4,m4,k5,m5\n";
const char* const kTruthHeader = "zone,tdog,sdog,cum,cm,uov,pseen,marked,best_loglik\n";

std::string row_of(const std::string& name, const dogpop_analysis::ZoneData& z) {
  std::string row = name;
  for (int v : {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc, z.sumucv,
                z.sumucuv}) {
    row += "," + std::to_string(v);
  }
  for (int s = 0; s < dogpop_analysis::kMaxSurveys; ++s) {
    row += s < z.surveys ? "," + std::to_string(z.k[s]) + "," + std::to_string(z.m[s]) : ",,";
  }
  return row + "\n";
}

// The best of many starts, or NaN when the zone plans to nothing estimated.
double best_loglik(const dogpop_analysis::ZoneData& z) {
  dogpop_analysis::ZoneSetup setup;
  if (dogpop_analysis::set_up_zone(z, dogpop_analysis::FitSettings{}, &setup)) return NAN;
  if (setup.estimated().empty()) return NAN;
  return dogpop_analysis::testing::best_of_many_starts(z, setup);
}

// A zone the command accepts: at least one dog marked, counts consistent.
bool acceptable(const dogpop_analysis::ZoneData& z) {
  if (z.marked() == 0 || z.marked_in_compounds() > z.marked()) return false;
  for (int s = 0; s < z.surveys; ++s) {
    if (z.m[s] > z.marked_unconfined) return false;
  }
  return true;
}

void write_regime(const std::string& dir, const Regime& regime, int count, std::uint64_t seed) {
  std::ofstream zones(dir + "/" + regime.name + ".csv"), truth(dir + "/" + regime.name + ".truth.csv");
  zones << kHeader;
  truth << kTruthHeader;
  Random random(seed);
  const Ranges& r = regime.ranges;
  for (int written = 0, replicate = 0; written < count; ++replicate) {
    PopulationTruth t;
    t.tdog = random.integer(r.tdog_lo, r.tdog_hi);
    t.sdog = static_cast<int>(std::lround(t.tdog * random.uniform(r.sdog_share_lo, r.sdog_share_hi)));
    t.marked_percent = random.uniform(r.marked_lo, r.marked_hi);
    t.cum = random.uniform(r.share_lo, r.share_hi);
    t.cm = random.uniform(r.share_lo, r.share_hi);
    if (r.share_hi < 10) {  // near 0 or near 100, each share on its own
      if (random.chance(0.5)) t.cum = 100 - t.cum;
      if (random.chance(0.5)) t.cm = 100 - t.cm;
    }
    t.uov = random.uniform(r.uov_lo, r.uov_hi);
    t.pseen = random.uniform(r.pseen_lo, r.pseen_hi);
    SurveyDesign d;
    d.street_surveys = random.integer(r.surveys_lo, r.surveys_hi);
    d.compound_survey_percent = random.uniform(r.compound_lo, r.compound_hi);
    const dogpop_analysis::ZoneData z = dogpop_analysis::zone_data(
        dogpop_analysis::simulate_zone(t, d, seed, static_cast<std::uint64_t>(replicate)));
    if (!acceptable(z)) continue;
    const std::string name = std::string(regime.name) + " " + std::to_string(++written);
    zones << row_of(name, z);
    char line[256];
    std::snprintf(line, sizeof line, "%s,%d,%d,%.6g,%.6g,%.6g,%.6g,%d,%.9f\n", name.c_str(), t.tdog,
                  t.sdog, t.cum, t.cm, t.uov, t.pseen, z.marked(), best_loglik(z));
    truth << line;
  }
}

// The benchmarks' zone sets: the simulated field cases of each kind.
void write_benchmark_set(const std::string& dir, int count, std::uint64_t seed) {
  std::ofstream zones(dir + "/benchmark_zones.csv"), truth(dir + "/benchmark_zones.truth.csv");
  zones << kHeader;
  truth << kTruthHeader;
  for (int kind = 0; kind < dogpop_bench::kCaseKinds; ++kind) {
    dogpop_bench::SimulationOptions options;
    options.kind = static_cast<dogpop_bench::CaseKind>(kind);
    int skipped = 0;
    const auto sims = dogpop_bench::simulate_zones(seed + kind, count / dogpop_bench::kCaseKinds,
                                                   options, &skipped);
    for (size_t i = 0; i < sims.size(); ++i) {
      const dogpop_zone& c = sims[i].zone.counts;
      const dogpop_analysis::ZoneData z = dogpop_analysis::zone_data(c);
      const std::string name = std::string(dogpop_bench::kind_name(options.kind)) + " " + std::to_string(i + 1);
      zones << row_of(name, z);
      const double* v = sims[i].truth.truth;
      char line[256];
      std::snprintf(line, sizeof line, "%s,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g,%d,%.9f\n", name.c_str(), v[0],
                    v[1], v[2], v[3], v[4], v[5], z.marked(), best_loglik(z));
      truth << line;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dogpop_fit_regimes DIR [ZONES [SEED [ONLY]]]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int count = argc > 2 ? std::atoi(argv[2]) : 300;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 17;
  const std::string only = argc > 4 ? argv[4] : "";
  int index = 0;
  for (const Regime& r : regimes()) {
    const std::uint64_t regime_seed = seed * 1000 + index++;
    if (std::string(r.name).find(only) != std::string::npos) write_regime(dir, r, count, regime_seed);
  }
  if (std::string("benchmark_zones").find(only) != std::string::npos) write_benchmark_set(dir, count, seed);
  std::printf("wrote the zone sets to %s\n", dir.c_str());
  return 0;
}
