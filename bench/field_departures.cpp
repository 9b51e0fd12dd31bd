#include "field_departures.h"

#include <algorithm>
#include <cmath>

#include "analysis/random_numbers.h"

namespace dogpop_bench {
namespace {

using dogpop_analysis::Random;

// Draws until a zone of the kind comes up (kinds that need no marked dog on
// the street reject most draws).
constexpr int kAttempts = 5000;

// The field's ranges: what campaigns report.
struct Ranges {
  double tdog_lo = 100, tdog_hi = 1500;
  double sdog_lo = 0.1, sdog_hi = 1.0;  // street dogs per compound dog
  double marked_lo = 30, marked_hi = 80;
  double cum_lo = 20, cum_hi = 60, cm_lo = 20, cm_hi = 60;
  double uov_lo = 20, uov_hi = 60, pseen_lo = 20, pseen_hi = 60;
  double compound_lo = 5, compound_hi = 25;
};

Ranges ranges_of(FieldKind kind) {
  Ranges r;
  if (kind == FieldKind::kStreetDominated) r.sdog_lo = 2, r.sdog_hi = 5;
  if (kind == FieldKind::kNoMarkedSeen) {
    // Few marked dogs out, rarely seen: the campaigns where this happens.
    r.cm_lo = 80, r.cm_hi = 97, r.uov_lo = 5, r.uov_hi = 20, r.pseen_lo = 5, r.pseen_hi = 20;
    r.marked_lo = 10, r.marked_hi = 40;
  }
  if (kind == FieldKind::kNoMarkedUnconfined) r.cm_lo = 99, r.cm_hi = 99.9, r.marked_lo = 5, r.marked_hi = 15;
  return r;
}

}  // namespace

const char* field_kind_name(FieldKind kind) {
  switch (kind) {
    case FieldKind::kAsModel: return "as the model assumes";
    case FieldKind::kVaryingDetection: return "detection varies by survey";
    case FieldKind::kMarkLoss: return "5-20 % of marks lost";
    case FieldKind::kMarkedSeenMore: return "marked seen 1.3 x as often";
    case FieldKind::kStreetDominated: return "street-dominated";
    case FieldKind::kNoMarkedSeen: return "no marked dog seen";
    case FieldKind::kNoMarkedUnconfined: return "no marked unconfined";
  }
  return "?";
}

FieldZone draw_field_zone(FieldKind kind, std::uint64_t seed, std::uint64_t index) {
  const Ranges g = ranges_of(kind);
  FieldZone z;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Random rng(dogpop_analysis::stream_seed(seed, index * kAttempts + attempt));
    dogpop_analysis::PopulationTruth& t = z.truth;
    t.tdog = static_cast<int>(std::lround(rng.uniform(g.tdog_lo, g.tdog_hi)));
    t.sdog = static_cast<int>(std::lround(t.tdog * rng.uniform(g.sdog_lo, g.sdog_hi)));
    t.marked_percent = rng.uniform(g.marked_lo, g.marked_hi);
    t.cum = rng.uniform(g.cum_lo, g.cum_hi);
    t.cm = rng.uniform(g.cm_lo, g.cm_hi);
    t.uov = rng.uniform(g.uov_lo, g.uov_hi);
    t.pseen = rng.uniform(g.pseen_lo, g.pseen_hi);
    const int surveys = rng.integer(2, 4);
    const double surveyed = rng.uniform(g.compound_lo, g.compound_hi) / 100.0;
    z.mark_retention = kind == FieldKind::kMarkLoss ? 1.0 - rng.uniform(0.05, 0.20) : 1.0;
    z.sighting_ratio = kind == FieldKind::kMarkedSeenMore ? 1.3 : 1.0;
    for (int s = 0; s < surveys; ++s) {
      z.detection_factor[s] = kind == FieldKind::kVaryingDetection ? rng.uniform(0.5, 1.5) : 1.0;
    }
    const double cum = t.cum / 100, cm = t.cm / 100, uov = t.uov / 100, pseen = t.pseen / 100;
    const int marked = dogpop_analysis::marked_dogs(t);
    const int mc = rng.binomial(marked, cm), mu = marked - mc;
    const int unmarked = t.tdog - marked;
    const int uc = rng.binomial(unmarked, cum), uu = unmarked - uc;
    const int muv = rng.binomial(mu, uov), uuv = rng.binomial(uu, uov);
    dogpop_zone& c = z.counts;
    c = dogpop_zone{};
    c.marked_confined = mc, c.marked_unconfined = mu;
    c.smc = rng.binomial(mc, surveyed), c.smucv = rng.binomial(muv, surveyed);
    c.smucuv = rng.binomial(mu - muv, surveyed), c.sumc = rng.binomial(uc, surveyed);
    c.sumucv = rng.binomial(uuv, surveyed), c.sumucuv = rng.binomial(uu - uuv, surveyed);
    c.surveys = surveys;
    // A lost mark stays lost: the dogs whose marks go unrecognised are drawn once.
    const int kept = rng.binomial(mu, z.mark_retention);
    for (int s = 0; s < surveys; ++s) {
      const double p = std::min(0.99, pseen * z.detection_factor[s]);
      const double p_marked = std::min(0.99, p * z.sighting_ratio);
      // Each day every unconfined dog is out anew with chance UOV.
      c.k[s] = rng.binomial(t.sdog, p) + rng.binomial(uu, p * uov) + rng.binomial(mu - kept, p_marked * uov);
      c.m[s] = rng.binomial(kept, p_marked * uov);
    }
    int marked_seen = 0;
    for (int s = 0; s < surveys; ++s) marked_seen += c.m[s];
    const int seen = c.smc + c.smucv + c.smucuv + c.sumc + c.sumucv + c.sumucuv;
    if (seen == 0 || marked == 0) continue;
    if ((kind == FieldKind::kNoMarkedUnconfined) != (mu == 0)) continue;
    if (kind == FieldKind::kNoMarkedSeen ? marked_seen > 0 : (mu > 0 && marked_seen == 0)) continue;
    z.usable = true;
    return z;
  }
  return z;
}

}  // namespace dogpop_bench
