// Do the 95% intervals hold the truth 95% of the time in the zones campaigns
// meet? Profile and calibrated intervals side by side, on zones simulated
// dog by dog (analysis/zone_simulation) in kinds that strain the profile:
// small and large zones, shares near 0 and 100 %, low and high PSEEN, one and
// five street surveys, small compound surveys, almost no street dogs, very
// few marked dogs seen on the street, no marked unconfined dog. Also the
// cost of the calibrated intervals against the profile's on the same zones
// (thread CPU time of each analysis, so the ratio holds with all cores busy).
// Beside them, posterior intervals under weak priors (posterior_intervals.h).
// With SEEDS above 1 the calibrated intervals are made again with as many
// seeds on the same zones: how far their ends move, whether an end is open
// with one seed and finite with another, and whether the verdict against
// the 70 % target changes (and then whether every run says it rests on the
// draws). Every kind also counts the zones whose total dogs' ends contradict
// TDOG's or SDOG's.
//
// With DOGPOP_SHOW_MOVED_ENDS set, each end that moved is listed on stderr
// (kind, quantity, side, the kind's median width, the zone's own width, the
// end and its Monte Carlo error for every seed).
//
//   dogpop_calibrated_coverage [ZONES_PER_KIND [THREADS [SEED [KIND [METHODS [SEEDS [REPLICATES]]]]]]]
//       default 300 zones per kind, every core, seed 7, every kind (-1),
//       METHODS "pcb": profile, calibrated, Bayesian posterior; SEEDS 1;
//       REPLICATES the default
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "analysis/coverage_target.h"
#include "analysis/input_checks.h"
#include "analysis/random_numbers.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_simulation.h"
#include "posterior_intervals.h"
#include "zone_kinds.h"

