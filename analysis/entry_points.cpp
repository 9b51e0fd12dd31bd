// The C interface: plain structs in, the analysis's C++ types inside.
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "analysis/c_text.h"
#include "dogpop_text/hidden_characters.h"
#include "dogpop_text/number_text.h"
#include "analysis/coverage_target.h"
#include "dogpop_analysis.h"
#include "analysis/input_checks.h"
#include "analysis/model_choice.h"
#include "analysis/quantiles.h"
#include "analysis/goodness_of_fit.h"
#include "analysis/warning_words.h"
#include "analysis/sensitivity.h"
#include "analysis/status_text.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_fit.h"
#include "analysis/zone_to_c.h"
#include "dogpop.h"

using namespace dogpop_analysis;

namespace {

bool known_parameter(int p) { return p >= 0 && p < kParameterCount; }

std::optional<Problem> interval_kind_problem(const dogpop_settings& settings) {
  Problem p;
  p.subject = DOGPOP_SUBJECT_SETTINGS;
  // The bootstrap's cut-off is calibrated for 95% intervals alone.
  if (settings.intervals == DOGPOP_CALIBRATED_INTERVALS && settings.level != DOGPOP_DEFAULT_LEVEL) {
    p.field = "level";
    p.message = "level " + dogpop_text::significant(settings.level) +
                ": calibrated intervals are 95% intervals (level 0.95)";
    return p;
  }
  if (settings.seed > DOGPOP_MAX_SEED) {
    p.field = "seed";
    std::ostringstream given;
    given << "seed " << settings.seed << " is past 2^53 (" << DOGPOP_MAX_SEED << "), the largest seed";
    p.message = given.str();
    return p;
  }
  if (settings.replicates != 0 &&
      (settings.replicates < DOGPOP_MIN_REPLICATES || settings.replicates > DOGPOP_MAX_REPLICATES)) {
    p.field = "replicates";
    std::ostringstream text;
    text << "replicates must be " << DOGPOP_MIN_REPLICATES << " to " << DOGPOP_MAX_REPLICATES
         << ", not " << settings.replicates;
    p.message = text.str();
    return p;
  }
  // The calibrated intervals' draws come from the model without corrections.
  if (settings.intervals == DOGPOP_CALIBRATED_INTERVALS && fit_settings(settings).corrected()) {
    p.field = "intervals";
    p.message = "calibrated intervals take the model without corrections: give mark retention "
                "100 and marked sighting ratio 1, or profile intervals";
    return p;
  }
  // The calibrated intervals' draws come from the base model.
  if (settings.intervals == DOGPOP_CALIBRATED_INTERVALS && settings.model == DOGPOP_MODEL_SURVEY_DETECTION) {
    p.field = "model";
    p.message = "calibrated intervals take the base model: give model base or auto (which keeps "
                "the base model with them), or profile intervals with the survey-detection model";
    return p;
  }
  if (settings.intervals == DOGPOP_NO_INTERVALS || settings.intervals == DOGPOP_PROFILE_INTERVALS ||
      settings.intervals == DOGPOP_CALIBRATED_INTERVALS) {
    return std::nullopt;
  }
  p.field = "intervals";
  std::ostringstream given;
  given << settings.intervals;
  p.message = "intervals must be 0 (none), 1 (profile) or 2 (calibrated), not " + given.str();
  return p;
}

// Every check before a fit; fills *setup when all pass.
std::vector<Problem> checked_plan(const dogpop_zone& zone, const dogpop_settings& settings,
                                  ZoneSetup* setup) {
  std::vector<Problem> problems = check_zone(zone);
  const std::vector<Problem> more = settings_problems(settings);
  problems.insert(problems.end(), more.begin(), more.end());
  if (problems.empty()) {
    if (const std::optional<Problem> p = zone_setup(zone, settings, setup)) problems.push_back(*p);
  }
  return problems;
}

dogpop_interval c_interval(const std::optional<Interval>& in);

dogpop_derived_result c_derived(const DerivedResult& in) {
  dogpop_derived_result o{};
  o.has_value = in.value.has_value();
  o.value = in.value.value_or(0.0);
  o.interval = c_interval(in.interval);
  copy_text(in.note, o.note);
  return o;
}

dogpop_interval c_interval(const std::optional<Interval>& in) {
  dogpop_interval out{};
  if (!in) return out;
  // No end searched is no interval (a run stopped before it, say).
  out.found = in->lower_end != EndState::kNotSearched || in->upper_end != EndState::kNotSearched;
  out.lower = in->lower;
  out.upper = in->upper;
  out.lower_at_bound = in->lower_end == EndState::kAtBound;
  out.upper_at_bound = in->upper_end == EndState::kAtBound;
  out.lower_end = static_cast<int>(in->lower_end);
  out.upper_end = static_cast<int>(in->upper_end);
  out.lower_mc_se = in->lower_mc_se;
  out.upper_mc_se = in->upper_mc_se;
  return out;
}

int c_role(Role role) {
  switch (role) {
    case Role::kEstimated: return DOGPOP_ESTIMATED;
    case Role::kFixed: return DOGPOP_FIXED;
    case Role::kNotIdentified: return DOGPOP_NOT_IDENTIFIED;
    case Role::kPerSurvey: return DOGPOP_PER_SURVEY;
  }
  return DOGPOP_ESTIMATED;
}

void fill_result(const ZoneResult& r, dogpop_result* out) {
  std::memset(out, 0, sizeof *out);
  out->fitted = r.fitted;
  out->converged = r.converged;
  out->ifail = r.ifail;
  copy_text(r.status, out->status);
  out->warning_count = static_cast<int>(r.warnings.size());
  for (size_t i = 0; i < r.warnings.size() && i < DOGPOP_MAX_WARNINGS; ++i) {
    const Warning& w = r.warnings[i];
    copy_text(technical_words(w), out->warning[i]);
    out->warning_detail[i] = {static_cast<int>(w.kind), w.parameter, w.derived,
                              static_cast<int>(w.end), w.value, w.drop, w.target, w.count, w.starts,
                              w.statistic, w.error};
  }
  out->log_likelihood = r.loglik;
  out->aic = r.aic;
  out->estimated = r.estimated;
  out->model = static_cast<int>(r.model);
  out->has_aic_base = r.aic_base.has_value();
  out->aic_base = r.aic_base.value_or(0.0);
  out->has_aic_survey_detection = r.aic_survey_detection.has_value();
  out->aic_survey_detection = r.aic_survey_detection.value_or(0.0);
  copy_text(model_words(r), out->model_text);
  out->evaluations = r.evaluations;
  out->interval_evaluations = r.interval_evaluations;
  out->curve_evaluations = r.curve_evaluations;
  out->interval_kind = r.interval_kind == IntervalKind::kCalibrated ? DOGPOP_CALIBRATED_INTERVALS
                      : r.interval_kind == IntervalKind::kProfile  ? DOGPOP_PROFILE_INTERVALS
                                                                   : DOGPOP_NO_INTERVALS;
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& in = r.parameter[p];
    dogpop_parameter_result& o = out->parameter[p];
    o.role = c_role(in.role);
    o.value = in.value;
    o.has_se = in.se.has_value();
    o.se = in.se.value_or(0.0);
    o.interval = c_interval(in.interval);
    o.on_bound = in.bound == Bound::kLower   ? DOGPOP_ON_LOWER
                 : in.bound == Bound::kUpper ? DOGPOP_ON_UPPER
                                             : DOGPOP_INSIDE;
    o.lower_bound = in.lower_bound;
    o.upper_bound = in.upper_bound;
    copy_text(in.note, o.note);
  }
  for (int d = 0; d < kDerivedCount; ++d) out->derived[d] = c_derived(r.derived[d]);
  if (r.covariance) {
    out->has_covariance = 1;
    for (int i = 0; i < kParameterCount; ++i) {
      for (int j = 0; j < kParameterCount; ++j) out->covariance[i][j] = (*r.covariance)[i][j];
    }
  }
  for (int c = 0; c < kCurveCount; ++c) {
    const std::vector<CurvePoint>& points = r.curves[c];
    // A curve with more points than fit keeps an even spread of them.
    const size_t n = points.size();
    const size_t kept = n < DOGPOP_MAX_CURVE_POINTS ? n : DOGPOP_MAX_CURVE_POINTS;
    out->curve[c].count = static_cast<int>(kept);
    for (size_t i = 0; i < kept; ++i) {
      const size_t from = kept < 2 ? i : i * (n - 1) / (kept - 1);
      out->curve[c].value[i] = points[from].value;
      out->curve[c].drop[i] = points[from].drop;
    }
  }
  out->street_count = static_cast<int>(r.street.size());
  for (size_t s = 0; s < r.street.size() && s < DOGPOP_MAX_SURVEYS; ++s) {
    const StreetSurveyFit& in = r.street[s];
    const int on_bound = in.pseen_bound == Bound::kLower   ? DOGPOP_ON_LOWER
                         : in.pseen_bound == Bound::kUpper ? DOGPOP_ON_UPPER
                                                           : DOGPOP_INSIDE;
    // Field by field into the zeroed struct: a struct assigned whole may
    // carry its padding's stray bytes, and hosts compare results bytewise.
    dogpop_street_fit& o = out->street[s];
    o.unmarked = in.unmarked;
    o.marked = in.marked;
    o.unmarked_expected = in.unmarked_expected;
    o.unmarked_sd = in.unmarked_sd;
    o.marked_expected = in.marked_expected;
    o.marked_sd = in.marked_sd;
    o.pseen = in.pseen;
    o.pseen_on_bound = on_bound;
  }
  out->coverage_target = r.coverage_target;
  out->coverage_verdict = static_cast<int>(r.verdict);
  if (r.goodness_of_fit) {
    dogpop_goodness_of_fit& g = out->goodness_of_fit;
    g.tested = 1;
    g.statistic = r.goodness_of_fit->statistic;
    g.df = r.goodness_of_fit->df;
    g.p_value = r.goodness_of_fit->p_value;
    copy_text(r.goodness_of_fit->method, g.method);
  }
  copy_text(r.goodness_of_fit_text, out->goodness_of_fit.text);
  if (r.street_bound) {
    out->has_street_bound = 1;
    out->total_dogs_at_least = r.street_bound->total_dogs_at_least;
    out->coverage_all_dogs_at_most = r.street_bound->coverage_at_most;
  }
  const std::vector<std::string> plain = plain_words(r);
  out->plain_warning_count = static_cast<int>(plain.size());
  for (size_t i = 0; i < plain.size() && i < DOGPOP_MAX_WARNINGS; ++i) {
    copy_text(plain[i], out->plain_warning[i]);
  }
}

