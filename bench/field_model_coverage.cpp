// How the analysis fares where fields break the model's assumptions: per kind
// of zone (bench/field_departures.h), the share of 95% profile intervals
// holding the truth, their median width, the median bias of the estimates,
// how often the goodness-of-fit check rejects (p < 0.05, by number of street
// surveys), how often the coverage verdict against 70 % is wrong, and the CPU
// time per zone.
//
//   dogpop_field_model_coverage [ZONES_PER_KIND [THREADS [SEED [KIND [KNOWN]]]]]
//       default 300 zones per kind, 6 threads, seed 11, every kind (-1);
//       KNOWN 1 gives the analysis each zone's true mark retention and
//       marked sighting ratio as known corrections (default 0: none given)
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "analysis/coverage_target.h"
#include "analysis/input_checks.h"
#include "analysis/zone_analysis.h"
#include "field_departures.h"

namespace {

using namespace dogpop_analysis;
using dogpop_bench::FieldKind;

enum Quantity { kTdogQ, kSdogQ, kTotalQ, kCoverageQ, kQuantities };
const char* const kLabels[] = {"TDOG", "SDOG", "total", "cov.all"};
constexpr double kTarget = DOGPOP_DEFAULT_COVERAGE_TARGET;

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

struct Case {
  dogpop_bench::FieldZone field;
  bool refused = false;
  bool has[kQuantities] = {};
  bool held[kQuantities] = {};
  double width[kQuantities] = {};  // over the truth
  double bias[kQuantities] = {};   // estimate over the truth, less 1
  bool tested = false, rejected = false;
  bool warned = false;
  bool verdict_given = false, verdict_wrong = false;
  bool bounded = false, bound_held = false;  // a one-sided bound of total dogs alone
  double seconds = 0;
};

bool g_known_corrections = false;

void analyse(Case* c) {
  const dogpop_zone& raw = c->field.counts;
  ZoneData zone = zone_data(raw);
  if (g_known_corrections) {
    zone.mark_retention = c->field.mark_retention;
    zone.marked_sighting_ratio = c->field.sighting_ratio;
  }
  ZoneSetup setup;
  if (!c->field.usable || !check_zone(raw).empty() || set_up_zone(zone, FitSettings{}, &setup)) {
    c->refused = true;
    return;
  }
  const PopulationTruth& t = c->field.truth;
  const double truth[kQuantities] = {double(t.tdog), double(t.sdog), double(t.tdog + t.sdog),
                                     100.0 * zone.marked() / (t.tdog + t.sdog)};
  const double start = thread_seconds();
  ZoneResult r = analyse_zone(zone, setup, AnalysisOptions{});
  judge_against_target(kTarget, zone.marked(), &r);
  c->seconds = thread_seconds() - start;
  const std::optional<Interval> in[kQuantities] = {r.parameter[kTdog].interval, r.parameter[kSdog].interval,
                                                   r.derived[kTotalDogs].interval,
                                                   r.derived[kCoverageAll].interval};
  const double estimate[kQuantities] = {r.parameter[kTdog].value, r.parameter[kSdog].value,
                                        r.derived[kTotalDogs].value.value_or(NAN),
                                        r.derived[kCoverageAll].value.value_or(NAN)};
  for (int q = 0; q < kQuantities; ++q) {
    if (!in[q] || !r.converged) continue;
    c->has[q] = true;
    c->held[q] = in[q]->lower <= truth[q] && truth[q] <= in[q]->upper;
    c->width[q] = (in[q]->upper - in[q]->lower) / truth[q];
    c->bias[q] = estimate[q] / truth[q] - 1;
  }
  c->tested = r.goodness_of_fit.has_value();
  c->rejected = c->tested && r.goodness_of_fit->p_value < 0.05;
  c->warned = !r.warnings.empty();
  c->verdict_given = r.verdict != TargetVerdict::kCannotTell;
  c->bounded = r.street_bound.has_value();
  c->bound_held = c->bounded && r.street_bound->total_dogs_at_least <= truth[kTotalQ];
  const bool truly_below = truth[kCoverageQ] < kTarget;
  c->verdict_wrong = c->verdict_given && (r.verdict == TargetVerdict::kBelow) != truly_below;
}

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Row {
  const char* name = "";
  int zones = 0, refused = 0, tested = 0, rejected = 0, warned = 0, verdicts = 0, wrong = 0;
  int bounded = 0, bound_held = 0;
  int tested_by[6] = {}, rejected_by[6] = {};
  int n[kQuantities] = {}, held[kQuantities] = {};
  std::vector<double> width[kQuantities], bias[kQuantities];
  double seconds = 0;
  void add(const Case& c) {
    if (c.refused) {
      ++refused;
      return;
    }
    ++zones;
    seconds += c.seconds;
    for (int q = 0; q < kQuantities; ++q) {
      if (!c.has[q]) continue;
      ++n[q];
      held[q] += c.held[q];
      width[q].push_back(c.width[q]);
      bias[q].push_back(c.bias[q]);
    }
    tested += c.tested, rejected += c.rejected, warned += c.warned;
    tested_by[c.field.counts.surveys] += c.tested;
    rejected_by[c.field.counts.surveys] += c.rejected;
    verdicts += c.verdict_given, wrong += c.verdict_wrong;
    bounded += c.bounded, bound_held += c.bound_held;
  }
  void print() const {
    std::printf("%-28s %5d %4d", name, zones, refused);
    for (int q = 0; q < kQuantities; ++q) std::printf(" %5.1f", 100.0 * held[q] / std::max(1, n[q]));
    std::printf(" |");
    for (int q = 0; q < kQuantities; ++q) std::printf(" %5.2f", median(width[q]));
    std::printf(" | %+5.1f %+5.1f |", 100 * median(bias[kSdogQ]), 100 * median(bias[kTotalQ]));
    std::printf(" %5.1f (", 100.0 * rejected / std::max(1, tested));
    for (int s = 2; s <= 4; ++s) std::printf("%s%.0f", s > 2 ? "/" : "", 100.0 * rejected_by[s] / std::max(1, tested_by[s]));
    std::printf(") %4d | %5.1f | %4d/%-4d | %5.1f %4d | %6.3f\n", tested, 100.0 * warned / std::max(1, zones),
                wrong, verdicts, 100.0 * bound_held / std::max(1, bounded), bounded,
                seconds / std::max(1, zones));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int per_kind = argc > 1 ? std::atoi(argv[1]) : 300;
  const int threads = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 6;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 11;
  const int only = argc > 4 ? std::atoi(argv[4]) : -1;
  g_known_corrections = argc > 5 && std::atoi(argv[5]) == 1;
  std::vector<Case> cases;
  std::vector<int> kind_of;
  for (int k = 0; k < dogpop_bench::kFieldKinds; ++k) {
    if (only >= 0 && k != only) continue;
    for (int i = 0; i < per_kind; ++i) {
      Case c;
      c.field = dogpop_bench::draw_field_zone(static_cast<FieldKind>(k), seed + 1000003ULL * k, i);
      cases.push_back(c);
      kind_of.push_back(k);
    }
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < cases.size();) analyse(&cases[i]);
    });
  }
  for (auto& t : pool) t.join();
  std::printf("%s", g_known_corrections ? "true mark retention and marked sighting ratio given\n" : "");
  std::printf("seed %llu, %d zones per kind: share of 95%% intervals holding the truth (%%); median "
              "width over the truth; median bias of SDOG and total dogs (%%); goodness of fit "
              "rejected at 5 %% (%%, by 2/3/4 surveys) and zones tested; zones with any warning (%%); "
              "wrong verdicts against %.0f %% of verdicts given; where only a lower bound of total dogs is given, "
              "the share holding the truth (%%) and the zones; CPU s per zone\n\n",
              static_cast<unsigned long long>(seed), per_kind, kTarget);
  std::printf("%-28s %5s %4s", "kind", "zones", "ref.");
  for (const char* l : kLabels) std::printf(" %5.5s", l);
  std::printf(" |");
  for (const char* l : kLabels) std::printf(" %5.5s", l);
  std::printf(" | bias S/total | reject (2/3/4) tested | warn%% | wrong/given | bound held | CPU s\n");
  std::vector<Row> rows(dogpop_bench::kFieldKinds);
  for (int k = 0; k < dogpop_bench::kFieldKinds; ++k) rows[k].name = field_kind_name(static_cast<FieldKind>(k));
  for (size_t i = 0; i < cases.size(); ++i) rows[kind_of[i]].add(cases[i]);
  for (const Row& r : rows) {
    if (r.zones + r.refused > 0) r.print();
  }
  return 0;
}
