// How the analysis fares where fields break the model's assumptions: per kind
// of zone (bench/field_departures.h), the share of 95% profile intervals
// holding the truth, their median width, the median bias of the estimates,
// how often the goodness-of-fit check rejects (p < 0.05, by number of street
// surveys), how often the coverage verdict against 70 % is wrong, and the CPU
// time per zone.
//
//   dogpop_field_model_coverage [ZONES_PER_KIND [THREADS [SEED [KIND [KNOWN [MODELS]]]]]]
//       default 300 zones per kind, 6 threads, seed 11, every kind (-1);
//       KNOWN 1 gives the analysis each zone's true mark retention and
//       marked sighting ratio as known corrections (default 0: none given);
//       MODELS 1 fits every zone with the base model, the survey-detection
//       model and auto, and gives a row for each, a row for auto choosing by
//       AIC in place of the test of equal chances, and one keeping the base
//       model where a survey's own PSEEN sits on its upper bound (both from
//       the two fits), those zones and the others apart, and the
//       CPU of auto over the base model's (default 0: the base model alone)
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
#include "analysis/model_choice.h"
#include "analysis/quantiles.h"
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

// One fit of a zone with one model.
struct Measure {
  bool has[kQuantities] = {};
  bool held[kQuantities] = {};
  double width[kQuantities] = {};  // over the truth
  double bias[kQuantities] = {};   // estimate over the truth, less 1
  bool tested = false, rejected = false;
  bool warned = false;
  bool verdict_given = false, verdict_wrong = false;
  bool bounded = false, bound_held = false;  // a one-sided bound of total dogs alone
  double seconds = 0;
  // Which model the zone kept, its AIC, and whether some survey's own PSEEN
  // sits on its upper bound (survey-detection model).
  bool survey_detection = false, survey_on_upper = false;
  double aic = NAN, loglik = NAN;
};

// The models measured: each fitted alone, and the two ways of choosing.
enum Model { kBaseM, kSurveyM, kAutoM, kAicM, kGuardedM, kModels };
const char* const kModelNames[] = {"base", "survey-detection", "auto (test)", "auto (AIC)",
                                   "auto (test, base on bound)"};
constexpr int kFitted[] = {DOGPOP_MODEL_BASE, DOGPOP_MODEL_SURVEY_DETECTION, DOGPOP_MODEL_AUTO};

struct Case {
  dogpop_bench::FieldZone field;
  bool refused = false;
  Measure m[kModels];
};

bool g_known_corrections = false;
bool g_models = false;

