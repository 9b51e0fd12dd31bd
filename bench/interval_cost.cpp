// What a zone's fit, its profile intervals and its calibrated intervals cost
// against the floor of its interval ends, measured in the same run, per kind
// of zone (zone_kinds.h). The floor of an end is what finding it would cost
// with a perfect bracket: kFloorFits fits held at the end, each a polish from
// the held fit a hundredth of the way back toward the estimate, started near
// as a profile's fits are (one such fit at an end on the quantity's bound,
// none where the end is the estimate).
// Evaluations are the likelihood's; CPU is the thread's time. Every end found
// is written to ENDS, so two builds' ends can be compared with --compare.
//
//   dogpop_interval_cost [ZONES_PER_KIND [THREADS [SEED [METHODS [ENDS]]]]]
//       default 100 zones per kind, 6 threads, seed 7, METHODS "pc" (profile,
//       calibrated), no ENDS file
//   dogpop_interval_cost --compare BEFORE AFTER
//       the largest move of any end between two ENDS files, as a share of
//       its interval's width, per kind of zone, and the calibrated ends
//       that moved by more than twice their Monte Carlo error
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/input_checks.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_fit.h"
#include "zone_kinds.h"

namespace {

using namespace dogpop_analysis;

// Fits an end costs at least: the bracket from the standard error takes a
// value inside and one outside, and a secant step from a good bracket needs
// two more to come within the tolerance.
constexpr int kFloorFits = 4;
// The polish behind the floor starts from the held fit this share of the
// end's distance from the estimate nearer the estimate: a warm start as
// near as a search's last steps.
constexpr double kNearShare = 0.01;
// An end this close to the estimate, relative to its size, is the estimate:
// the search had nothing to find.
constexpr double kSameValue = 1e-9;

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

struct Cost {
  double evaluations = 0, seconds = 0;
  void add(const Cost& c) {
    evaluations += c.evaluations;
    seconds += c.seconds;
  }
};

// The quantities a profile searches: the estimated parameters and, with
// TDOG and SDOG both estimated, total dogs and street dogs per compound dog.
struct Profiled {
  int parameter;             // kParameterCount for a held quantity
  HeldQuantity held;
  double estimate;
  const Interval* interval;
};

class FloorOfEnds {
 public:
  FloorOfEnds(const ZoneData& z, const ZoneSetup& setup, const ZoneResult& r)
      : z_(z), setup_(setup) {
    for (int p = 0; p < kParameterCount; ++p) estimate_[p] = r.parameter[p].value;
  }

  Cost of(const Profiled& q) const {
    Cost c;
    for (const bool upper : {false, true}) {
      const double end = upper ? q.interval->upper : q.interval->lower;
      if (std::fabs(end - q.estimate) <= kSameValue * (std::fabs(q.estimate) + 1.0)) continue;
      const bool at_bound = (upper ? q.interval->upper_end : q.interval->lower_end) == EndState::kAtBound;
      const Cost polish = polish_at(q, end);
      const int fits = at_bound ? 1 : kFloorFits;
      c.evaluations += fits * polish.evaluations;
      c.seconds += fits * polish.seconds;
    }
    return c;
  }

 private:
  FitOutcome held_fit(const Profiled& q, const ParameterValues& from, double value, Start kind) const {
    if (q.parameter == kParameterCount) return fit_with_held_quantity(z_, setup_, from, q.held, value, kind);
    std::vector<int> rest;
    for (int p : setup_.estimated()) {
      if (p != q.parameter) rest.push_back(p);
    }
    ParameterValues start = from;
    start[q.parameter] = value;
    return fit_parameters(z_, setup_, start, rest, false, kind);
  }

  Cost polish_at(const Profiled& q, double end) const {
    const FitOutcome near = held_fit(q, estimate_, end - kNearShare * (end - q.estimate), Start::kFar);
    const double t0 = thread_seconds();
    const FitOutcome o = held_fit(q, near.values, end, Start::kNear);
    return {static_cast<double>(o.evaluations), thread_seconds() - t0};
  }

  const ZoneData& z_;
  const ZoneSetup& setup_;
  ParameterValues estimate_{};
};

std::vector<Profiled> profiled(const ZoneResult& r) {
  std::vector<Profiled> out;
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    if (pr.role == Role::kEstimated && pr.interval) out.push_back({p, HeldQuantity::kTotalDogs, pr.value, &*pr.interval});
  }
  if (r.parameter[kTdog].role != Role::kEstimated || r.parameter[kSdog].role != Role::kEstimated) return out;
  const DerivedResult& total = r.derived[kTotalDogs];
  const DerivedResult& ratio = r.derived[kStreetPerCompound];
  if (total.value && total.interval) out.push_back({kParameterCount, HeldQuantity::kTotalDogs, *total.value, &*total.interval});
  if (ratio.value && ratio.interval) {
    out.push_back({kParameterCount, HeldQuantity::kStreetPerCompoundDog, *ratio.value, &*ratio.interval});
  }
  return out;
}