void fill_sensitivity(const std::vector<SensitivityRow>& rows, dogpop_result* out) {
  out->sensitivity_count = static_cast<int>(rows.size());
  for (size_t i = 0; i < rows.size() && i < DOGPOP_SENSITIVITY_ROWS; ++i) {
    const SensitivityRow& in = rows[i];
    dogpop_sensitivity_row& o = out->sensitivity[i];
    o.mark_retention = in.mark_retention;
    o.marked_sighting_ratio = in.marked_sighting_ratio;
    o.converged = in.converged;
    o.total_dogs = c_derived(in.total_dogs);
    o.coverage_all_dogs = c_derived(in.coverage);
    o.coverage_verdict = static_cast<int>(in.verdict);
    copy_text(in.text, o.text);
  }
}

}  // namespace

namespace dogpop_analysis {

std::vector<Problem> settings_problems(const dogpop_settings& settings) {
  std::vector<Problem> found = check_settings(fit_settings(settings));
  if (const std::optional<Problem> kind = interval_kind_problem(settings)) found.push_back(*kind);
  return found;
}

std::optional<Problem> zone_setup(const dogpop_zone& zone, const dogpop_settings& settings,
                                  ZoneSetup* setup) {
  const FitSettings fit = fit_settings(settings);
  return set_up_zone(corrected_zone(zone, fit), fit, setup);
}

void analyse_set_up_zone(const dogpop_zone& zone, const dogpop_settings& settings,
                         const ZoneSetup& setup, dogpop_result* result) {
  AnalysisOptions options;
  options.intervals = settings.intervals != DOGPOP_NO_INTERVALS;
  options.interval_kind = settings.intervals == DOGPOP_CALIBRATED_INTERVALS
                              ? IntervalKind::kCalibrated
                              : IntervalKind::kProfile;
  options.calibration.seed = settings.seed;
  options.calibration.stop = settings.stop;
  if (settings.replicates != 0) options.calibration.replicates = settings.replicates;
  options.curves = settings.curves != 0;
  options.trace = settings.trace != 0;
  const double level = fit_settings(settings).level;
  options.profile_drop = profile_drop(level);
  const FitSettings fit = fit_settings(settings);
  const ZoneData data = corrected_zone(zone, fit);
  ZoneResult r = analyse_zone_with_model(data, setup, options, fit.model);
  judge_against_target(settings.coverage_target, data.marked(), &r);
  warn_of_verdict_on_draws(settings.coverage_target, &r);
  r.goodness_of_fit_text = r.model == FittedModel::kSurveyDetection
                               ? kSurveyDetectionSentence
                               : goodness_of_fit_sentence(r.goodness_of_fit);
  fill_result(r, result);
  result->level = level;
  result->mark_retention = fit.mark_retention;
  result->marked_sighting_ratio = fit.marked_sighting_ratio;
  if (settings.sensitivity) fill_sensitivity(sensitivity_rows(zone, settings), result);
  result->profile_drop = options.profile_drop;
  result->seed = r.seed;
  result->replicates = r.replicates;
}

}  // namespace dogpop_analysis

