/*
 * Turns a settings file and the command's options into the one dogpop_settings that the C analysis
 * takes. apply_settings_toml and apply_fix_option fill a UserSettings, and must run before the
 * choose_ functions, which settle in an AnalysisRequest what both an option and the file may give,
 * the option winning. analysis_settings then joins the two. A function that returns a string gives
 * an empty one on success and otherwise the message to show, so the caller has to look at it
 * before going on.
 */
#include "dogpop_run_setup/settings_file.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <sstream>

#include <toml++/toml.h>

#include "dogpop_analysis.h"
#include "dogpop_text/decimal_text.h"
#include "dogpop_text/bounded_file_read.h"
#include "analysis/run_setup/toml_decimal.h"

namespace dogpop_cli {

namespace {

const char* const kParameterList = "TDOG, SDOG, CUM, CM, UOV, PSEEN";

using dogpop_analysis::real_decimal_problem;

std::optional<double> parse_number(const std::string& text) {
  return dogpop_analysis::decimal_number(text);
}

// An optional becomes the C struct's pair of flag and value. An absent value leaves 0 in both, so
// only the flag tells a setting of 0 from none.
void set(const std::optional<double>& v, int* has, double* slot) {
  *has = v.has_value();
  *slot = v.value_or(0.0);
}

}  // namespace

dogpop_settings analysis_settings(const UserSettings& settings, const AnalysisRequest& options) {
  dogpop_settings out;
  // The struct is declared without values, so the defaults go in first and the lines below write
  // over them.
  dogpop_default_settings(&out);
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterSetting& in = settings.parameter[p];
    dogpop_parameter_setting& o = out.parameter[p];
    set(in.fixed, &o.has_fixed, &o.fixed);
    set(in.start, &o.has_start, &o.start);
    set(in.lower, &o.has_lower, &o.lower);
    set(in.upper, &o.has_upper, &o.upper);
  }
  out.intervals = options.intervals ? options.interval_kind : DOGPOP_NO_INTERVALS;
  out.trace = options.trace;
  out.curves = options.curves;
  out.coverage_target = options.coverage_target;
  out.seed = options.seed;
  out.stop = options.stop;
  out.level = options.level;
  out.replicates = options.replicates;
  out.mark_retention = options.mark_retention;
  out.marked_sighting_ratio = options.marked_sighting_ratio;
  out.sensitivity = options.sensitivity;
  out.model = options.model;
  return out;
}

std::string check_settings(const UserSettings& settings) {
  return check_settings(settings, AnalysisRequest{});
}

std::string check_settings(const UserSettings& settings, const AnalysisRequest& options) {
  const dogpop_settings s = analysis_settings(settings, options);
  dogpop_problems problems;
  if (dogpop_check_settings(&s, &problems) == 0) return "";
  return problems.problem[0].message;
}

std::string apply_fix_option(const std::string& option, UserSettings* settings) {
  // Split at the first '=': "CUM=30" gives the name "CUM" and the value "30".
  const size_t eq = option.find('=');
  if (eq == std::string::npos) {
    return "--fix " + option + ": expected PARAMETER=VALUE, for example --fix CUM=30";
  }
  const auto p = parameter_by_name(option.substr(0, eq));
  if (!p) {
    return "--fix " + option + ": unknown parameter \"" + option.substr(0, eq) + "\" (one of " +
           kParameterList + ")";
  }
  const auto v = parse_number(option.substr(eq + 1));
  if (!v) {
    const std::string value = option.substr(eq + 1);
    // An empty reason means that the text is in form a decimal number, which leaves its size as
    // the cause of the failed parse.
    const std::string why = real_decimal_problem(value);
    return "--fix " + option + ": " + (why.empty() ? "\"" + value + "\" is too large" : why);
  }
  // Only the fixed value changes: a start or bounds from a settings file stay, and a later --fix
  // of the same parameter replaces this one.
  settings->parameter[*p].fixed = *v;
  return "";
}

int interval_kind_by_name(const std::string& name) {
  if (name == "profile") return DOGPOP_PROFILE_INTERVALS;
  if (name == "calibrated") return DOGPOP_CALIBRATED_INTERVALS;
  return -1;
}

std::string choose_intervals(const UserSettings& settings, const std::string& kind,
                             std::optional<std::uint64_t> seed, AnalysisRequest* options) {
  // The option comes first, then the file's value; with neither, the interval kind stays as the
  // caller set it.
  const std::string chosen = !kind.empty() ? kind : settings.intervals.value_or("");
  if (!chosen.empty()) {
    options->interval_kind = interval_kind_by_name(chosen);
    // A refused name leaves interval_kind at -1, so the options are not for use once a message
    // comes back.
    if (options->interval_kind < 0) return "--intervals: " + chosen + " is not profile or calibrated";
  }
  // The seed is an optional rather than 0 for none, so a given seed of 0 still overrides the
  // file's.
  if (seed) {
    options->seed = *seed;
  } else if (settings.seed) {
    options->seed = *settings.seed;
  }
  return "";
}

void choose_corrections(const UserSettings& settings, AnalysisRequest* options) {
  // Here 0 stands for not given: a value already in the options is kept, and the file's is taken
  // only in place of a 0.
  if (options->mark_retention == 0) options->mark_retention = settings.mark_retention.value_or(0);
  if (options->marked_sighting_ratio == 0) {
    options->marked_sighting_ratio = settings.marked_sighting_ratio.value_or(0);
  }
}