void measure(const ZoneData& zone, const ZoneSetup& setup, const PopulationTruth& t, int model,
             const Case& c, Measure* out) {
  Measure* m = out;
  const double truth[kQuantities] = {double(t.tdog), double(t.sdog), double(t.tdog + t.sdog),
                                     100.0 * zone.marked() / (t.tdog + t.sdog)};
  const double start = thread_seconds();
  ZoneResult r = analyse_zone_with_model(zone, setup, AnalysisOptions{}, model);
  judge_against_target(kTarget, zone.marked(), &r);
  m->seconds = thread_seconds() - start;
  m->survey_detection = r.model == FittedModel::kSurveyDetection;
  m->aic = r.aic;
  m->loglik = r.loglik;
  for (const StreetSurveyFit& s : r.street) m->survey_on_upper = m->survey_on_upper || s.pseen_bound == Bound::kUpper;
  const std::optional<Interval> in[kQuantities] = {r.parameter[kTdog].interval, r.parameter[kSdog].interval,
                                                   r.derived[kTotalDogs].interval,
                                                   r.derived[kCoverageAll].interval};
  const double estimate[kQuantities] = {r.parameter[kTdog].value, r.parameter[kSdog].value,
                                        r.derived[kTotalDogs].value.value_or(NAN),
                                        r.derived[kCoverageAll].value.value_or(NAN)};
  for (int q = 0; q < kQuantities; ++q) {
    if (!in[q] || !r.converged) continue;
    m->has[q] = true;
    m->held[q] = in[q]->lower <= truth[q] && truth[q] <= in[q]->upper;
    m->width[q] = (in[q]->upper - in[q]->lower) / truth[q];
    m->bias[q] = estimate[q] / truth[q] - 1;
  }
  m->tested = r.goodness_of_fit.has_value();
  m->rejected = m->tested && r.goodness_of_fit->p_value < 0.05;
  m->warned = !r.warnings.empty();
  m->verdict_given = r.verdict != TargetVerdict::kCannotTell;
  m->bounded = r.street_bound.has_value();
  m->bound_held = m->bounded && r.street_bound->total_dogs_at_least <= truth[kTotalQ];
  const bool truly_below = truth[kCoverageQ] < kTarget;
  m->verdict_wrong = m->verdict_given && (r.verdict == TargetVerdict::kBelow) != truly_below;
  (void)c;
}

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
  for (int model = 0; model < (g_models ? kAicM : 1); ++model) {
    measure(zone, setup, c->field.truth, kFitted[model], *c, &c->m[model]);
  }
  if (!g_models) return;
  // Auto by AIC: the fit of lower AIC, the base model's where the two are
  // one model (a survey-detection fit that is the base's).
  const Measure& b = c->m[kBaseM];
  const Measure& s = c->m[kSurveyM];
  c->m[kAicM] = s.survey_detection && s.aic < b.aic ? s : b;
  // The test's choice, but the base model where a survey's own PSEEN sits
  // on its upper bound.
  const bool rejects = s.survey_detection &&
                       chi_square_upper_tail(std::max(0.0, 2 * (s.loglik - b.loglik)),
                                             c->field.counts.surveys - 1) < kEqualChancesTestLevel;
  c->m[kGuardedM] = rejects && !s.survey_on_upper ? s : b;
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
  int kept_survey_detection = 0;
  void add(const Case& k, const Measure& c) {
    if (k.refused) {
      ++refused;
      return;
    }
    ++zones;
    kept_survey_detection += c.survey_detection;
    seconds += c.seconds;
    for (int q = 0; q < kQuantities; ++q) {
      if (!c.has[q]) continue;
      ++n[q];
      held[q] += c.held[q];
      width[q].push_back(c.width[q]);
      bias[q].push_back(c.bias[q]);
    }
    tested += c.tested, rejected += c.rejected, warned += c.warned;
    tested_by[k.field.counts.surveys] += c.tested;
    rejected_by[k.field.counts.surveys] += c.rejected;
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
    std::printf(") %4d | %5.1f | %4d/%-4d | %5.1f %4d | %6.3f", tested, 100.0 * warned / std::max(1, zones),
                wrong, verdicts, 100.0 * bound_held / std::max(1, bounded), bounded,
                seconds / std::max(1, zones));
    if (g_models) std::printf(" | %5.1f", 100.0 * kept_survey_detection / std::max(1, zones));
    std::printf("\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int per_kind = argc > 1 ? std::atoi(argv[1]) : 300;
  const int threads = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 6;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 11;
  const int only = argc > 4 ? std::atoi(argv[4]) : -1;
  g_known_corrections = argc > 5 && std::atoi(argv[5]) == 1;
  g_models = argc > 6 && std::atoi(argv[6]) == 1;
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
  std::printf(" | bias S/total | reject (2/3/4) tested | warn%% | wrong/given | bound held | CPU s%s\n",
              g_models ? " | kept s.-d. %" : "");
  if (!g_models) {
    std::vector<Row> rows(dogpop_bench::kFieldKinds);
    for (int k = 0; k < dogpop_bench::kFieldKinds; ++k) rows[k].name = field_kind_name(static_cast<FieldKind>(k));
    for (size_t i = 0; i < cases.size(); ++i) rows[kind_of[i]].add(cases[i], cases[i].m[kBaseM]);
    for (const Row& r : rows) {
      if (r.zones + r.refused > 0) r.print();
    }
    return 0;
  }
  // Per kind: a row per model; then, for the zones whose survey-detection
  // fit has some survey's PSEEN on its upper bound and for the others, the
  // survey-detection and auto rows again; and auto's CPU over the base's.
  for (int k = 0; k < dogpop_bench::kFieldKinds; ++k) {
    bool any = false;
    for (size_t i = 0; i < cases.size(); ++i) any = any || kind_of[i] == k;
    if (!any) continue;
    std::printf("%s\n", field_kind_name(static_cast<FieldKind>(k)));
    double base_seconds = 0, auto_seconds = 0;
    for (int model = 0; model < kModels; ++model) {
      Row all, on, off;
      all.name = kModelNames[model];
      on.name = "  a survey's PSEEN on bound";
      off.name = "  no survey's PSEEN on bound";
      for (size_t i = 0; i < cases.size(); ++i) {
        if (kind_of[i] != k) continue;
        all.add(cases[i], cases[i].m[model]);
        (cases[i].m[kSurveyM].survey_on_upper ? on : off).add(cases[i], cases[i].m[model]);
      }
      if (model == kBaseM) base_seconds = all.seconds;
      if (model == kAutoM) auto_seconds = all.seconds;
      all.print();
      if (model != kAicM && model != kGuardedM) {
        on.print();
        off.print();
      }
    }
    std::printf("  CPU of auto over base: %.2f\n\n", auto_seconds / std::max(1e-9, base_seconds));
  }
  return 0;
}
