/*
 * Turns the JSON text of a page's options into fit settings or changes to a plan design, answering
 * "" for success or one line of text for a problem. Both public readers go through guarded, which
 * parses the text and hands the object to fit_options or plan_options. These refuse unknown keys
 * first, then read the options one by one and stop at the first problem. The fit path gathers
 * values in a FitRunOptions and converts them at the end; the plan path writes straight into the
 * caller's design and then checks its size.
 */
#include "web/page_options.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "dogpop_reports/fit_reports.h"

namespace dogpop_cli {
namespace {

using nlohmann::json;

// The option as the command spells it, and the value given, for messages.
std::string given(const std::string& name, const json& value) {
  // Indent -1 keeps even a nested value on one line, and the replace handler substitutes malformed
  // UTF-8 where the default one would throw.
  return "dogpop: --" + name + ": " + value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A JSON whole number from lo (at least 0) to hi; 2.5 or "3" is none.
bool whole_in(const json& v, long long lo, long long hi) {
  // The parser stores non-negative whole numbers as unsigned. Comparing them unsigned matters
  // above the signed range: 18446744073709551615 read as long long would turn into -1. The casts
  // of lo and hi are why neither may be negative.
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    return n >= static_cast<std::uint64_t>(lo) && n <= static_cast<std::uint64_t>(hi);
  }
  // Parsed text gets here with a negative whole number, which lo refuses, or with something that
  // is no integer. 2.0 is stored as floating point, so it is refused too.
  return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

// A whole number in the option's range, as the run setup gives it.
std::string read_whole(const json& o, const OptionLimits& limits, int* out) {
  // An absent option leaves *out untouched, so the caller's default stands.
  if (!o.contains(limits.name)) return "";
  const json& v = o.at(limits.name);
  const long long lo = static_cast<long long>(limits.lowest);
  const long long hi = static_cast<long long>(limits.highest);
  if (!whole_in(v, lo, hi)) {
    return given(limits.name, v) + " is not a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi);
  }
  *out = v.get<int>();
  return "";
}

// A seed as a JSON number or its decimal text, read as the command reads it.
std::string read_seed(const json& s, std::uint64_t* seed) {
  // A string is passed on without its quotes. A negative number, a fraction or null goes on as its
  // JSON text, so parse_seed does the judging: -1 arrives as "-1".
  const std::string text = s.is_string() ? s.get<std::string>()
                           : s.is_number_unsigned() ? std::to_string(s.get<std::uint64_t>())
                                                    : s.dump(-1, ' ', false, json::error_handler_t::replace);
  if (const std::string p = parse_seed(text, seed); !p.empty()) return "dogpop: --seed: " + p;
  return "";
}


// Needs an object. Keys are visited in sorted order, so with several unknown ones the
// alphabetically first is named.
std::string unknown_key(const json& o, std::initializer_list<const char*> known) {
  for (const auto& item : o.items()) {
    bool found = false;
    for (const char* k : known) found = found || item.key() == k;
    if (!found) return "dogpop: unknown option --" + item.key();
  }
  return "";
}

// Some fields of *out are written before later checks run, so *out is complete only when "" comes
// back.
std::string fit_options(const json& o, PageFitOptions* out) {
  if (!o.is_object()) return "dogpop: the options are not a JSON object";
  // A key read below must also be listed here, or it is refused before its reader is reached.
  if (std::string p = unknown_key(o, {"coverage-target", "fix", "settings", "settings-name",
                                      "no-intervals", "intervals", "seed", "level", "jobs",
                                      "mark-retention", "marked-sighting-ratio", "sensitivity",
                                      "keep-total-rows", "csv-separator", "columns", "model",
                                      "replicates"});
      !p.empty()) {
    return p;
  }
  FitRunOptions run;
  if (o.contains("coverage-target")) {
    const json& t = o.at("coverage-target");
    const OptionLimits& range = kCoverageTargetLimits;
    if (!t.is_number() || !(t.get<double>() >= range.lowest && t.get<double>() <= range.highest)) {
      return given(range.name, t) + " is not a percentage from " +
             std::to_string(static_cast<int>(range.lowest)) + " to " +
             std::to_string(static_cast<int>(range.highest));
    }
    run.coverage_target = t.get<double>();
  }
  if (o.contains("no-intervals")) {
    if (!o.at("no-intervals").is_boolean()) return "dogpop: --no-intervals is true or false";
    run.no_intervals = o.at("no-intervals").get<bool>();
  }
  if (o.contains("level")) {
    const json& l = o.at("level");
    if (!l.is_number()) return given("level", l) + " is not a number";
    run.level = l.get<double>();
  }
  // The known corrections; the analysis layer checks their ranges.
  for (const char* key : {"mark-retention", "marked-sighting-ratio"}) {
    // The assignment below picks its target by key: anything other than "mark-retention" goes to
    // marked_sighting_ratio, so a third key in the list would need its own case.
    if (!o.contains(key)) continue;
    const json& v = o.at(key);
    if (!v.is_number()) return given(key, v) + " is not a number";
    (std::string(key) == "mark-retention" ? run.mark_retention : run.marked_sighting_ratio) =
        v.get<double>();
  }
  if (o.contains("sensitivity")) {
    if (!o.at("sensitivity").is_boolean()) return "dogpop: --sensitivity is true or false";
    run.sensitivity = o.at("sensitivity").get<bool>();
  }
  // The name takes effect only together with "settings", though its type is checked either way.
  std::string settings_name = "settings.toml";
  if (o.contains("settings-name")) {
    if (!o.at("settings-name").is_string()) {
      return "dogpop: settings-name: the settings file's name, a string";
    }
    settings_name = o.at("settings-name").get<std::string>();
  }
  if (o.contains("settings")) {
    if (!o.at("settings").is_string()) return "dogpop: --settings: the settings file's text, a string";
    run.settings_text = o.at("settings").get<std::string>();
    run.settings_name = settings_name;
  }
  if (o.contains("fix")) {
    json fixes = o.at("fix");
    // A single string becomes a list of one, so "A=1" and ["A=1"] take the same path; an empty
    // list adds no fixes.
    if (fixes.is_string()) fixes = json::array({fixes});
    if (!fixes.is_array()) return "dogpop: --fix takes PARAMETER=VALUE, or a list of them";
    for (const json& fix : fixes) {
      if (!fix.is_string()) return "dogpop: --fix takes PARAMETER=VALUE";
      run.fixes.push_back(fix.get<std::string>());
    }
  }
  // Only the type is checked here, as for "model"; the text itself travels in run to
  // checked_fit_settings.
  if (o.contains("intervals")) {
    if (!o.at("intervals").is_string()) return "dogpop: --intervals is profile or calibrated";
    run.intervals = o.at("intervals").get<std::string>();
  }
  if (o.contains("model")) {
    if (!o.at("model").is_string()) return "dogpop: --model is base, survey-detection or auto";
    run.model = o.at("model").get<std::string>();
  }
  if (o.contains("seed")) {
    // emplace makes the optional hold a value first, because read_seed writes through a plain
    // pointer.
    if (std::string p = read_seed(o.at("seed"), &run.seed.emplace()); !p.empty()) return p;
  }
  if (std::string p = read_whole(o, kFitReplicatesLimits, &run.replicates); !p.empty()) return p;
  if (std::string p = read_whole(o, kPageJobsLimits, &out->jobs); !p.empty()) return p;
  if (o.contains("keep-total-rows")) {
    if (!o.at("keep-total-rows").is_boolean()) return "dogpop: --keep-total-rows is true or false";
    out->keep_total_rows = o.at("keep-total-rows").get<bool>();
  }
  if (o.contains("csv-separator")) {
    const json& s = o.at("csv-separator");
    const std::vector<std::string> names = csv_separator_names();
    // The type test comes first because get<std::string> throws on a value that is not a string.
    if (!s.is_string() || std::find(names.begin(), names.end(), s.get<std::string>()) == names.end()) {
      return "dogpop: --csv-separator is , ; or tab";
    }
    out->csv_separator = s.get<std::string>();
  }
  if (o.contains("columns")) {
    const json& c = o.at("columns");
    // A JSON value of another type compares unequal to these texts, so a number or null is refused
    // without a separate type test.
    if (c != "short" && c != "all") return "dogpop: --columns is short or all";
    out->all_columns = c == "all";
  }
  // Copied even when the option is absent, so the page reports the same target the settings are
  // built from.
  out->coverage_target = run.coverage_target;
  // Comes last because it needs run with all its options filled in; its answer becomes this
  // function's.
  return checked_fit_settings(run, nullptr, &out->settings);
}

// Options override the design in place, so a bad seed after good replicates returns a problem with
// the replicates already changed.
std::string plan_options(const json& o, const std::string& design_name, PlanDesign* design,
                         int* jobs) {
  if (!o.is_object()) return "dogpop: the options are not a JSON object";
  if (std::string p = unknown_key(o, {"replicates", "seed", "jobs"}); !p.empty()) return p;
  if (std::string p = read_whole(o, kPlanReplicatesLimits, &design->replicates); !p.empty()) {
    return p;
  }
  if (o.contains("seed")) {
    if (std::string p = read_seed(o.at("seed"), &design->seed); !p.empty()) return p;
  }
  if (std::string p = read_whole(o, kPageJobsLimits, jobs); !p.empty()) return p;
  // Checked after the overrides, since new replicates change the design that the file supplied.
  return plan_size_problem(*design, design_name);
}

// Whatever the text: a line, never an exception (a JSON library or memory
// running out throws).
template <typename Read>
std::string guarded(const std::string& json_text, Read read) {
  try {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw. The
    // reader runs inside the same try, so a throw from its conversions also becomes a line.
    const json o = json::parse(json_text, nullptr, false);
    if (o.is_discarded()) return "dogpop: the options are not JSON";
    return read(o);
  } catch (const std::exception& e) {
    return std::string("dogpop: the options could not be read: ") + e.what();
  }
}

}  // namespace

// Resets *out first, so nothing from an earlier call survives, even when the text fails to parse.
std::string read_page_fit_options(const std::string& json_text, PageFitOptions* out) {
  *out = PageFitOptions{};
  return guarded(json_text, [&](const json& o) { return fit_options(o, out); });
}

// The design is an input as well as an output and is not reset; only *jobs starts again from 0.
std::string read_page_plan_options(const std::string& json_text, const std::string& design_name,
                                   PlanDesign* design, int* jobs) {
  *jobs = 0;
  return guarded(json_text, [&](const json& o) { return plan_options(o, design_name, design, jobs); });
}

}  // namespace dogpop_cli
