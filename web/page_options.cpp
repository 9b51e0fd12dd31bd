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
  return "dogpop: --" + name + ": " + value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A JSON whole number from lo (at least 0) to hi; 2.5 or "3" is none.
bool whole_in(const json& v, long long lo, long long hi) {
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    return n >= static_cast<std::uint64_t>(lo) && n <= static_cast<std::uint64_t>(hi);
  }
  return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

// A seed as a JSON number or its decimal text, read as the command reads it.
std::string read_seed(const json& s, std::uint64_t* seed) {
  const std::string text = s.is_string() ? s.get<std::string>()
                           : s.is_number_unsigned() ? std::to_string(s.get<std::uint64_t>())
                                                    : s.dump(-1, ' ', false, json::error_handler_t::replace);
  if (const std::string p = parse_seed(text, seed); !p.empty()) return "dogpop: --seed: " + p;
  return "";
}

std::string read_jobs(const json& o, int* jobs) {
  if (!o.contains("jobs")) return "";
  const json& j = o.at("jobs");
  if (!whole_in(j, 1, kMaxPageJobs)) {
    return given("jobs", j) + " is not a whole number from 1 to " + std::to_string(kMaxPageJobs);
  }
  *jobs = j.get<int>();
  return "";
}

std::string unknown_key(const json& o, std::initializer_list<const char*> known) {
  for (const auto& item : o.items()) {
    bool found = false;
    for (const char* k : known) found = found || item.key() == k;
    if (!found) return "dogpop: unknown option --" + item.key();
  }
  return "";
}

std::string fit_options(const json& o, PageFitOptions* out) {
  if (!o.is_object()) return "dogpop: the options are not a JSON object";
  if (std::string p = unknown_key(o, {"coverage-target", "fix", "settings", "settings-name",
                                      "no-intervals", "intervals", "seed", "level", "jobs",
                                      "mark-retention", "marked-sighting-ratio", "sensitivity",
                                      "keep-total-rows", "csv-separator", "columns"});
      !p.empty()) {
    return p;
  }
  if (o.contains("coverage-target")) {
    const json& t = o.at("coverage-target");
    if (!t.is_number() || !(t.get<double>() >= 0 && t.get<double>() <= 100)) {
      return given("coverage-target", t) + " is not a percentage from 0 to 100";
    }
    out->analysis.coverage_target = t.get<double>();
  }
  if (o.contains("no-intervals")) {
    if (!o.at("no-intervals").is_boolean()) return "dogpop: --no-intervals is true or false";
    out->analysis.intervals = !o.at("no-intervals").get<bool>();
  }
  if (o.contains("level")) {
    const json& l = o.at("level");
    if (!l.is_number()) return given("level", l) + " is not a number";
    out->analysis.level = l.get<double>();
  }
  // The known corrections; the analysis layer checks their ranges.
  for (const char* key : {"mark-retention", "marked-sighting-ratio"}) {
    if (!o.contains(key)) continue;
    const json& v = o.at(key);
    if (!v.is_number()) return given(key, v) + " is not a number";
    (std::string(key) == "mark-retention" ? out->analysis.mark_retention
                                          : out->analysis.marked_sighting_ratio) = v.get<double>();
  }
  if (o.contains("sensitivity")) {
    if (!o.at("sensitivity").is_boolean()) return "dogpop: --sensitivity is true or false";
    out->analysis.sensitivity = o.at("sensitivity").get<bool>();
  }
  std::string settings_name = "settings.toml";
  if (o.contains("settings-name")) {
    if (!o.at("settings-name").is_string()) {
      return "dogpop: settings-name: the settings file's name, a string";
    }
    settings_name = o.at("settings-name").get<std::string>();
  }
  if (o.contains("settings")) {
    if (!o.at("settings").is_string()) return "dogpop: --settings: the settings file's text, a string";
    if (const std::string p = apply_settings_toml(o.at("settings").get<std::string>(), settings_name,
                                                  &out->settings);
        !p.empty()) {
      return p;
    }
  }
  if (o.contains("fix")) {
    json fixes = o.at("fix");
    if (fixes.is_string()) fixes = json::array({fixes});
    if (!fixes.is_array()) return "dogpop: --fix takes PARAMETER=VALUE, or a list of them";
    for (const json& fix : fixes) {
      if (!fix.is_string()) return "dogpop: --fix takes PARAMETER=VALUE";
      if (const std::string p = apply_fix_option(fix.get<std::string>(), &out->settings); !p.empty()) {
        return "dogpop: " + p;
      }
    }
  }
  std::string kind;
  if (o.contains("intervals")) {
    if (!o.at("intervals").is_string()) return "dogpop: --intervals is profile or calibrated";
    kind = o.at("intervals").get<std::string>();
  }
  std::optional<std::uint64_t> seed;
  if (o.contains("seed")) {
    if (std::string p = read_seed(o.at("seed"), &seed.emplace()); !p.empty()) return p;
  }
  if (std::string p = read_jobs(o, &out->jobs); !p.empty()) return p;
  if (o.contains("keep-total-rows")) {
    if (!o.at("keep-total-rows").is_boolean()) return "dogpop: --keep-total-rows is true or false";
    out->keep_total_rows = o.at("keep-total-rows").get<bool>();
  }
  if (o.contains("csv-separator")) {
    const json& s = o.at("csv-separator");
    const std::vector<std::string> names = csv_separator_names();
    if (!s.is_string() || std::find(names.begin(), names.end(), s.get<std::string>()) == names.end()) {
      return "dogpop: --csv-separator is , ; or tab";
    }
    out->csv_separator = s.get<std::string>();
  }
  if (o.contains("columns")) {
    const json& c = o.at("columns");
    if (c != "short" && c != "all") return "dogpop: --columns is short or all";
    out->all_columns = c == "all";
  }
  if (const std::string p = choose_intervals(out->settings, kind, seed, &out->analysis); !p.empty()) {
    return "dogpop: " + p;
  }
  choose_corrections(out->settings, &out->analysis);
  if (const std::string p = check_settings(out->settings, out->analysis); !p.empty()) {
    return "dogpop: " + p;
  }
  return "";
}

