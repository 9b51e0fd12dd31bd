#include "field_data_simulator.h"

#include <algorithm>
#include <cmath>

#include "analysis/random_numbers.h"
#include "analysis/zone_simulation.h"

namespace dogpop_bench {
namespace {

// The product's generator, so a case is the same on every platform and
// standard library.
using dogpop_analysis::Random;

double clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// A power of ten that brings the start to order 1 (between 0.1 and 10).
double scale_factor(Random& rng, double start) {
  const double decade = std::floor(std::log10(std::max(start, 1e-3)));
  return std::pow(10.0, -(decade + rng.integer(0, 1)));
}

struct StartAndBounds {
  double start[6], lo[6], hi[6];
};

// Starting guesses from the simple moment estimates a field team makes (a
// parameter the host holds fixed enters the later estimates at its fixed
// value), and bounds that keep the model meaningful: TDOG above the marked
// count, SDOG not negative, shares inside (0, 100).
StartAndBounds moment_estimates(const int iuser_data[9], int isurv, const int* k,
                                const int* m, const bool is_free[6], const double fixed[6]) {
  auto either = [&](int p, double estimate) { return is_free[p - 1] ? estimate : fixed[p - 1]; };
  const int mc = iuser_data[0], mu = iuser_data[1];
  const int* cell = iuser_data + 2;
  const double marked = mc + mu;
  const double sm = cell[0] + cell[1] + cell[2], su = cell[3] + cell[4] + cell[5];
  StartAndBounds s{};
  // Chapman's form of the Lincoln-Petersen estimate: marked share in the
  // compound survey against the marked count.
  const double tdog = either(kTdog, std::max((marked + 1) * (sm + su + 1) / (sm + 1) - 1,
                                              marked + std::max(2.0, 0.1 * marked)));
  const double cum = either(kCum, clamp(100.0 * (cell[3] + 0.5) / (su + 1), 5, 95));
  const double cm = either(kCm, clamp(100.0 * mc / marked, 5, 95));
  const double unconfined = cell[1] + cell[2] + cell[4] + cell[5];
  const double uov =
      either(kUov, clamp(100.0 * (cell[1] + cell[4] + 0.5) / (unconfined + 1), 5, 95));
  double pseen = either(kPseen, 50), sdog = either(kSdog, 0.1 * tdog);
  if (isurv > 0) {
    double mean_k = 0, mean_m = 0;
    for (int s_ = 0; s_ < isurv; ++s_) {
      mean_k += static_cast<double>(k[s_]) / isurv;
      mean_m += static_cast<double>(m[s_]) / isurv;
    }
    // The marked dogs seen give PSEEN; the unmarked ones, less the compound
    // dogs among them, give SDOG.
    pseen = either(kPseen, clamp(100.0 * mean_m / (uov / 100.0 * std::max(1, mu)), 5, 95));
    const double compound_seen = pseen / 100 * uov / 100 * (tdog - marked) * (1 - cum / 100);
    sdog = either(kSdog, std::max((mean_k - compound_seen) / (pseen / 100),
                                  std::max(1.0, 0.02 * tdog)));
  }
  const double start[6] = {tdog, sdog, cum, cm, uov, pseen};
  const double lo[6] = {marked + 1, 0, 1, 1, 1, 1};
  const double hi[6] = {10 * tdog, 10 * std::max(sdog, 0.1 * tdog), 99, 99, 99, 99};
  for (int p = 0; p < 6; ++p) {
    s.lo[p] = lo[p];
    s.hi[p] = hi[p];
    s.start[p] = clamp(start[p], lo[p], hi[p]);
  }
  return s;
}

void cut_off_truth(Random& setup, int p, double truth, double* lo, double* hi, double* start);

// The starts and bounds of each kind, from the moment estimates' (natural
// units; free parameters ifree[0..n-1]).
void set_up_kind(CaseKind kind, Random& setup, int n, const int* ifree, const double truth[6],
                 StartAndBounds* sb) {
  if (kind == CaseKind::kStartsOnBounds) {
    // A host that starts "at the bound" when it knows nothing, or clamps a
    // poor guess: two to four variables, on the lower bound twice as often.
    int order[6];
    for (int i = 0; i < n; ++i) order[i] = ifree[i];
    for (int i = n - 1; i > 0; --i) std::swap(order[i], order[setup.integer(0, i)]);
    const int on_bound = setup.integer(2, std::min(4, n));
    for (int i = 0; i < on_bound; ++i) {
      const int p = order[i] - 1;
      sb->start[p] = setup.chance(2.0 / 3.0) ? sb->lo[p] : sb->hi[p];
    }
  } else if (kind == CaseKind::kMinimumOnBound) {
    // One or two different parameters.
    const int first = setup.integer(0, n - 1);
    const int cut = setup.integer(1, std::min(2, n));
    for (int i = 0; i < cut; ++i) {
      const int p = ifree[(first + i) % n];
      cut_off_truth(setup, p, truth[p - 1], &sb->lo[p - 1], &sb->hi[p - 1], &sb->start[p - 1]);
    }
  } else if (kind == CaseKind::kNaNRegion) {
    // Street dogs allowed below zero, down to minus the start.
    sb->lo[kSdog - 1] = -std::max(1.0, sb->start[kSdog - 1]);
  }
}

// Bounds that cut off the true value of parameter p (natural units), so the
// minimum lies on them: TDOG and SDOG from below, a share from either side;
// a start that falls outside moves a fifth of the way in from the new bound.
void cut_off_truth(Random& setup, int p, double truth, double* lo, double* hi, double* start) {
  const bool from_above = p >= kCum && truth * 0.7 > 2.0 && setup.chance(0.5);
  if (from_above) {
    *hi = 0.7 * truth;
  } else {
    *lo = p >= kCum ? std::min(1.3 * truth, 98.0) : 1.3 * std::max(truth, 1.0);
    if (p < kCum) *hi = std::max(*hi, 3.0 * *lo);
  }
  if (*start < *lo) *start = *lo + 0.2 * (*hi - *lo);
  if (*start > *hi) *start = *hi - 0.2 * (*hi - *lo);
}

std::uint64_t case_seed(std::uint64_t seed, int case_index) {
  Random mix(seed ^ (0xD1B54A32D192ED03ULL * (static_cast<std::uint64_t>(case_index) + 1)));
  mix.next();
  return mix.next();
}

}  // namespace

const char* kind_name(CaseKind kind) {
  switch (kind) {
    case CaseKind::kOrdinary: return "ordinary";
    case CaseKind::kStartsOnBounds: return "starts on bounds";
    case CaseKind::kMinimumOnBound: return "minimum on a bound";
    case CaseKind::kNaNRegion: return "NaN region in the box";
    case CaseKind::kBadlyScaled: return "badly scaled";
    case CaseKind::kFewData: return "very few data";
  }
  return "?";
}

const char* parameter_name(int p) {
  static const char* const names[6] = {"TDOG", "SDOG", "CUM", "CM", "UOV", "PSEEN"};
  return p >= 1 && p <= 6 ? names[p - 1] : "?";
}

FieldCase simulate_field_case(std::uint64_t seed, int case_index,
                              const SimulationOptions& options) {
  Random rng(case_seed(seed, case_index));
  // The choices only the other kinds make come from a stream of their own,
  // so an ordinary case stays the same whatever kinds there are.
  Random setup(case_seed(seed ^ 0x6B696E6473ULL, case_index));
  const CaseKind kind = options.kind;
  FieldCase fc;
  fc.seed = seed;
  fc.case_index = case_index;
  fc.kind = kind;

  // The truth: tens to thousands of compound dogs (even on a log scale),
  // street dogs a few percent to half as many, shares 10 to 90 percent.
  const bool few = kind == CaseKind::kFewData;
  const double tdog = std::round(std::exp(rng.uniform(std::log(few ? 8.0 : 20.0),
                                                      std::log(few ? 40.0 : 3000.0))));
  fc.truth[kTdog - 1] = tdog;
  fc.truth[kSdog - 1] = std::max(1.0, std::round(tdog * rng.uniform(0.03, 0.5)));
  for (int p = kCum; p <= kPseen; ++p) fc.truth[p - 1] = rng.uniform(10, 90);
  fc.same_dogs_out_every_day = rng.chance(options.same_dogs_out_share);
  fc.isurv = rng.chance(options.no_street_survey_share) ? 0 : rng.integer(1, 5);
  // SDOG must reach the likelihood where it is free or below zero.
  const bool all_free = kind == CaseKind::kStartsOnBounds;
  const bool sdog_free = kind == CaseKind::kNaNRegion;
  if ((all_free || sdog_free) && fc.isurv == 0) fc.isurv = setup.integer(1, 5);
  if (few && fc.isurv > 2) fc.isurv = setup.integer(1, 2);
  fc.compound_share = rng.uniform(0.1, 0.5);

  // The marking campaign reached 10 to 60 percent of the compound dogs, at
  // least three of them, always leaving some unmarked.
  const int marked = std::min(static_cast<int>(tdog) - 1,
                              std::max(3, static_cast<int>(std::lround(tdog * rng.uniform(0.1, 0.6)))));
  dogpop_analysis::PopulationTruth truth;
  truth.tdog = static_cast<int>(tdog);
  truth.sdog = static_cast<int>(fc.truth[kSdog - 1]);
  truth.marked_percent = 100.0 * marked / tdog;  // rounds back to `marked`
  truth.cum = fc.truth[kCum - 1];
  truth.cm = fc.truth[kCm - 1];
  truth.uov = fc.truth[kUov - 1];
  truth.pseen = fc.truth[kPseen - 1];
  dogpop_analysis::SurveyDesign design;
  design.street_surveys = fc.isurv;
  design.compound_survey_percent = 100.0 * fc.compound_share;
  design.roaming = fc.same_dogs_out_every_day ? dogpop_analysis::Roaming::kSame
                                              : dogpop_analysis::Roaming::kAnew;
  // The counts from the product's simulator, replicate after replicate of
  // this case's own series until the compound survey saw a dog and, with
  // street surveys, a marked dog is unconfined (the street-count variances
  // need one).
  const std::uint64_t counts_seed = rng.next();
  dogpop_zone c{};
  for (std::uint64_t replicate = 0;; ++replicate) {
    c = dogpop_analysis::simulate_zone(truth, design, counts_seed, replicate);
    const int seen = c.smc + c.smucv + c.smucuv + c.sumc + c.sumucv + c.sumucuv;
    if (seen > 0 && (fc.isurv == 0 || c.marked_unconfined > 0)) break;
  }
  constexpr int kData = 9;  // the marking records, the six compound counts, ISURV
  int data[kData] = {c.marked_confined, c.marked_unconfined, c.smc,    c.smucv,  c.smucuv,
                     c.sumc,            c.sumucv,            c.sumucuv, fc.isurv};
  int k[DOGPOP_MAX_STREET_SURVEYS] = {}, m[DOGPOP_MAX_STREET_SURVEYS] = {};
  for (int s = 0; s < fc.isurv; ++s) {
    k[s] = c.k[s];
    m[s] = c.m[s];
  }

  // Which parameters the host fits: TDOG always; without a street survey
  // SDOG and PSEEN do not reach the likelihood, so they stay fixed.
  int candidates[5], n_candidates = 0;
  for (int p = kSdog; p <= kPseen; ++p) {
    if (fc.isurv > 0 || (p != kSdog && p != kPseen)) candidates[n_candidates++] = p;
  }
  fc.n = rng.integer(2, 1 + n_candidates);
  for (int i = n_candidates - 1; i > 0; --i) std::swap(candidates[i], candidates[rng.integer(0, i)]);
  int ifree[6] = {kTdog}, filled = 1;
  for (int i = 0; i < fc.n - 1; ++i) ifree[filled++] = candidates[i];
  // The free variables in the host's own order; the fixed parameters follow.
  for (int i = fc.n - 1; i > 0; --i) std::swap(ifree[i], ifree[rng.integer(0, i)]);
  for (int p = 1; p <= 6; ++p) {
    if (std::find(ifree, ifree + filled, p) == ifree + filled) ifree[filled++] = p;
  }
  if (all_free) fc.n = 6;
  const int sdog_at = static_cast<int>(std::find(ifree, ifree + 6, kSdog) - ifree);
  if (sdog_free && sdog_at >= fc.n) {
    int swap_with = setup.integer(0, fc.n - 1);
    if (ifree[swap_with] == kTdog) swap_with = (swap_with + 1) % fc.n;
    std::swap(ifree[swap_with], ifree[sdog_at]);
  }

  // IUSER: the free-variable map, the data, the packed street counts, the
  // counter past the traced evaluations (positions counted from 1).
  for (int i = 0; i < 6; ++i) fc.iuser[i] = ifree[i];
  int* const after_map = fc.iuser + DOGPOP_FIRST_DATA_POSITION - 1;
  for (int i = 0; i < kData; ++i) after_map[i] = data[i];
  int* const street = after_map + kData;
  for (int s = 0; s < fc.isurv; ++s) {
    street[s] = k[s];
    street[fc.isurv + s] = m[s];
  }
  fc.iuser[DOGPOP_COUNTER_POSITION - 1] = DOGPOP_TRACED_BELOW - 1;

  // USER: the start for free parameters, the truth for fixed ones, each
  // with its scale factor; the two ignored slots carry the natural bounds,
  // as many hosts keep them there.
  bool is_free[6] = {};
  for (int i = 0; i < fc.n; ++i) is_free[ifree[i] - 1] = true;
  StartAndBounds sb = moment_estimates(data, fc.isurv, k, m, is_free, fc.truth);
  set_up_kind(kind, setup, fc.n, ifree, fc.truth, &sb);
  for (int p = 1; p <= 6; ++p) {
    const double value = is_free[p - 1] ? sb.start[p - 1] : fc.truth[p - 1];
    double* const entry = fc.user + DOGPOP_ENTRY_SLOTS * (p - 1);
    entry[0] = value;
    entry[1] = scale_factor(rng, value);
    // A host that knows nothing of the sizes scales every parameter alike;
    // one that guesses badly scales them anyhow.
    if (kind == CaseKind::kStartsOnBounds) entry[1] = 0.01;
    if (kind == CaseKind::kBadlyScaled) entry[1] = std::pow(10.0, -setup.integer(0, 4));
    entry[2] = sb.lo[p - 1];
    entry[3] = sb.hi[p - 1];
  }
  fc.ibound = 0;
  for (int i = 0; i < fc.n; ++i) {
    const int p = ifree[i];
    const double fact = fc.user[DOGPOP_ENTRY_SLOTS * (p - 1) + 1];
    fc.bl[i] = sb.lo[p - 1] * fact;
    fc.bu[i] = sb.hi[p - 1] * fact;
    fc.xc[i] = sb.start[p - 1] * fact;
  }
  return fc;
}

}  // namespace dogpop_bench