enum Part { kFit, kProfile, kCalibrated, kParts };

struct Case {
  dogpop_bench::DrawnZone drawn;
  int kind = 0, index = 0;
  bool measured = false;
  Cost cost[kParts];
  Cost floor;
  int ends = 0;
  std::string ends_text;  // lines of the ENDS file
};

void write_ends(const Case& c, int method, const ZoneResult& r, std::string* out) {
  std::ostringstream s;
  s.precision(17);
  auto line = [&](int q, const std::optional<Interval>& in) {
    if (!in) return;
    s << c.kind << '\t' << c.index << '\t' << method << '\t' << q << '\t' << in->lower << '\t'
      << in->upper << '\t' << static_cast<int>(in->lower_end) << static_cast<int>(in->upper_end)
      << '\t' << in->lower_mc_se << '\t' << in->upper_mc_se << '\n';
  };
  for (int p = 0; p < kParameterCount; ++p) line(p, r.parameter[p].interval);
  for (int d = 0; d < kDerivedCount; ++d) line(kParameterCount + d, r.derived[d].interval);
  *out += s.str();
}

std::string g_methods = "pc";

void measure(Case* c, std::uint64_t seed) {
  ZoneSetup setup;
  if (!c->drawn.usable || !check_zone(c->drawn.raw).empty() ||
      set_up_zone(c->drawn.zone, FitSettings{}, &setup)) {
    return;
  }
  AnalysisOptions options;
  options.calibration.seed = seed;
  options.intervals = false;
  double t0 = thread_seconds();
  const ZoneResult fit = analyse_zone(c->drawn.zone, setup, options);
  const double fit_seconds = thread_seconds() - t0;
  c->cost[kFit] = {static_cast<double>(fit.evaluations), fit_seconds};
  options.intervals = true;
  for (const Part part : {kProfile, kCalibrated}) {
    if (g_methods.find(part == kProfile ? 'p' : 'c') == std::string::npos) continue;
    options.interval_kind = part == kProfile ? IntervalKind::kProfile : IntervalKind::kCalibrated;
    t0 = thread_seconds();
    const ZoneResult r = analyse_zone(c->drawn.zone, setup, options);
    // What the intervals add to the fit: the evaluations counted apart, the
    // time beyond the fit's.
    c->cost[part] = {static_cast<double>(r.interval_evaluations), thread_seconds() - t0 - fit_seconds};
    write_ends(*c, part, r, &c->ends_text);
    if (part != kProfile) continue;
    const FloorOfEnds floor(c->drawn.zone, setup, r);
    for (const Profiled& q : profiled(r)) {
      c->floor.add(floor.of(q));
      c->ends += 2;
    }
  }
  c->measured = true;
}

struct Row {
  std::string name;
  int zones = 0, ends = 0;
  Cost cost[kParts], floor;
  void add(const Case& c) {
    if (!c.measured) return;
    ++zones;
    ends += c.ends;
    for (int k = 0; k < kParts; ++k) cost[k].add(c.cost[k]);
    floor.add(c.floor);
  }
  void print() const {
    const double n = std::max(1, zones);
    std::printf("%-26s %5d %6.1f %8.0f %8.0f %9.0f |", name.c_str(), zones, floor.evaluations / n,
                cost[kFit].evaluations / n, cost[kProfile].evaluations / n,
                cost[kCalibrated].evaluations / n);
    for (int k = 0; k < kParts; ++k) std::printf(" %7.2f", cost[k].evaluations / std::max(1.0, floor.evaluations));
    std::printf(" |");
    for (int k = 0; k < kParts; ++k) std::printf(" %7.2f", cost[k].seconds / std::max(1e-12, floor.seconds));
    std::printf(" | %7.1f\n", cost[kProfile].evaluations / std::max(1, ends));
  }
};

int run(int per_kind, int threads, std::uint64_t seed, const char* ends_path) {
  const std::vector<dogpop_bench::Kind> kinds = dogpop_bench::zone_kinds();
  std::vector<Case> cases;
  for (int k = 0; k < static_cast<int>(kinds.size()); ++k) {
    for (int i = 0; i < per_kind; ++i) {
      Case c;
      c.drawn = dogpop_bench::draw_zone(kinds[k], seed + 1000003ULL * k, i);
      c.kind = k;
      c.index = i;
      cases.push_back(c);
    }
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < cases.size();) measure(&cases[i], seed);
    });
  }
  for (auto& t : pool) t.join();

  std::printf("Per zone: the floor of its interval ends (evaluations), the evaluations of the fit, "
              "the profile intervals and the calibrated ones, then each as a ratio to the floor, "
              "in evaluations and in CPU time; last, the profile's evaluations per end.\n"
              "seed %llu, %d zones per kind, %d threads, methods %s\n\n",
              static_cast<unsigned long long>(seed), per_kind, threads, g_methods.c_str());
  std::printf("%-26s %5s %6s %8s %8s %9s | %-23s | %-23s | %7s\n", "kind", "zones", "floor", "fit",
              "profile", "calibr.", "evaluations / floor", "CPU / floor", "per end");
  std::printf("%-26s %5s %6s %8s %8s %9s | %7s %7s %7s | %7s %7s %7s |\n", "", "", "", "", "", "", "fit",
              "prof.", "calibr.", "fit", "prof.", "calibr.");
  std::vector<Row> rows(kinds.size());
  Row all;
  all.name = "all";
  for (size_t k = 0; k < kinds.size(); ++k) rows[k].name = kinds[k].name;
  for (const Case& c : cases) {
    rows[c.kind].add(c);
    all.add(c);
  }
  for (const Row& r : rows) r.print();
  all.print();
  if (ends_path) {
    std::ofstream out(ends_path);
    for (const Case& c : cases) out << c.ends_text;
  }
  return 0;
}

