// The command holds and reports each zone's result as the analysis layer
// defines it: its parameters, derived quantities, their descriptions and the
// verdict against the coverage target.
#pragma once

#include "analysis/coverage_target.h"
#include "analysis/zone_result.h"
#include "dogpop_text/number_text.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dogpop_cli {

// The analysis layer's names for a zone's result, each named here: the
// layer's other types (its own ZoneData, FitSettings, ...) stay out of sight,
// so every name the command uses stands for one type.
using dogpop_analysis::Bound;
using dogpop_analysis::CurvePoint;
using dogpop_analysis::DerivedResult;
using dogpop_analysis::EndState;
using dogpop_analysis::FittedModel;
using dogpop_analysis::fitted_model_name;
using dogpop_analysis::model_words;
using dogpop_analysis::GoodnessOfFit;
using dogpop_analysis::Interval;
using dogpop_analysis::IntervalKind;
using dogpop_analysis::ParameterResult;
using dogpop_analysis::ParameterValues;
using dogpop_analysis::Role;
using dogpop_analysis::SensitivityRow;
using dogpop_analysis::StreetBound;
using dogpop_analysis::StreetSurveyFit;
using dogpop_analysis::TargetVerdict;
using dogpop_analysis::Side;
using dogpop_analysis::Warning;
using dogpop_analysis::ZoneResult;
using dogpop_analysis::kNoQuantity;
using dogpop_analysis::kCurveCount;
using dogpop_analysis::kCurveSdog;
using dogpop_analysis::kCurveTdog;
using dogpop_analysis::kCurveTotalDogs;
using dogpop_analysis::kParameterCount;
using dogpop_analysis::kDerivedCount;
using dogpop_analysis::kTotalDogs;
using dogpop_analysis::kStreetPerCompound;
using dogpop_analysis::kCoverageAll;
using dogpop_analysis::kCoverageOwned;
using dogpop_analysis::kDogsToVaccinate;
using dogpop_analysis::kTdog;
using dogpop_analysis::kSdog;
using dogpop_analysis::kCum;
using dogpop_analysis::kCm;
using dogpop_analysis::kUov;
using dogpop_analysis::kPseen;
using dogpop_analysis::kProfileDrop95;
using dogpop_analysis::derived_name;
using dogpop_analysis::derived_quantity;
using dogpop_analysis::derived_unit;
using dogpop_analysis::parameter_name;
using dogpop_analysis::parameter_quantity;
using dogpop_analysis::parameter_unit;
using dogpop_analysis::unit_after_value;
using dogpop_analysis::verdict_words;

constexpr double kDefaultCoverageTarget = DOGPOP_DEFAULT_COVERAGE_TARGET;

// "profile", "calibrated", or "" without intervals: as the reports name them.
inline std::string interval_kind_name(IntervalKind kind) {
  return kind == IntervalKind::kCalibrated ? "calibrated"
         : kind == IntervalKind::kProfile  ? "profile"
                                           : "";
}

// The kind of interval of a run: every zone's is the same; kNone when no
// zone has intervals.
inline IntervalKind run_kind(const std::vector<ZoneResult>& zones) {
  for (const ZoneResult& z : zones) {
    if (z.interval_kind != IntervalKind::kNone) return z.interval_kind;
  }
  return IntervalKind::kNone;
}

inline std::string run_interval_kind(const std::vector<ZoneResult>& zones) {
  return interval_kind_name(run_kind(zones));
}

// "95%", "90%", "99.5%": the level in percent with the digits it has (the
// highest level allowed has four).
inline std::string level_percent(double level) {
  return dogpop_text::significant(100.0 * level, 4) + "%";
}

// "95% profile interval", "90% profile interval", "95% calibrated
// interval": the reports' headings.
inline std::string interval_heading(IntervalKind kind, double level = DOGPOP_DEFAULT_LEVEL) {
  return level_percent(level) + " " +
         interval_kind_name(kind == IntervalKind::kCalibrated ? kind : IntervalKind::kProfile) +
         " interval";
}

}  // namespace dogpop_cli
