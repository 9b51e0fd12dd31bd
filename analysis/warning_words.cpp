#include "analysis/warning_words.h"

#include <cmath>
#include <iterator>

#include "analysis/goodness_of_fit.h"
#include "dogpop_text/number_text.h"

namespace dogpop_analysis {
namespace {

// Six significant digits: the technical words' precision.
std::string number(double v) { return dogpop_text::significant(v, 6); }

const char* side_word(Side end) { return end == Side::kLower ? "lower" : "upper"; }

// The parameter's key, or the derived quantity's label.
std::string subject(const Warning& w) {
  // PSEEN on a bound in the survey-detection model: one survey's own.
  if (w.kind == WarningKind::kOnBound && w.parameter == kPseen && w.count > 0) {
    return "street survey " + std::to_string(w.count) + "'s PSEEN";
  }
  if (w.parameter != kNoQuantity) return parameter_name(w.parameter);
  if (w.derived != kNoQuantity) return kDerivedQuantities[w.derived].label;
  return "";
}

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

// One survey's own chance of seeing a dog at its upper bound (the
// survey-detection model): that survey counted about as many marked dogs as
// the model puts on the street, which another survey cannot mend; a count
// taken twice or a survey unlike the others can.
std::string survey_at_full_sight(const Warning& w) {
  return "street survey " + std::to_string(w.count) +
         "'s chance of counting a dog sits at the edge of what the model allows (" +
         dogpop_text::fixed(w.value, 0) +
         "%): that survey counted about as many marked dogs as the model puts on the street; "
         "check its counts for dogs counted twice, or repeat it";
}

// Whole dogs and whole percent: a manager's precision.
std::string amount(int p, double v) {
  return dogpop_text::fixed(v, 0) + (is_percentage(p) ? "%" : "");
}

// The warnings a parameter's own plain sentence says in full: its estimate
// on a bound and the open ends of its interval.
bool said_by_parameter(const Warning& w) {
  return w.kind == WarningKind::kOnBound || w.kind == WarningKind::kOpenEnd;
}

// The warnings with a plain sentence of their own.
bool said_alone(const Warning& w) {
  return said_by_parameter(w) || w.kind == WarningKind::kStreetCountsSpread ||
         w.kind == WarningKind::kVerdictOnDraws;
}

}  // namespace

const char* warning_kind_name(WarningKind kind) {
  switch (kind) {
    case WarningKind::kSeveralMaxima: return "several maxima";
    case WarningKind::kHigherMaximumTwice: return "higher maximum twice";
    case WarningKind::kOnBound: return "on bound";
    case WarningKind::kSingularInformation: return "singular information";
    case WarningKind::kProfileMayBeShort: return "profile may be short";
    case WarningKind::kOpenEnd: return "open end";
    case WarningKind::kEndNotFound: return "end not found";
    case WarningKind::kStreetCountsSpread: return "street counts spread";
    case WarningKind::kVerdictOnDraws: return "verdict on draws";
  }
  return nullptr;
}

std::string technical_words(const Warning& w) {
  switch (w.kind) {
    case WarningKind::kSeveralMaxima:
      return "the fit from " + std::to_string(w.starts) + " starts reached more than one maximum (" +
             std::to_string(w.count) + " of them up to " + number(w.value) +
             " below the best in log-likelihood): the highest is reported, and the data may fit "
             "another make-up of the population almost as well";
    case WarningKind::kHigherMaximumTwice:
      return "a profile reached a higher likelihood than the fit twice: the maximum is not well "
             "determined; fix a parameter or give start values";
    case WarningKind::kOnBound:
      return subject(w) + " is on its " + side_word(w.end) + " bound (" + number(w.value) + " " +
             parameter_unit(w.parameter) + "): its interval is one-sided";
    case WarningKind::kSingularInformation:
      return "the observed information is singular: the data do not pin down the estimated "
             "parameters together; fix one of them";
    case WarningKind::kProfileMayBeShort:
      return "with PSEEN on its upper bound, the profile intervals of SDOG and total dogs (and so "
             "of coverage of all dogs) may be too narrow; calibrated intervals hold their level "
             "here (dogpop fit --intervals calibrated, or intervals = \"calibrated\" in Python and R)";
    case WarningKind::kOpenEnd:
      return subject(w) + ": the interval reaches the " + side_word(w.end) + " bound (" +
             number(w.value) + " " + parameter_unit(w.parameter) +
             "): the data cannot rule out values up to it";
    case WarningKind::kEndNotFound:
      return subject(w) + ": the " + side_word(w.end) +
             " end of the interval was not found; the profile had dropped only " + number(w.drop) +
             " of " + number(w.target) + " at " + number(w.value) +
             ", so the true end lies beyond that value";
    case WarningKind::kStreetCountsSpread:
      return "the street counts vary more from survey to survey than the model allows (D = " +
             number(w.statistic) + " on " + std::to_string(w.count) + " df, p = " + number(w.value) +
             "): the chance of seeing a dog probably changed between surveys, and the intervals are "
             "too narrow; fit each survey's own chance (dogpop fit --model survey-detection or "
             "auto, or model = \"survey-detection\" in Python and R), or repeat the street surveys "
             "under the same conditions (hour, weather, team)";
    case WarningKind::kVerdictOnDraws: {
      using dogpop_text::fixed;
      return "the verdict rests on the random draws: rerun with more replicates (coverage's " +
             std::string(side_word(w.end)) + " end, " + fixed(w.value, 1) + "%, lies " +
             fixed(std::fabs(w.value - w.target), 1) + " points from the " + fixed(w.target, 0) +
             "% target, its Monte Carlo standard error " + fixed(w.error, 1) + ")";
    }
  }
  return "";
}

std::vector<std::string> plain_words(const ZoneResult& r) {
  std::vector<std::string> out;
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    const PlainParameter& plain = kPlain[p];
    if (pr.role == Role::kNotIdentified) {
      const bool street = (p == kSdog || p == kPseen) && r.street_bound;
      out.push_back(std::string(plain.what) + " cannot be estimated from these data (" + pr.note +
                    "); " + (street ? kNoMarkedSeenAdvice : plain.narrower));
      continue;
    }
    // The estimate on a bound says more than the open ends it makes.
    const Warning* said = nullptr;
    for (const Warning& w : r.warnings) {
      if (!said_by_parameter(w) || w.parameter != p) continue;
      if (!said || w.kind == WarningKind::kOnBound) said = &w;
    }
    if (!said) continue;
    if (p == kPseen && said->kind == WarningKind::kOnBound && said->count > 0 &&
        said->end == Side::kUpper) {
      out.push_back(survey_at_full_sight(*said));
    } else if (pr.interval) {
      out.push_back(std::string(plain.what) + " could be anywhere from " + amount(p, pr.interval->lower) +
                    " to " + amount(p, pr.interval->upper) + "; " + plain.narrower);
    } else {
      out.push_back(std::string(plain.what) + " sits at the edge of what the model allows (" +
                    amount(p, said->value) + "); " + plain.narrower);
    }
  }
  for (const Warning& w : r.warnings) {
    if (w.kind != WarningKind::kStreetCountsSpread) continue;
    out.push_back(goodness_of_fit_sentence(r.goodness_of_fit) +
                  ", so the ranges given are too narrow; fit each street survey with its own "
                  "chance of seeing a dog (the survey-detection model), or repeat the street "
                  "surveys at the same hour, in like weather, with the same team");
  }
  for (const Warning& w : r.warnings) {
    if (w.kind != WarningKind::kVerdictOnDraws) continue;
    out.push_back("whether this zone reached the target depends on chance in the calculation; "
                  "running it again with more replicates would settle it");
  }
  if (r.street_bound) {
    out.push_back("the street counts show at least " +
                  dogpop_text::fixed(r.street_bound->total_dogs_at_least, 0) +
                  " dogs in all, so coverage of all dogs is at most " +
                  dogpop_text::fixed(r.street_bound->coverage_at_most, 0) + "%");
  }
  // Whatever else the analysis warned of (estimates the data cannot pull
  // apart, a maximum found twice over) comes to one sentence.
  for (const Warning& w : r.warnings) {
    if (said_alone(w)) continue;
    out.push_back("the data do not pin this zone's estimates down well; fixing a value that is "
                  "known, or more surveys, would help (the zone's section says more)");
    break;
  }
  return out;
}

}  // namespace dogpop_analysis
