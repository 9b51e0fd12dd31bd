#include "analysis/plain_warnings.h"

#include <cstdio>
#include <iterator>

#include "analysis/coverage_target.h"
#include "analysis/goodness_of_fit.h"

namespace dogpop_analysis {
namespace {

// Each parameter as a manager would say it, and what would narrow it.
struct PlainParameter {
  const char* what;
  const char* narrower;
};
constexpr PlainParameter kPlain[] = {
    {"compound dogs", "a larger compound survey would narrow it"},
    {"street dogs", "one more street survey would narrow it"},
    {"the share of unmarked compound dogs kept confined", "a larger compound survey would narrow it"},
    {"the share of marked dogs kept confined", "a larger compound survey would narrow it"},
    {"the share of unconfined compound dogs out on the street",
     "a larger compound survey would narrow it"},
    {"the chance that a street survey counts a dog", "one more street survey would narrow it"},
};
static_assert(std::size(kPlain) == kParameterCount, "one plain name per parameter");

// Street dogs and the chance of seeing one where no marked dog was counted on
// the street: more surveys like these cannot tell them apart.
constexpr const char* kNoMarkedSeenAdvice =
    "more street surveys cannot help until a marked dog is counted on the street: count marked "
    "dogs on the street, or mark unconfined dogs";

// Whole dogs and whole percent: a manager's precision.
std::string amount(int p, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, is_percentage(p) ? "%.0f%%" : "%.0f", v);
  return buf;
}

bool open_ended(const ParameterResult& pr) {
  return pr.interval && (pr.interval->lower_at_bound || pr.interval->upper_at_bound);
}

// The technical warnings about one parameter's bound: one when the estimate
// sits on a bound, else one per open end of its interval.
size_t bound_warnings(const ParameterResult& pr) {
  if (pr.role != Role::kEstimated) return 0;
  if (pr.bound != Bound::kNone) return 1;
  if (!pr.interval) return 0;
  return size_t{pr.interval->lower_at_bound} + size_t{pr.interval->upper_at_bound};
}

}  // namespace

std::vector<std::string> plain_warnings(const ZoneResult& r) {
  std::vector<std::string> out;
  size_t explained = 0;
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    const PlainParameter& plain = kPlain[p];
    if (pr.role == Role::kNotIdentified) {
      const bool street = (p == kSdog || p == kPseen) && r.street_bound;
      out.push_back(std::string(plain.what) + " cannot be estimated from these data (" + pr.note +
                    "); " + (street ? kNoMarkedSeenAdvice : plain.narrower));
      continue;
    }
    explained += bound_warnings(pr);
    if (pr.role != Role::kEstimated) continue;
    if (pr.interval && (pr.bound != Bound::kNone || open_ended(pr))) {
      out.push_back(std::string(plain.what) + " could be anywhere from " + amount(p, pr.interval->lower) +
                    " to " + amount(p, pr.interval->upper) + "; " + plain.narrower);
    } else if (pr.bound != Bound::kNone) {
      out.push_back(std::string(plain.what) + " sits at the edge of what the model allows (" +
                    amount(p, pr.bound == Bound::kLower ? pr.lower_bound : pr.upper_bound) + "); " +
                    plain.narrower);
    }
  }
  if (r.goodness_of_fit && r.goodness_of_fit->p_value < kGoodnessOfFitAlarm) {
    ++explained;
    out.push_back(goodness_of_fit_sentence(r.goodness_of_fit) +
                  ", so the ranges given are too narrow; repeat the street surveys at the same "
                  "hour, in like weather, with the same team");
  }
  for (const std::string& w : r.warnings) {
    if (w.rfind(kVerdictOnDrawsText, 0) != 0) continue;
    out.push_back("whether this zone reached the target depends on chance in the calculation; "
                  "running it again with more replicates would settle it");
    ++explained;
  }
  if (r.street_bound) {
    char bound[160];
    std::snprintf(bound, sizeof bound,
                  "the street counts show at least %.0f dogs in all, so coverage of all dogs is at "
                  "most %.0f%%",
                  r.street_bound->total_dogs_at_least, r.street_bound->coverage_at_most);
    out.push_back(bound);
  }
  // Whatever else the analysis warned of (estimates the data cannot pull
  // apart, a maximum found twice over) comes to one sentence.
  if (r.warnings.size() > explained) {
    out.push_back("the data do not pin this zone's estimates down well; fixing a value that is "
                  "known, or more surveys, would help (the zone's section says more)");
  }
  return out;
}

}  // namespace dogpop_analysis