extern "C" {

const dogpop_quantity* dogpop_parameter_quantity(int p) {
  return known_parameter(p) ? &kParameterQuantities[p] : nullptr;
}

const dogpop_quantity* dogpop_derived_quantity(int d) {
  return d >= 0 && d < kDerivedCount ? &kDerivedQuantities[d] : nullptr;
}

const char* dogpop_parameter_name(int p) { return known_parameter(p) ? parameter_name(p) : nullptr; }

const char* dogpop_parameter_unit(int p) {
  return known_parameter(p) ? kParameterQuantities[p].unit : nullptr;
}

const char* dogpop_derived_name(int d) {
  return d >= 0 && d < kDerivedCount ? derived_name(d) : nullptr;
}

const char* dogpop_warning_kind_name(int kind) {
  if (kind < DOGPOP_WARNING_SEVERAL_MAXIMA || kind > DOGPOP_WARNING_VERDICT_ON_DRAWS) return nullptr;
  return warning_kind_name(static_cast<WarningKind>(kind));
}

int dogpop_is_hidden_character(uint32_t code_point) { return is_hidden_character(code_point); }

const char* dogpop_end_state_name(int state) {
  switch (state) {
    case DOGPOP_END_NOT_SEARCHED: return "not searched";
    case DOGPOP_END_FOUND: return "found";
    case DOGPOP_END_AT_BOUND: return "at bound";
    case DOGPOP_END_NOT_FOUND: return "not found";
    default: return nullptr;
  }
}

const char* dogpop_verdict_text(int verdict) {
  if (verdict < DOGPOP_BELOW_TARGET || verdict > DOGPOP_CANNOT_TELL) return nullptr;
  return verdict_words(static_cast<TargetVerdict>(verdict));
}

const char* dogpop_model_name(int model) { return model_name(model); }

int dogpop_model_by_name(const char* name) { return model_by_name(name); }

int dogpop_parameter_by_name(const char* name) {
  if (!name) return -1;
  return parameter_by_name(name).value_or(-1);
}

void dogpop_default_settings(dogpop_settings* settings) {
  std::memset(settings, 0, sizeof *settings);
  settings->intervals = DOGPOP_PROFILE_INTERVALS;
  settings->level = DOGPOP_DEFAULT_LEVEL;
  settings->coverage_target = DOGPOP_DEFAULT_COVERAGE_TARGET;
  settings->seed = DOGPOP_DEFAULT_SEED;
  settings->mark_retention = 100;
  settings->marked_sighting_ratio = 1;
  settings->replicates = DOGPOP_DEFAULT_REPLICATES;
  settings->model = DOGPOP_DEFAULT_MODEL;
}

double dogpop_profile_drop(double level) { return profile_drop(level); }

double dogpop_normal_quantile(double p) { return normal_quantile(p); }

double dogpop_chi_square_1_quantile(double p) { return chi_square_1_quantile(p); }

int dogpop_check_settings(const dogpop_settings* settings, dogpop_problems* problems) {
  return report_problems(settings_problems(*settings), problems);
}

int dogpop_check_zone(const dogpop_zone* zone, dogpop_problems* problems) {
  return report_problems(check_zone(*zone), problems);
}

int dogpop_check(const dogpop_zone* zone, const dogpop_settings* settings,
                 dogpop_problems* problems) {
  ZoneSetup setup;
  return report_problems(checked_plan(*zone, *settings, &setup), problems);
}

int dogpop_plan_zone(const dogpop_zone* zone, const dogpop_settings* settings, dogpop_plan* out,
                     dogpop_problems* problems) {
  std::memset(out, 0, sizeof *out);
  ZoneSetup setup;
  const std::vector<Problem> found = checked_plan(*zone, *settings, &setup);
  if (!found.empty()) return report_problems(found, problems);
  report_problems({}, problems);
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterSetup& in = setup.parameter[p];
    dogpop_parameter_plan& o = out->parameter[p];
    o.role = c_role(in.role);
    o.start = in.start;
    o.lower = in.lower;
    o.upper = in.upper;
    o.scale = in.scale;
    copy_text(in.why_not_identified, o.why_not_identified);
  }
  return 0;
}

