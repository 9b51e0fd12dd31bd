// A zone's result as the C interface hands it over, in the analysis layer's
// own form: for front ends written in C++, which hold and report results as
// the analysis defines them. Header only: such a front end links nothing but
// the C interface.
#pragma once

#include <string>

#include "dogpop_analysis.h"
#include "analysis/zone_result.h"

namespace dogpop_analysis {

inline std::optional<Interval> interval_from_c(const dogpop_interval& in) {
  if (!in.found) return std::nullopt;
  Interval out;
  out.lower = in.lower;
  out.upper = in.upper;
  out.lower_end = static_cast<EndState>(in.lower_end);
  out.upper_end = static_cast<EndState>(in.upper_end);
  out.lower_mc_se = in.lower_mc_se;
  out.upper_mc_se = in.upper_mc_se;
  return out;
}

inline Role role_from_c(int r) {
  return r == DOGPOP_FIXED            ? Role::kFixed
         : r == DOGPOP_NOT_IDENTIFIED ? Role::kNotIdentified
         : r == DOGPOP_PER_SURVEY     ? Role::kPerSurvey
                                      : Role::kEstimated;
}

inline IntervalKind interval_kind_from_c(int kind) {
  return kind == DOGPOP_CALIBRATED_INTERVALS ? IntervalKind::kCalibrated
         : kind == DOGPOP_PROFILE_INTERVALS  ? IntervalKind::kProfile
                                             : IntervalKind::kNone;
}

inline DerivedResult derived_from_c(const dogpop_derived_result& in) {
  DerivedResult o;
  if (in.has_value) o.value = in.value;
  o.interval = interval_from_c(in.interval);
  o.note = in.note;
  return o;
}

inline TargetVerdict verdict_from_c(int verdict) {
  return verdict == DOGPOP_BELOW_TARGET   ? TargetVerdict::kBelow
         : verdict == DOGPOP_ABOVE_TARGET ? TargetVerdict::kAbove
                                          : TargetVerdict::kCannotTell;
}

inline ZoneResult zone_result_from_c(const dogpop_result& r) {
  ZoneResult out;
  out.fitted = r.fitted != 0;
  out.converged = r.converged != 0;
  out.ifail = r.ifail;
  out.status = r.status;
  for (int i = 0; i < r.warning_count && i < DOGPOP_MAX_WARNINGS; ++i) {
    const dogpop_warning& w = r.warning_detail[i];
    out.warnings.push_back({static_cast<WarningKind>(w.kind), w.parameter, w.derived,
                            static_cast<Side>(w.end), w.value, w.drop, w.target, w.count, w.starts,
                            w.statistic, w.error});
    out.warning_texts.push_back(r.warning[i]);
  }
  out.loglik = r.log_likelihood;
  out.aic = r.aic;
  out.estimated = r.estimated;
  out.model = r.model == DOGPOP_MODEL_SURVEY_DETECTION ? FittedModel::kSurveyDetection : FittedModel::kBase;
  if (r.has_aic_base) out.aic_base = r.aic_base;
  if (r.has_aic_survey_detection) out.aic_survey_detection = r.aic_survey_detection;
  out.evaluations = r.evaluations;
  out.interval_evaluations = r.interval_evaluations;
  out.interval_kind = interval_kind_from_c(r.interval_kind);
  out.curve_evaluations = r.curve_evaluations;
  for (int p = 0; p < kParameterCount; ++p) {
    const dogpop_parameter_result& in = r.parameter[p];
    ParameterResult& o = out.parameter[p];
    o.role = role_from_c(in.role);
    o.value = in.value;
    if (in.has_se) o.se = in.se;
    o.interval = interval_from_c(in.interval);
    o.bound = in.on_bound == DOGPOP_ON_LOWER   ? Bound::kLower
              : in.on_bound == DOGPOP_ON_UPPER ? Bound::kUpper
                                               : Bound::kNone;
    o.lower_bound = in.lower_bound;
    o.upper_bound = in.upper_bound;
    o.note = in.note;
  }
  for (int d = 0; d < kDerivedCount; ++d) out.derived[d] = derived_from_c(r.derived[d]);
  if (r.has_covariance) {
    std::array<ParameterValues, kParameterCount> c{};
    for (int i = 0; i < kParameterCount; ++i) {
      for (int j = 0; j < kParameterCount; ++j) c[i][j] = r.covariance[i][j];
    }
    out.covariance = c;
  }
  for (int c = 0; c < kCurveCount; ++c) {
    for (int i = 0; i < r.curve[c].count && i < DOGPOP_MAX_CURVE_POINTS; ++i) {
      out.curves[c].push_back({r.curve[c].value[i], r.curve[c].drop[i]});
    }
  }
  for (int s = 0; s < r.street_count && s < DOGPOP_MAX_SURVEYS; ++s) {
    const dogpop_street_fit& in = r.street[s];
    const Bound bound = in.pseen_on_bound == DOGPOP_ON_LOWER   ? Bound::kLower
                        : in.pseen_on_bound == DOGPOP_ON_UPPER ? Bound::kUpper
                                                               : Bound::kNone;
    out.street.push_back({in.unmarked, in.marked, in.unmarked_expected, in.unmarked_sd,
                          in.marked_expected, in.marked_sd, in.pseen, bound});
  }
  if (r.goodness_of_fit.tested) {
    const dogpop_goodness_of_fit& g = r.goodness_of_fit;
    out.goodness_of_fit = GoodnessOfFit{g.statistic, g.df, g.p_value, g.method};
  }
  out.goodness_of_fit_text = r.goodness_of_fit.text;
  out.mark_retention = r.mark_retention;
  for (int i = 0; i < r.sensitivity_count && i < DOGPOP_SENSITIVITY_ROWS; ++i) {
    const dogpop_sensitivity_row& in = r.sensitivity[i];
    SensitivityRow row;
    row.mark_retention = in.mark_retention;
    row.marked_sighting_ratio = in.marked_sighting_ratio;
    row.converged = in.converged != 0;
    row.total_dogs = derived_from_c(in.total_dogs);
    row.coverage = derived_from_c(in.coverage_all_dogs);
    row.verdict = verdict_from_c(in.coverage_verdict);
    row.text = in.text;
    out.sensitivity.push_back(row);
  }
  out.marked_sighting_ratio = r.marked_sighting_ratio;
  if (r.has_street_bound) out.street_bound = StreetBound{r.total_dogs_at_least, r.coverage_all_dogs_at_most};
  out.coverage_target = r.coverage_target;
  out.verdict = verdict_from_c(r.coverage_verdict);
  for (int i = 0; i < r.plain_warning_count && i < DOGPOP_MAX_WARNINGS; ++i) {
    out.plain_warnings.push_back(r.plain_warning[i]);
  }
  out.level = r.level;
  out.profile_drop = r.profile_drop;
  out.seed = r.seed;
  out.replicates = r.replicates;
  return out;
}

}  // namespace dogpop_analysis
