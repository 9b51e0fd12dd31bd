// Everything the analysis finds for one zone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/parameters.h"
#include "analysis/profile_interval.h"
#include "analysis/zone_setup.h"
#include "analysis/zone_warnings.h"

namespace dogpop_analysis {

enum class Bound { kNone, kLower, kUpper };

struct ParameterResult {
  Role role = Role::kEstimated;
  double value = 0;                // estimate, or the value it was held at
  std::optional<double> se;        // from the observed information
  std::optional<Interval> interval;
  Bound bound = Bound::kNone;      // the estimate sits on this bound
  double lower_bound = 0, upper_bound = 0;
  std::string note;                // why not identified, and the like
};

enum Derived {
  kTotalDogs, kStreetPerCompound, kCoverageAll, kCoverageOwned, kDogsToVaccinate, kDerivedCount
};
static_assert(int{kDerivedCount} == int{DOGPOP_DERIVED_COUNT} &&
                  int{kDogsToVaccinate} == int{DOGPOP_DOGS_TO_VACCINATE},
              "one numbering of the derived quantities");

inline const dogpop_quantity& derived_quantity(int d) { return kDerivedQuantities[d]; }
inline const char* derived_name(int d) { return kDerivedQuantities[d].name; }
// As the reports print them next to a value: "dogs", "%" or nothing.
inline const char* derived_unit(int d) { return unit_after_value(kDerivedQuantities[d]); }

enum class TargetVerdict { kBelow = DOGPOP_BELOW_TARGET, kAbove = DOGPOP_ABOVE_TARGET,
                           kCannotTell = DOGPOP_CANNOT_TELL };

struct DerivedResult {
  std::optional<double> value;       // empty when it depends on what the data cannot tell
  std::optional<Interval> interval;  // empty when nothing it depends on is estimated
  std::string note;
};

// Points of a profile log-likelihood: the value held and the drop of the
// maximised log-likelihood below the overall maximum.
struct CurvePoint {
  double value = 0;
  double drop = 0;
};
enum Curve { kCurveTdog, kCurveSdog, kCurveTotalDogs, kCurveCount };
static_assert(int{kCurveCount} == int{DOGPOP_CURVE_COUNT}, "one numbering of the curves");

// One street survey's counts against what the fitted model expects.
struct StreetSurveyFit {
  int unmarked = 0, marked = 0;
  double unmarked_expected = 0, unmarked_sd = 0, marked_expected = 0, marked_sd = 0;
  // The survey's chance of seeing a dog (percent): its own in the
  // survey-detection model, else the zone's PSEEN; and whether its own sits
  // on a bound of PSEEN's range.
  double pseen = 0;
  Bound pseen_bound = Bound::kNone;
};

// Which model a zone was fitted with: the model's one chance of seeing a dog
// for every street survey, or each survey's own.
enum class FittedModel { kBase = DOGPOP_MODEL_BASE, kSurveyDetection = DOGPOP_MODEL_SURVEY_DETECTION };
// As every report names it: "base" or "survey-detection".
inline const char* fitted_model_name(FittedModel m) { return dogpop_model_name(static_cast<int>(m)); }

// A test of whether the counts agree with the model: its statistic, degrees
// of freedom, p-value and the test's name as the reports give it.
struct GoodnessOfFit {
  double statistic = 0;
  int df = 0;
  double p_value = 1;
  std::string method;
};

// Where the street surveys are left out of the fit (no marked dog seen on
// them): a one-sided bound of total dogs from the street counts, and the
// coverage of all dogs it allows at most.
struct StreetBound {
  double total_dogs_at_least = 0;
  double coverage_at_most = 0;  // percent
};

// The zone fitted again at one mark retention (percent) and marked sighting
// ratio: total dogs, the coverage of all dogs and the verdict.
struct SensitivityRow {
  double mark_retention = 100, marked_sighting_ratio = 1;
  bool converged = false;
  DerivedResult total_dogs, coverage;
  TargetVerdict verdict = TargetVerdict::kCannotTell;
  // In words: "mark retention 90%, marked sighting ratio 1.2: total dogs 512
  // (470 to 560), coverage 45.1% (41.2 to 49.0%), below target".
  std::string text;
};

// Which kind of interval a result holds.
enum class IntervalKind { kNone, kProfile, kCalibrated };

struct ZoneResult {
  // Where the zone came from, as the front end that read it says: its name
  // and its line in the survey file (empty and 0 for a zone from elsewhere).
  std::string zone;
  std::int64_t line = 0;
  bool fitted = false;      // something was estimated
  bool converged = true;
  int ifail = 0;
  std::string status;       // in plain words
  std::vector<Warning> warnings;  // as data: put in words at the C interface
  double loglik = 0;
  double aic = 0;
  int estimated = 0;
  FittedModel model = FittedModel::kBase;
  // The AIC of each model fitted to the zone (both where the choice was the
  // analysis's); the one kept is `aic`.
  std::optional<double> aic_base, aic_survey_detection;
  int evaluations = 0;           // the fit itself
  int interval_evaluations = 0;  // the profiles' search for the interval ends (and the calibration's fits)
  int curve_evaluations = 0;     // the profiles' further points, drawn as curves
  int starts = 1;                // fits run in search of the highest maximum
  bool other_start_was_better = false;  // the setup's start alone would have stopped lower
  IntervalKind interval_kind = IntervalKind::kProfile;
  std::array<ParameterResult, kParameterCount> parameter;
  std::array<DerivedResult, kDerivedCount> derived;
  // Inverse observed information over the interior estimates, natural units.
  std::optional<std::array<ParameterValues, kParameterCount>> covariance;
  std::array<std::vector<CurvePoint>, kCurveCount> curves;  // sorted by value
  std::vector<StreetSurveyFit> street;
  // Whether the street counts spread as the model allows; nothing where it
  // cannot be tested (fewer than two street surveys, or none used).
  std::optional<GoodnessOfFit> goodness_of_fit;
  std::string goodness_of_fit_text;  // the check in a plain sentence, tested or not
  std::optional<StreetBound> street_bound;
  // The known corrections the zone was fitted with (percent; ratio).
  double mark_retention = 100, marked_sighting_ratio = 1;
  // The settings the survey file gave this zone alone, in words; "" for none.
  std::string own_settings;
  std::vector<SensitivityRow> sensitivity;  // when the settings ask for it
  double coverage_target = DOGPOP_DEFAULT_COVERAGE_TARGET;  // percent
  TargetVerdict verdict = TargetVerdict::kCannotTell;  // coverage of all dogs against it
  // The warnings in words, as a front end holding a result shows them: the
  // technical ones (its own advice first) and the plain ones.
  std::vector<std::string> warning_texts, plain_warnings;
  double level = DOGPOP_DEFAULT_LEVEL;   // of the intervals
  double profile_drop = kProfileDrop95;  // their drop below the maximum
  // Calibrated intervals: the seed and the drawn zones behind each cut-off
  // (replicates 0 for other kinds).
  std::uint64_t seed = 0;
  int replicates = 0;
};

// The model a zone was fitted with and each model's AIC, in words, as every
// report says it: "model survey-detection (each street survey its own chance
// of seeing a dog); AIC 101.43, the base model's 103.39". "" for a zone the
// base model alone was fitted to, whose reports say nothing new.
inline std::string model_words(const ZoneResult& r) {
  if (!r.aic_survey_detection) return "";
  char text[200];
  if (r.model == FittedModel::kSurveyDetection) {
    const int n = std::snprintf(text, sizeof text,
                                "model survey-detection (each street survey its own chance of seeing a "
                                "dog); AIC %.2f",
                                *r.aic_survey_detection);
    if (r.aic_base && n > 0) {
      std::snprintf(text + n, sizeof text - n, ", the base model's %.2f", *r.aic_base);
    }
  } else {
    std::snprintf(text, sizeof text,
                  "model base (one chance of seeing a dog for every street survey); AIC %.2f, the "
                  "survey-detection model's %.2f",
                  r.aic_base.value_or(r.aic), *r.aic_survey_detection);
  }
  return text;
}

}  // namespace dogpop_analysis