int dogpop_analyse_zone(const dogpop_zone* zone, const dogpop_settings* settings,
                        dogpop_result* result, dogpop_problems* problems) {
  ZoneSetup setup;
  const std::vector<Problem> found = checked_plan(*zone, *settings, &setup);
  if (!found.empty()) {
    std::memset(result, 0, sizeof *result);
    return report_problems(found, problems);
  }
  report_problems({}, problems);
  analyse_set_up_zone(*zone, *settings, setup, result);
  return 0;
}

double dogpop_log_likelihood(const dogpop_zone* zone, const double values[DOGPOP_PARAMETER_COUNT]) {
  // Counts the library cannot take (a seventh survey, say) have no likelihood.
  if (!check_zone(*zone).empty()) return NAN;
  ParameterValues v{};
  for (int p = 0; p < kParameterCount; ++p) {
    // Outside the domain the library's formulas still give numbers, but no likelihood.
    if (!in_model_domain(p, values[p])) return NAN;
    v[p] = values[p];
  }
  return zone_loglik(zone_data(*zone), v);
}

const char* dogpop_status_text(int ifail) { return status_text(ifail); }

int dogpop_status_converged(int ifail) { return status_converged(ifail); }

int dogpop_analysis_abi_version(void) { return DOGPOP_ANALYSIS_ABI_VERSION; }

void dogpop_get_block_layout(dogpop_block_layout* layout) {
  layout->block_size = DOGPOP_BLOCK_SIZE;
  layout->first_data_position = DOGPOP_FIRST_DATA_POSITION;
  layout->counter_position = DOGPOP_COUNTER_POSITION;
  layout->entry_slots = DOGPOP_ENTRY_SLOTS;
  layout->scaled_size = DOGPOP_SCALED_SIZE;
  layout->max_street_surveys = DOGPOP_MAX_STREET_SURVEYS;
  layout->traced_below = DOGPOP_TRACED_BELOW;
  layout->integer_workspace = DOGPOP_INTEGER_WORKSPACE;
  layout->real_workspace = DOGPOP_REAL_WORKSPACE;
}

void dogpop_usage(dogpop_minimiser_usage* usage) {
  const MinimiserUsage u = minimiser_usage();
  usage->nanoseconds = u.nanoseconds;
  usage->evaluations = u.evaluations;
  usage->calls = u.calls;
}

}  // extern "C"