std::string choose_model(const UserSettings& settings, const std::string& name,
                         AnalysisRequest* options) {
  const std::string chosen = !name.empty() ? name : settings.model.value_or("");
  if (chosen.empty()) return "";
  options->model = dogpop_model_by_name(chosen.c_str());
  if (options->model < 0) return "--model: " + chosen + " is not base, survey-detection or auto";
  return "";
}

// Entries are stored one by one as they pass, so those ahead of a refused entry are already in
// *settings when the message comes back. A problem found before the second loop leaves *settings
// untouched.
std::string apply_settings_toml(const std::string& text, const std::string& file_name,
                                UserSettings* settings) {
  // The page hands its text over without reading a file.
  if (std::string p = dogpop_analysis::check_text_limits(text, file_name, dogpop_analysis::kSmallFileLimits);
      !p.empty()) {
    return p;
  }
  // Declared outside the try because the nodes and key pointers used below live in it.
  toml::table root;
  try {
    root = toml::parse(text, file_name);
  } catch (const toml::parse_error& e) {
    const auto& where = e.source().begin;
    return file_name + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
           ": " + std::string(e.description());
  }
  auto at = [&](const toml::node& node) {
    const auto& where = node.source().begin;
    return file_name + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": ";
  };
  // Names match whatever their case, so [cum] and [CUM] are one parameter
  // twice: refused rather than one winning by the order of the keys.
  std::array<const toml::key*, kParameterCount> first_key{};
  for (const auto& [key, node] : root) {
    const auto p = parameter_by_name(std::string(key.str()));
    if (!p) continue;
    // A reference into first_key, so that the assignment below is remembered for the later rounds.
    const toml::key*& first = first_key[*p];
    if (!first) {
      first = &key;
      continue;
    }
    const toml::key* earlier = first;
    const toml::key* later = &key;
    if (later->source().begin.line < earlier->source().begin.line) std::swap(earlier, later);
    const auto& where = later->source().begin;
    return file_name + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
           ": [" + std::string(later->str()) + "] sets " + parameter_name(*p) + " again (as [" +
           std::string(earlier->str()) + "] on line " +
           std::to_string(earlier->source().begin.line) + "): keep one of them";
  }
  // Keys that are not parameters are dealt with first, each branch ending in continue, so whatever
  // gets past them has to name a parameter.
  for (const auto& [key, node] : root) {
    const std::string name(key.str());
    if (name == "intervals") {
      const auto kind = node.value<std::string>();
      if (!kind || interval_kind_by_name(*kind) < 0) {
        return at(node) + "intervals must be \"profile\" or \"calibrated\"";
      }
      settings->intervals = *kind;
      continue;
    }
    if (name == "seed") {
      // The spelling has to be asked of the node: once read as integers, 0x10 and 16 are the same.
      if (!written_in_decimal(node)) return at(node) + "seed must be written in decimal digits";
      // value_exact takes a TOML integer alone, so 5.0 is refused rather than converted.
      const auto seed = node.value_exact<int64_t>();
      if (!seed || *seed < 0 || static_cast<std::uint64_t>(*seed) > DOGPOP_MAX_SEED) {
        return at(node) + "seed must be a whole number from 0 to 2^53";
      }
      settings->seed = static_cast<std::uint64_t>(*seed);
      continue;
    }
    if (name == "model") {
      const auto model = node.value<std::string>();
      if (!model || dogpop_model_by_name(model->c_str()) < 0) {
        return at(node) + "model must be \"base\", \"survey-detection\" or \"auto\"";
      }
      settings->model = *model;
      continue;
    }
    if (name == "mark_retention" || name == "marked_sighting_ratio") {
      // An integer is taken too, so 1 reads as 1.0. No range is tested here.
      const auto v = node.value<double>();
      if (!v) return at(node) + name + " must be a number";
      (name == "mark_retention" ? settings->mark_retention : settings->marked_sighting_ratio) = *v;
      continue;
    }
    const auto p = parameter_by_name(name);
    if (!p) {
      return at(node) + "unknown parameter \"" + name + "\" (one of " + kParameterList +
             "; or intervals, seed, mark_retention, marked_sighting_ratio, model)";
    }
    const toml::table* table = node.as_table();
    if (!table) return at(node) + name + " must be a table such as [" + name + "] with fixed = ...";
    ParameterSetting& s = settings->parameter[*p];
    for (const auto& [field_key, value] : *table) {
      const std::string field(field_key.str());
      // Points at the field the key names, or is null for an unknown key, so that one set of
      // checks serves all four fields.
      std::optional<double>* slot = field == "fixed"   ? &s.fixed
                                    : field == "start" ? &s.start
                                    : field == "lower" ? &s.lower
                                    : field == "upper" ? &s.upper
                                                       : nullptr;
      if (!slot) {
        return at(value) + "unknown setting \"" + field + "\" for " + name +
               " (fixed, start, lower or upper)";
      }
      if (!written_in_decimal(value)) {
        return at(value) + name + "." + field + " must be written in decimal digits";
      }
      const auto v = value.value<double>();
      // TOML has inf and nan among its floats and value<double> passes them on, so finiteness
      // needs a test of its own.
      if (!v || !std::isfinite(*v)) return at(value) + name + "." + field + " must be a number";
      *slot = *v;
    }
  }
  return "";
}

}  // namespace dogpop_cli
