#include "analysis/zone_setup.h"

#include <algorithm>
#include <cmath>

#include "dogpop_text/number_text.h"

namespace dogpop_analysis {
namespace {

// Shares stay this far inside (0, 100) percent: at 0 or 100 a category that
// was counted would get no probability term at all.
constexpr double kShareMargin = 0.01;

double share(double part, double whole, double fallback) {
  return whole > 0 ? 100.0 * part / whole : fallback;
}

double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

std::string number(double v) { return dogpop_text::significant(v); }

}  // namespace

std::vector<int> ZoneSetup::estimated() const {
  std::vector<int> out;
  for (int p = 0; p < kParameterCount; ++p) {
    if (parameter[p].role == Role::kEstimated) out.push_back(p);
  }
  return out;
}

ParameterValues ZoneSetup::starts() const {
  ParameterValues v{};
  for (int p = 0; p < kParameterCount; ++p) v[p] = parameter[p].start;
  return v;
}

ParameterValues moment_estimates(const ZoneData& z) {
  const double marked = z.marked();
  const double seen_marked = z.marked_in_compounds(), seen_unmarked = z.unmarked_in_compounds();
  const double unconfined_seen = z.smucv + z.smucuv + z.sumucv + z.sumucuv;
  ParameterValues v{};
  // Compound dogs: the marked dogs over the marked share among compound-survey dogs.
  v[kTdog] = seen_marked > 0 ? marked * (seen_marked + seen_unmarked) / seen_marked
                             : 2.0 * (marked + seen_unmarked) + 10.0;
  v[kCm] = share(z.smc, seen_marked, share(z.marked_confined, marked, 50.0));
  v[kCum] = share(z.sumc, seen_unmarked, 50.0);
  v[kUov] = share(z.smucv + z.sumucv, unconfined_seen, 50.0);
  double mean_k = 0, mean_m = 0;
  for (int s = 0; s < z.surveys; ++s) {
    mean_k += z.k[s];
    mean_m += z.m[s];
  }
  if (z.surveys > 0) {
    mean_k /= z.surveys;
    mean_m /= z.surveys;
  }
  // Marked dogs on the street: PSEEN * UOV * marked unconfined dogs.
  const double uov = clamp(v[kUov], 1.0, 99.0) / 100.0;
  v[kPseen] = z.marked_unconfined > 0 ? 100.0 * mean_m / (uov * z.marked_unconfined) : 50.0;
  const double pseen = clamp(v[kPseen], 1.0, 99.0) / 100.0;
  // Unmarked dogs on the street: PSEEN * (SDOG + UOV * unconfined unmarked compound dogs).
  const double unmarked_out = uov * std::max(v[kTdog] - marked, 0.0) *
                              (1.0 - clamp(v[kCum], 1.0, 99.0) / 100.0);
  v[kSdog] = mean_k / pseen - unmarked_out;
  return v;
}

std::optional<Problem> set_up_zone(const ZoneData& z, const FitSettings& settings, ZoneSetup* setup) {
  const ParameterValues moment = moment_estimates(z);
  const double marked = z.marked();
  const double seen_unmarked = z.unmarked_in_compounds();
  const bool streets = z.surveys > 0;

  // Meaningful ranges: compound dogs at least the marked dogs plus the unmarked
  // ones the compound survey found (and a little more, so that unmarked dogs
  // keep some chance); street dogs from 0.
  std::array<double, kParameterCount> lo{}, hi{};
  lo[kTdog] = marked + std::max(seen_unmarked, 0.01);
  const double tdog0 = std::max(moment[kTdog], lo[kTdog] * 1.1 + 1.0);
  hi[kTdog] = std::max(100.0 * tdog0, 10.0 * lo[kTdog] + 1000.0);
  lo[kSdog] = 0.0;
  hi[kSdog] = 100.0 * std::max({moment[kSdog], tdog0, 10.0});
  for (int p = kCum; p < kParameterCount; ++p) {
    lo[p] = kShareMargin;
    hi[p] = 100.0 - kShareMargin;
  }
  // Marked dogs counted more readily: PSEEN stops where their chance reaches it.
  if (z.marked_sighting_ratio > 1) hi[kPseen] /= z.marked_sighting_ratio;

  // What the data say nothing about.
  std::array<std::string, kParameterCount> uninformed;
  if (!streets) {
    uninformed[kSdog] = "no street survey: street dogs are never counted";
    uninformed[kPseen] = "no street survey";
  }
  // No marked dog seen on any street survey: the normal density of the marked
  // counts grows without limit as PSEEN (and with it the expected count and
  // its spread) falls towards 0, while SDOG rises to keep the unmarked counts
  // in place. The maximum is then an artefact of the bounds; with SDOG or
  // PSEEN held the unmarked counts pin the other down.
  bool no_marked_seen = streets;
  for (int s = 0; s < z.surveys; ++s) no_marked_seen = no_marked_seen && z.m[s] == 0;
  // With no marked unconfined dog at all (so none seen either) the marked
  // counts say nothing, and the same two cannot be told apart.
  setup->street_surveys_left_out = false;
  if (no_marked_seen && !settings.parameter[kSdog].fixed && !settings.parameter[kPseen].fixed) {
    const char* why = z.marked_unconfined == 0
                          ? "no marked dog is unconfined, so none can be seen on the street and "
                            "street dogs and the chance of seeing a dog cannot be told apart; "
                            "fixing either is enough, and until then the street surveys are left "
                            "out of the fit"
                          : "no marked dog was counted on any street survey, so street dogs and "
                            "the chance of seeing a dog cannot be told apart; fixing either is "
                            "enough, and until then the street surveys are left out of the fit";
    uninformed[kSdog] = why;
    uninformed[kPseen] = why;
    setup->street_surveys_left_out = true;
  }
  if (z.marked_in_compounds() == 0) {
    uninformed[kCm] = "no marked dog was found in the compound survey";
  }
  if (seen_unmarked == 0 && !streets) {
    uninformed[kCum] = "no unmarked dog in the compound survey and no street survey";
  }
  if (z.smucv + z.smucuv + z.sumucv + z.sumucuv == 0 && !streets) {
    uninformed[kUov] = "no unconfined dog in the compound survey and no street survey";
  }
  if (z.compound_total() == 0 && !streets) uninformed[kTdog] = "nothing was counted";

  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterSetting& s = settings.parameter[p];
    ParameterSetup& out = setup->parameter[p];
    const std::string name = parameter_name(p);
    // The user's bounds narrow the meaningful range; for the dogs, whose
    // default upper bound is only a practical one, an upper bound replaces it.
    out.lower = std::max(lo[p], s.lower.value_or(lo[p]));
    out.upper = s.upper ? (is_percentage(p) ? std::min(hi[p], *s.upper) : *s.upper) : hi[p];
    if (s.fixed) {
      if (p == kTdog && *s.fixed < lo[kTdog]) {
        return settings_problem(p, "fixed", "TDOG fixed at " + number(*s.fixed) + " is below the " +
                                                number(lo[kTdog]) +
                                                " compound dogs the zone's marked dogs and "
                                                "compound survey already account for");
      }
      out.role = Role::kFixed;
      out.start = *s.fixed;
      out.lower = out.upper = *s.fixed;
      out.scale = 1.0;
      continue;
    }
    if (!(out.lower < out.upper)) {
      return settings_problem(p, "lower", name + ": the bounds leave no room (from " +
                                              number(out.lower) + " to " + number(out.upper) +
                                              " for this zone)");
    }
    // A start well inside the bounds, unless the user chose one.
    const double width = out.upper - out.lower;
    double inner_lo, inner_hi;
    if (is_percentage(p)) {
      inner_lo = out.lower + 0.01 * width;
      inner_hi = out.upper - 0.01 * width;
    } else {
      inner_lo = std::min(out.lower * 1.05 + 1.0, out.lower + 0.25 * width);
      inner_hi = std::max(out.upper * 0.5, out.lower + 0.75 * width);
    }
    out.start = s.start ? clamp(*s.start, out.lower, out.upper)
                        : clamp(p == kTdog ? tdog0 : moment[p], inner_lo, inner_hi);
    out.scale = s.scale ? *s.scale : 1.0 / (out.start > 0 ? out.start : 1.0);
    if (!std::isfinite(out.upper * out.scale) || !(out.lower * out.scale < out.upper * out.scale)) {
      return settings_problem(p, "scale", name + ": with scale " + number(out.scale) +
                                              " the bounds " + number(out.lower) + " to " +
                                              number(out.upper) +
                                              " are not distinct finite numbers for the minimiser");
    }
    if (!uninformed[p].empty()) {
      out.role = Role::kNotIdentified;
      out.why_not_identified = uninformed[p];
    } else {
      out.role = Role::kEstimated;
    }
  }
  return std::nullopt;
}

}  // namespace dogpop_analysis