// An ENDS file: (kind, zone, method, quantity) -> lower, upper, flags, and
// each end's Monte Carlo error (nan for profile ends; files written before
// the errors were kept lack them, read as nan).
using EndKey = std::tuple<int, int, int, int>;
struct Ends {
  double lower, upper;
  std::string flags;
  double mc_se[2] = {NAN, NAN};
};
double read_number(std::istream& in) {
  std::string word;
  if (!(in >> word)) return NAN;
  return std::strtod(word.c_str(), nullptr);  // reads "nan" too, as >> does not
}
std::map<EndKey, Ends> read_ends(const char* path) {
  std::map<EndKey, Ends> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int kind, zone, method, q;
    Ends e;
    if (!(fields >> kind >> zone >> method >> q >> e.lower >> e.upper >> e.flags)) continue;
    e.mc_se[0] = read_number(fields);
    e.mc_se[1] = read_number(fields);
    out[{kind, zone, method, q}] = e;
  }
  return out;
}

// The worst move of an end, as a share of the interval's width before, per
// kind and method, and how many ends moved by more than `share_limit`; for
// calibrated ends also how many moved by more than kNoiseMultiple times the
// Monte Carlo error the earlier build gave them (a move within that is
// noise of the draws, not a change of the method).
int compare(const char* before_path, const char* after_path) {
  constexpr double kShareLimit = 1e-4;  // the agreement the goal asks of every end
  constexpr double kNoiseMultiple = 2.0;
  const auto before = read_ends(before_path), after = read_ends(after_path);
  const std::vector<dogpop_bench::Kind> kinds = dogpop_bench::zone_kinds();
  struct Worst {
    double share = 0;
    int ends = 0, beyond = 0, flags_changed = 0, missing = 0, beyond_noise = 0;
    EndKey where{};
  };
  std::map<std::pair<int, int>, Worst> worst;  // (method, kind)
  for (const auto& [key, b] : before) {
    Worst& w = worst[{std::get<2>(key), std::get<0>(key)}];
    const auto it = after.find(key);
    if (it == after.end()) {
      ++w.missing;
      continue;
    }
    const Ends& a = it->second;
    const double width = b.upper - b.lower;
    const double scale = width > 0 ? width : std::max(1e-300, std::fabs(b.upper));
    const double moves[2] = {std::fabs(a.lower - b.lower), std::fabs(a.upper - b.upper)};
    for (int side = 0; side < 2; ++side) {
      // An end without an error (a bound, a jump) depends on no draw: any move counts.
      const double se = std::isfinite(b.mc_se[side]) ? b.mc_se[side] : 0.0;
      if (std::get<2>(key) == kCalibrated && moves[side] > kNoiseMultiple * se &&
          moves[side] > kShareLimit * scale) {
        ++w.beyond_noise;
      }
    }
    for (const double share : {moves[0] / scale, moves[1] / scale}) {
      ++w.ends;
      if (share > kShareLimit) ++w.beyond;
      if (share > w.share) {
        w.share = share;
        w.where = key;
      }
    }
    if (a.flags != b.flags) ++w.flags_changed;
  }
  std::printf("%-11s %-26s %6s %12s %8s %8s %8s %8s  %s\n", "method", "kind", "ends", "worst share",
              "> 1e-4", "> 2 MCse", "flags", "missing", "worst at (zone, quantity)");
  for (const auto& [mk, w] : worst) {
    std::printf("%-11s %-26s %6d %12.2e %8d %8d %8d %8d  (%d, %d)\n", mk.first == kProfile ? "profile" : "calibrated",
                kinds[mk.second].name, w.ends, w.share, w.beyond, w.beyond_noise, w.flags_changed,
                w.missing, std::get<1>(w.where), std::get<3>(w.where));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--compare") return compare(argv[2], argv[3]);
  const int per_kind = argc > 1 ? std::atoi(argv[1]) : 100;
  const int threads = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 6;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 7;
  if (argc > 4) g_methods = argv[4];
  return run(per_kind, threads, seed, argc > 5 ? argv[5] : nullptr);
}
