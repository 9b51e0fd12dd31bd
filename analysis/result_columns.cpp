// The columns of the results table, one zone a row, in their order: the
// command's CSV report heads and writes them in this order, and the Python
// and R packages name and order their wide frames by them, so a column
// added here reaches every front end's table.
#include <array>
#include <iterator>
#include <string>

#include "dogpop_analysis.h"
#include "analysis/zone_result.h"

using namespace dogpop_analysis;

namespace {

constexpr const char* kZoneColumns[] = {"zone",        "line",        "converged",
                                        "status",      "log_likelihood", "aic",
                                        "estimated",   "evaluations", "interval_evaluations",
                                        "intervals"};
constexpr const char* kParameterParts[] = {"", "_se", "_lower", "_upper", "_flag"};
constexpr const char* kDerivedParts[] = {"", "_lower", "_upper", "_flag"};
// The verdict against the coverage target, the check of the street counts'
// spread from survey to survey, then what reruns a calibrated run.
constexpr const char* kZoneEndColumns[] = {"coverage_target_percent", "coverage_against_target",
                                           "gof_statistic", "gof_df", "gof_p_value",
                                           "seed", "replicates"};
// Last, so every column before keeps its place: how far each calibrated end
// would move with other draws, for every parameter, then every derived
// quantity.
constexpr const char* kMonteCarloParts[] = {"_lower_mc_se", "_upper_mc_se"};
// Where no marked dog was counted on the street: the bound of total dogs the
// street counts give, and the coverage it allows at most.
constexpr const char* kStreetBoundColumns[] = {"total_dogs_at_least", "coverage_all_dogs_at_most"};
// The known corrections the zone was fitted with, named as a survey file's
// columns would give them.
constexpr const char* kCorrectionColumns[] = {"mark_retention", "marked_sighting_ratio"};
// The sensitivity table in one cell, its rows apart by "; " (empty unless asked for).
constexpr const char* kSensitivityColumn = "sensitivity";
// Last again: what each interval end is (found, at bound, not found, not
// searched), for every parameter, then every derived quantity.
constexpr const char* kEndParts[] = {"_lower_end", "_upper_end"};
// The model the zone was fitted with, and the AIC of each model fitted
// (empty for one not fitted).
constexpr const char* kModelColumns[] = {"model", "aic_base", "aic_survey_detection"};
// The zone's warnings in plain words, one cell.
constexpr const char* kWarningsColumn = "warnings";
constexpr int kColumnCount = int{std::size(kZoneColumns)} +
                             kParameterCount * int{std::size(kParameterParts)} +
                             kDerivedCount * int{std::size(kDerivedParts)} +
                             int{std::size(kZoneEndColumns)} +
                             (kParameterCount + kDerivedCount) * int{std::size(kMonteCarloParts)} +
                             int{std::size(kStreetBoundColumns)} +
                             int{std::size(kCorrectionColumns)} + 1 +  // sensitivity
                             (kParameterCount + kDerivedCount) * int{std::size(kEndParts)} +
                             int{std::size(kModelColumns)} + 1;  // warnings

// Built once; an array, so that no container's code leaves the library's
// interface.
const std::array<std::string, kColumnCount>& result_columns() {
  static const std::array<std::string, kColumnCount> columns = [] {
    std::array<std::string, kColumnCount> out;
    int c = 0;
    for (const char* name : kZoneColumns) out[c++] = name;
    for (int p = 0; p < kParameterCount; ++p) {
      for (const char* part : kParameterParts) out[c++] = std::string(parameter_name(p)) + part;
    }
    for (int d = 0; d < kDerivedCount; ++d) {
      for (const char* part : kDerivedParts) out[c++] = std::string(derived_name(d)) + part;
    }
    for (const char* name : kZoneEndColumns) out[c++] = name;
    for (int p = 0; p < kParameterCount; ++p) {
      for (const char* part : kMonteCarloParts) out[c++] = std::string(parameter_name(p)) + part;
    }
    for (int d = 0; d < kDerivedCount; ++d) {
      for (const char* part : kMonteCarloParts) out[c++] = std::string(derived_name(d)) + part;
    }
    for (const char* name : kStreetBoundColumns) out[c++] = name;
    for (const char* name : kCorrectionColumns) out[c++] = name;
    out[c++] = kSensitivityColumn;
    for (int p = 0; p < kParameterCount; ++p) {
      for (const char* part : kEndParts) out[c++] = std::string(parameter_name(p)) + part;
    }
    for (int d = 0; d < kDerivedCount; ++d) {
      for (const char* part : kEndParts) out[c++] = std::string(derived_name(d)) + part;
    }
    for (const char* name : kModelColumns) out[c++] = name;
    out[c++] = kWarningsColumn;
    return out;
  }();
  return columns;
}

// What a person opens the table for: the zone, the estimates that say how
// many dogs there are with their intervals, the coverage and its verdict,
// the dogs still to vaccinate, and what to mind.
constexpr int kIntervalParts = 3;  // estimate, _lower, _upper
constexpr int kShortCount = 1 + 4 * kIntervalParts + 1 + kIntervalParts + 1;

const std::array<std::string, kShortCount>& short_columns() {
  static const std::array<std::string, kShortCount> columns = [] {
    std::array<std::string, kShortCount> out;
    int c = 0;
    auto with_interval = [&](const std::string& q) {
      for (const char* part : {"", "_lower", "_upper"}) out[c++] = q + part;
    };
    out[c++] = kZoneColumns[0];
    with_interval(derived_name(kTotalDogs));
    with_interval(parameter_name(kTdog));
    with_interval(parameter_name(kSdog));
    with_interval(derived_name(kCoverageAll));
    out[c++] = kZoneEndColumns[1];  // coverage_against_target
    with_interval(derived_name(kDogsToVaccinate));
    out[c++] = kWarningsColumn;
    return out;
  }();
  return columns;
}

}  // namespace

int dogpop_result_short_column_count(void) { return kShortCount; }

const char* dogpop_result_short_column_name(int column) {
  return column >= 0 && column < kShortCount ? short_columns()[column].c_str() : nullptr;
}

int dogpop_result_column_count(void) { return kColumnCount; }

const char* dogpop_result_column_name(int column) {
  return column >= 0 && column < kColumnCount ? result_columns()[column].c_str() : nullptr;
}