std::string plan_options(const json& o, const std::string& design_name, PlanDesign* design,
                         int* jobs) {
  if (!o.is_object()) return "dogpop: the options are not a JSON object";
  if (std::string p = unknown_key(o, {"replicates", "seed", "jobs"}); !p.empty()) return p;
  if (o.contains("replicates")) {
    const json& r = o.at("replicates");
    if (!whole_in(r, 1, kMaxReplicates)) {
      return given("replicates", r) + " is not a whole number from 1 to " +
             std::to_string(kMaxReplicates);
    }
    design->replicates = r.get<int>();
  }
  if (o.contains("seed")) {
    if (std::string p = read_seed(o.at("seed"), &design->seed); !p.empty()) return p;
  }
  if (std::string p = read_jobs(o, jobs); !p.empty()) return p;
  return plan_size_problem(*design, design_name);
}

// Whatever the text: a line, never an exception (a JSON library or memory
// running out throws).
template <typename Read>
std::string guarded(const std::string& json_text, Read read) {
  try {
    const json o = json::parse(json_text, nullptr, false);
    if (o.is_discarded()) return "dogpop: the options are not JSON";
    return read(o);
  } catch (const std::exception& e) {
    return std::string("dogpop: the options could not be read: ") + e.what();
  }
}

}  // namespace

std::string read_page_fit_options(const std::string& json_text, PageFitOptions* out) {
  *out = PageFitOptions{};
  return guarded(json_text, [&](const json& o) { return fit_options(o, out); });
}

std::string read_page_plan_options(const std::string& json_text, const std::string& design_name,
                                   PlanDesign* design, int* jobs) {
  *jobs = 0;
  return guarded(json_text, [&](const json& o) { return plan_options(o, design_name, design, jobs); });
}

}  // namespace dogpop_cli