namespace {

using namespace dogpop_analysis;

enum Quantity { kTdogQ, kSdogQ, kTotalQ, kCoverageQ, kQuantities };
const char* const kLabels[] = {"TDOG", "SDOG", "total", "cov.all"};

// One calibrated run's ends, for comparing seeds.
struct Ends {
  bool has[kQuantities] = {};
  double end[kQuantities][2] = {};
  bool open[kQuantities][2] = {};
  double se[kQuantities][2] = {};
  TargetVerdict verdict = TargetVerdict::kCannotTell;
  bool on_draws = false;  // the run says the verdict rests on the draws
};

// An end moved by more than this share of the kind's median width counts as
// moved with the seed.
constexpr double kMovedShareOfWidth = 0.25;
// Ends closer than this, relative to their size, agree (rounding).
constexpr double kCoherenceRounding = 1e-9;
constexpr double kTarget = 70.0;

struct Case : dogpop_bench::DrawnZone {
  bool refused = false;
  bool pseen_on_bound = false;
  bool has[kQuantities] = {};
  bool held[3][kQuantities] = {};    // [profile, calibrated, posterior]
  double width[3][kQuantities] = {};
  double seconds[3] = {};
  bool contradicts[2] = {};   // [profile, calibrated]: total's ends against its parts'
  std::vector<Ends> runs;     // calibrated, one per seed
};

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

Case draw_case(const dogpop_bench::Kind& kind, std::uint64_t seed, std::uint64_t index) {
  Case c;
  static_cast<dogpop_bench::DrawnZone&>(c) = dogpop_bench::draw_zone(kind, seed, index);
  return c;
}

std::string g_methods = "pcb";
int g_seeds = 1;
int g_replicates = 0;

// Total dogs' ends against TDOG's and SDOG's: each part's end plus the other
// part's least value bounds the total's end on that side, and a part open
// upward makes the total open.
bool contradicts(const ZoneResult& r, const ZoneSetup& setup) {
  const std::optional<Interval>& t = r.parameter[kTdog].interval;
  const std::optional<Interval>& s = r.parameter[kSdog].interval;
  const std::optional<Interval>& total = r.derived[kTotalDogs].interval;
  if (!t || !s || !total || !r.converged) return false;
  const double tl = setup.parameter[kTdog].lower, sl = setup.parameter[kSdog].lower;
  const double slack = kCoherenceRounding * (std::fabs(total->upper) + 1);
  const auto open = [](EndState e) { return e == EndState::kAtBound; };
  if ((open(t->upper_end) || open(s->upper_end)) && !open(total->upper_end)) return true;
  return total->upper + slack < std::max(t->upper + sl, s->upper + tl) ||
         total->lower + slack < std::max(t->lower + sl, s->lower + tl);
}

Ends ends_of(const ZoneResult& r) {
  Ends e;
  const std::optional<Interval> in[kQuantities] = {
      r.parameter[kTdog].interval, r.parameter[kSdog].interval, r.derived[kTotalDogs].interval,
      r.derived[kCoverageAll].interval};
  for (int q = 0; q < kQuantities; ++q) {
    if (!in[q] || !r.converged) continue;
    e.has[q] = true;
    e.end[q][0] = in[q]->lower, e.end[q][1] = in[q]->upper;
    e.open[q][0] = in[q]->lower_end == EndState::kAtBound, e.open[q][1] = in[q]->upper_end == EndState::kAtBound;
    e.se[q][0] = in[q]->lower_mc_se, e.se[q][1] = in[q]->upper_mc_se;
  }
  e.verdict = r.verdict;
  for (const Warning& w : r.warnings) e.on_draws |= w.kind == WarningKind::kVerdictOnDraws;
  return e;
}

void analyse(Case* c, std::uint64_t seed) {
  ZoneSetup setup;
  if (!c->usable || !check_zone(c->raw).empty() || set_up_zone(c->zone, FitSettings{}, &setup)) {
    c->refused = true;
    return;
  }
  const double truth[kQuantities] = {
      double(c->truth.tdog), double(c->truth.sdog), double(c->truth.tdog + c->truth.sdog),
      100.0 * c->zone.marked() / (c->truth.tdog + c->truth.sdog)};
  ZoneResult first;
  for (int kind = 0; kind < 2; ++kind) {
    if (kind == 1 && g_methods.find('c') == std::string::npos) continue;
    AnalysisOptions options;
    options.interval_kind = kind == 0 ? IntervalKind::kProfile : IntervalKind::kCalibrated;
    options.calibration.seed = seed;
    if (g_replicates > 0) options.calibration.replicates = g_replicates;
    const double start = thread_seconds();
    ZoneResult r = analyse_zone(c->zone, setup, options);
    c->seconds[kind] = thread_seconds() - start;
    judge_against_target(kTarget, c->zone.marked(), &r);
    warn_of_verdict_on_draws(kTarget, &r);
    c->contradicts[kind] = contradicts(r, setup);
    if (kind == 1) {
      c->runs.push_back(ends_of(r));
      for (int j = 1; j < g_seeds; ++j) {
        options.calibration.seed = seed + 1000ULL * j;
        ZoneResult again = analyse_zone(c->zone, setup, options);
        judge_against_target(kTarget, c->zone.marked(), &again);
        warn_of_verdict_on_draws(kTarget, &again);
        c->runs.push_back(ends_of(again));
      }
    }
    if (kind == 0) {
      first = r;
      c->pseen_on_bound = r.parameter[kPseen].role == Role::kEstimated &&
                          r.parameter[kPseen].bound == Bound::kUpper;
    }
    const std::optional<Interval> in[kQuantities] = {
        r.parameter[kTdog].interval, r.parameter[kSdog].interval,
        r.derived[kTotalDogs].interval, r.derived[kCoverageAll].interval};
    for (int q = 0; q < kQuantities; ++q) {
      if (!in[q] || !r.converged) continue;
      c->has[q] = true;
      c->held[kind][q] = in[q]->lower <= truth[q] && truth[q] <= in[q]->upper;
      c->width[kind][q] = in[q]->upper - in[q]->lower;
    }
  }
  if (g_methods.find('b') == std::string::npos) return;
  ParameterValues estimate{};
  for (int p = 0; p < kParameterCount; ++p) estimate[p] = first.parameter[p].value;
  const double start = thread_seconds();
  const dogpop_bench::PosteriorIntervals post =
      dogpop_bench::posterior_intervals(c->zone, setup, estimate, stream_seed(seed, c->zone.k[0]));
  c->seconds[2] = thread_seconds() - start;
  if (!post.ok) return;
  const double marked = c->zone.marked();
  const double lo[kQuantities] = {post.lower[0], post.lower[1], post.lower[2], 100 * marked / post.upper[2]};
  const double hi[kQuantities] = {post.upper[0], post.upper[1], post.upper[2], 100 * marked / post.lower[2]};
  for (int q = 0; q < kQuantities; ++q) {
    c->held[2][q] = lo[q] <= truth[q] && truth[q] <= hi[q];
    c->width[2][q] = hi[q] - lo[q];
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Row {
  std::string name;
  int zones = 0, refused = 0;
  int contradictions[2] = {};
  std::vector<const Case*> cases;
  int n[kQuantities] = {};
  int held[3][kQuantities] = {};
  std::vector<double> width[3][kQuantities];
  double seconds[3] = {};
  void add(const Case& c) {
    if (c.refused) {
      ++refused;
      return;
    }
    ++zones;
    cases.push_back(&c);
    for (int k = 0; k < 2; ++k) contradictions[k] += c.contradicts[k];
    for (int k = 0; k < 3; ++k) seconds[k] += c.seconds[k];
    for (int q = 0; q < kQuantities; ++q) {
      if (!c.has[q]) continue;
      ++n[q];
      for (int k = 0; k < 3; ++k) {
        held[k][q] += c.held[k][q];
        width[k][q].push_back(c.width[k][q]);
      }
    }
  }
  void print() const {
    std::printf("%-26s %5d %4d", name.c_str(), zones, refused);
    for (int q = 0; q < kQuantities; ++q) {
      const double d = std::max(1, n[q]);
      std::printf(" | %5.1f %5.1f %5.1f", 100.0 * held[0][q] / d, 100.0 * held[1][q] / d,
                  100.0 * held[2][q] / d);
    }
    for (int q = 0; q < kQuantities; ++q) {
      std::printf(" | %.3g/%.3g/%.3g", median(width[0][q]), median(width[1][q]), median(width[2][q]));
    }
    std::printf(" | %6.1f %5.2f | %d %d\n", seconds[0] > 0 ? seconds[1] / seconds[0] : 0.0,
                seconds[0] > 0 ? seconds[2] / seconds[0] : 0.0, contradictions[0], contradictions[1]);
  }
  // Across the seeds: the share of ends finite with every seed that moved by
  // more than a quarter of the median calibrated width, the ends open with
  // one seed and finite with another, the median spread (largest less
  // smallest) over the width, the median of the spread's standard deviation
  // over the reported Monte Carlo error, and the zones whose verdict changed
  // (those not saying at every seed that it rests on the draws).
  void print_spread() const {
    std::printf("%-26s %5d", name.c_str(), zones);
    int flips = 0, unsaid = 0;
    for (const Case* c : cases) {
      if (c->runs.size() < 2) continue;
      bool flip = false, said = true;
      for (const Ends& e : c->runs) {
        flip |= e.verdict != c->runs[0].verdict;
        said &= e.on_draws;
      }
      flips += flip;
      unsaid += flip && !said;
      if (flip && std::getenv("DOGPOP_SHOW_MOVED_ENDS")) {
        std::fprintf(stderr, "%s verdict:", name.c_str());
        for (const Ends& e : c->runs) {
          std::fprintf(stderr, " %s %.4g(%.2g)-%.4g(%.2g)%s", verdict_words(e.verdict), e.end[kCoverageQ][0],
                       e.se[kCoverageQ][0], e.end[kCoverageQ][1], e.se[kCoverageQ][1], e.on_draws ? "*" : "");
        }
        std::fprintf(stderr, "\n");
      }
    }
    for (int q = 0; q < kQuantities; ++q) {
      const double w = median(width[1][q]);
      int finite = 0, moved = 0, mixed = 0;
      std::vector<double> spread, error_ratio;
      for (const Case* c : cases) {
        if (c->runs.size() < 2 || !c->runs[0].has[q]) continue;
        for (int side = 0; side < 2; ++side) {
          int open = 0;
          double lo = INFINITY, hi = -INFINITY, sum = 0, sum2 = 0, se = 0;
          for (const Ends& e : c->runs) {
            open += e.open[q][side];
            lo = std::min(lo, e.end[q][side]);
            hi = std::max(hi, e.end[q][side]);
            sum += e.end[q][side], sum2 += e.end[q][side] * e.end[q][side];
            se += std::isfinite(e.se[q][side]) ? e.se[q][side] : 0.0;
          }
          const double runs = static_cast<double>(c->runs.size());
          if (open > 0 && open < runs) {
            ++mixed;
            if (std::getenv("DOGPOP_SHOW_MOVED_ENDS")) {
              std::fprintf(stderr, "%s q%d side%d open with some seeds:", name.c_str(), q, side);
              for (const Ends& e : c->runs) std::fprintf(stderr, " %.4g%s", e.end[q][side], e.open[q][side] ? "(open)" : "");
              std::fprintf(stderr, "\n");
            }
          }
          if (open > 0) continue;
          ++finite;
          moved += hi - lo > kMovedShareOfWidth * w;
          if (std::getenv("DOGPOP_SHOW_MOVED_ENDS") && hi - lo > kMovedShareOfWidth * w) {
            std::fprintf(stderr, "%s q%d side%d w=%.3g own=%.3g:", name.c_str(), q, side, w,
                         c->runs[0].end[q][1] - c->runs[0].end[q][0]);
            for (const Ends& e : c->runs) std::fprintf(stderr, " %.4g(%.2g)", e.end[q][side], e.se[q][side]);
            std::fprintf(stderr, "\n");
          }
          spread.push_back((hi - lo) / w);
          const double sd = std::sqrt(std::max(0.0, sum2 / runs - sum * sum / (runs * runs)) * runs / (runs - 1));
          if (se > 0) error_ratio.push_back(sd / (se / runs));
        }
      }
      std::printf(" | %5.1f%% %3d %6.3f %5.2f", finite ? 100.0 * moved / finite : 0.0, mixed,
                  median(spread), median(error_ratio));
    }
    std::printf(" | %3d %3d\n", flips, unsaid);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int per_kind = argc > 1 ? std::atoi(argv[1]) : 300;
  const int threads = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2])
                                                        : static_cast<int>(std::thread::hardware_concurrency());
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 7;
  const int only = argc > 4 ? std::atoi(argv[4]) : -1;
  if (argc > 5) g_methods = argv[5];
  if (argc > 6) g_seeds = std::max(1, std::atoi(argv[6]));
  if (argc > 7) g_replicates = std::atoi(argv[7]);
  const std::vector<dogpop_bench::Kind> all_kinds = dogpop_bench::zone_kinds();
  std::vector<int> kind_of;
  std::vector<Case> cases;
  for (int k = 0; k < static_cast<int>(all_kinds.size()); ++k) {
    if (only >= 0 && k != only) continue;
    for (int i = 0; i < per_kind; ++i) {
      cases.push_back(draw_case(all_kinds[k], seed + 1000003ULL * k, i));
      kind_of.push_back(k);
    }
  }
  std::atomic<size_t> next{0};
  const double wall_start = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
  }();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < cases.size();) analyse(&cases[i], seed);
    });
  }
  for (auto& t : pool) t.join();
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double wall = end.tv_sec + 1e-9 * end.tv_nsec - wall_start;

  std::printf("Share of 95%% intervals holding the truth: profile, calibrated, posterior (%%); "
              "median widths profile/calibrated/posterior; cost: calibrated and posterior CPU time "
              "per zone over the profile's.\n"
              "seed %llu, %d zones per kind, %d threads, %.0f s\n\n",
              static_cast<unsigned long long>(seed), per_kind, threads, wall);
  std::printf("%-26s %5s %4s", "kind", "zones", "ref.");
  for (const char* l : kLabels) std::printf(" | %-17s", l);
  for (const char* l : kLabels) std::printf(" | width %s", l);
  std::printf(" | cost c, b | contradicting p c\n");
  Row total, bound, off;
  total.name = "all";
  bound.name = "PSEEN est. on upper bound";
  off.name = "PSEEN est. inside";
  std::vector<Row> rows(all_kinds.size());
  for (size_t k = 0; k < all_kinds.size(); ++k) rows[k].name = all_kinds[k].name;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows[kind_of[i]].add(cases[i]);
    total.add(cases[i]);
    if (!cases[i].refused) (cases[i].pseen_on_bound ? bound : off).add(cases[i]);
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].zones + rows[k].refused > 0) rows[k].print();
  }
  bound.print();
  off.print();
  total.print();
  if (g_seeds < 2) return 0;
  std::printf("\nAcross %d calibration seeds (SEED + 1000 j), per quantity: finite ends moved by more "
              "than a quarter of the median width, ends open with one seed and finite with another, "
              "median spread over the width, median seed SD over the reported Monte Carlo error; "
              "zones whose verdict changed, of them not saying so at every seed\n\n",
              g_seeds);
  std::printf("%-26s %5s", "kind", "zones");
  for (const char* l : kLabels) std::printf(" | %-24s", l);
  std::printf(" | flips unsaid\n");
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].zones > 0) rows[k].print_spread();
  }
  bound.print_spread();
  off.print_spread();
  total.print_spread();
  return 0;
}
