// What the user may say about each parameter: a value to hold it at, a start
// value, and bounds that narrow the range the data allow. From --fix options
// and from a small TOML file:
//
//   [CUM]
//   fixed = 30
//   [TDOG]
//   start = 400
//   lower = 250
//   upper = 5000
//
// and, before the first table, the kind of interval and its seed, and the
// known corrections for lost marks and for marked dogs seen more readily:
//
//   intervals = "calibrated"
//   seed = 12
//   mark_retention = 90         (percent)
//   marked_sighting_ratio = 1.2
//   model = "auto"              (base, survey-detection or auto)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dogpop_reports/parameter_display.h"

namespace dogpop_cli {

struct ParameterSetting {
  std::optional<double> fixed, start, lower, upper;
};

struct UserSettings {
  std::array<ParameterSetting, kParameterCount> parameter;
  std::optional<std::string> intervals;  // "profile" or "calibrated"
  std::optional<std::uint64_t> seed;     // of the calibrated intervals' draws
  std::optional<double> mark_retention, marked_sighting_ratio;
  std::optional<std::string> model;  // "base", "survey-detection" or "auto"
};

// "profile" or "calibrated" as the analysis layer's kind; -1 for anything else.
int interval_kind_by_name(const std::string& name);

// What the command asks of each zone's analysis besides the settings.
struct AnalysisRequest {
  bool intervals = true;
  bool trace = false;   // let the library trace the first evaluations of the fit
  bool curves = false;  // profile curves for the HTML report
  double coverage_target = kDefaultCoverageTarget;  // percent of all dogs
  int interval_kind = DOGPOP_PROFILE_INTERVALS;
  std::uint64_t seed = DOGPOP_DEFAULT_SEED;  // of the calibrated intervals
  const volatile int* stop = nullptr;        // nonzero: give up soon
  double level = DOGPOP_DEFAULT_LEVEL;       // of the intervals
  int replicates = 0;  // of the calibrated intervals' cut-offs; 0: the default
  double mark_retention = 0;         // percent; 0: the settings file's, else none
  double marked_sighting_ratio = 0;  // 0: the settings file's, else none
  bool sensitivity = false;  // each zone again at a grid of corrections
  int model = DOGPOP_DEFAULT_MODEL;  // enum dogpop_model
};

// The settings as the analysis layer takes them.
dogpop_settings analysis_settings(const UserSettings& settings, const AnalysisRequest& options);

// "CUM=30": holds CUM at 30 percent. Returns an error message, empty on success.
std::string apply_fix_option(const std::string& option, UserSettings* settings);

// Reads a settings file's text. Returns an error message naming the line and
// what is wrong, empty on success.
std::string apply_settings_toml(const std::string& text, const std::string& file_name,
                                UserSettings* settings);

// The kind of interval and the seed of its draws: the options' own (`kind`
// "" and `seed` empty when they give none) over the settings file's over
// the defaults. "" when sound, else why `kind` names no kind.
std::string choose_intervals(const UserSettings& settings, const std::string& kind,
                             std::optional<std::uint64_t> seed, AnalysisRequest* options);

// The known corrections: the options' own over the settings file's.
void choose_corrections(const UserSettings& settings, AnalysisRequest* options);

// The model: the options' own (`name`, "" for none) over the settings
// file's over the default. "" when sound, else why `name` names no model.
std::string choose_model(const UserSettings& settings, const std::string& name,
                         AnalysisRequest* options);

// Checks the values against each parameter's meaningful range and against
// each other (lower < upper, start and fixed inside them); "" when sound, else
// the first problem. The analysis layer's checks decide.
std::string check_settings(const UserSettings& settings);

// The same with the options' own settings (the level, say) checked too.
std::string check_settings(const UserSettings& settings, const AnalysisRequest& options);

}  // namespace dogpop_cli
