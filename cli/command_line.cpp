#include "cli/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/atomic_output.h"
#include "cli/fit_settings.h"
#include "cli/parallel_fits.h"
#include "cli/report_formats.h"
#include "cli/survey_file.h"
#include "cli/version.h"
#include "cli/zone_plan.h"

namespace dogpop_cli {
namespace {

struct Options {
  std::string input;
  std::string output;
  std::string settings_file;
  std::vector<std::string> fixes;
  bool json = false, csv = false;
  bool no_intervals = false;
  bool trace = false;
  int jobs = 0;
};

void error_line(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

bool read_whole_file(const std::string& path, std::string* text) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error_line("dogpop: cannot read " + path + ": it is a directory");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_line("dogpop: cannot read " + path + ": " + std::strerror(errno));
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    error_line("dogpop: cannot read " + path + ": " + std::strerror(errno));
    return false;
  }
  *text = s.str();
  return true;
}

// Reads and checks everything before any fitting starts: settings, data and
// the plan of every zone. Returns kExitOk or kExitBadInput.
int prepare(const Options& o, std::vector<ZoneData>* zones, std::vector<ZonePlan>* plans) {
  FitSettings settings;
  if (!o.settings_file.empty()) {
    std::string text;
    if (!read_whole_file(o.settings_file, &text)) return kExitBadInput;
    const std::string problem = apply_settings_toml(text, o.settings_file, &settings);
    if (!problem.empty()) {
      error_line(problem);
      return kExitBadInput;
    }
  }
  for (const std::string& fix : o.fixes) {
    const std::string problem = apply_fix_option(fix, &settings);
    if (!problem.empty()) {
      error_line("dogpop: " + problem);
      return kExitBadInput;
    }
  }
  if (const std::string problem = check_settings(settings); !problem.empty()) {
    error_line("dogpop: " + (o.settings_file.empty() ? std::string() : o.settings_file + ": ") +
               problem);
    return kExitBadInput;
  }
  std::string text;
  if (!read_whole_file(o.input, &text)) return kExitBadInput;
  SurveyFile file = parse_survey_file(text);
  for (const InputProblem& p : file.problems) error_line(format_problem(o.input, p));
  if (!file.problems.empty()) return kExitBadInput;
  bool ok = true;
  for (const ZoneData& z : file.zones) {
    ZonePlan plan;
    const std::string problem = plan_zone(z, settings, &plan);
    if (!problem.empty()) {
      error_line(o.input + ":" + std::to_string(z.line) + ":1: zone \"" + z.name + "\": " + problem);
      ok = false;
    }
    plans->push_back(plan);
  }
  if (!ok) return kExitBadInput;
  *zones = std::move(file.zones);
  return kExitOk;
}

int run_check(const Options& o) {
  std::vector<ZoneData> zones;
  std::vector<ZonePlan> plans;
  if (const int status = prepare(o, &zones, &plans); status != kExitOk) return status;
  std::printf("%s: %zu zone%s, ready to fit\n", o.input.c_str(), zones.size(),
              zones.size() == 1 ? "" : "s");
  for (size_t i = 0; i < zones.size(); ++i) {
    for (int p = 0; p < kParameterCount; ++p) {
      const ParameterPlan& pp = plans[i].parameter[p];
      if (pp.role != Role::kNotIdentified) continue;
      std::printf("  zone \"%s\": %s cannot be estimated (%s); fix it to estimate it\n",
                  zones[i].name.c_str(), parameter_name(p), pp.why_not_identified.c_str());
    }
  }
  return kExitOk;
}

int run_fit(const Options& o) {
  std::vector<ZoneData> zones;
  std::vector<ZonePlan> plans;
  if (const int status = prepare(o, &zones, &plans); status != kExitOk) return status;
  AnalysisOptions analysis;
  analysis.intervals = !o.no_intervals;
  analysis.trace = o.trace;
  const std::vector<ZoneResult> results = analyse_zones(zones, plans, analysis, o.jobs);
  const std::string report = o.json  ? format_json(results)
                             : o.csv ? format_csv(results)
                                     : format_table(results);
  if (!o.output.empty()) {
    if (const std::string problem = write_file_atomically(o.output, report); !problem.empty()) {
      error_line("dogpop: " + problem);
      return kExitBadInput;
    }
  } else {
    std::fflush(stdout);  // the trace, if any, comes first
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() ||
        std::fflush(stdout) != 0) {
      error_line(std::string("dogpop: cannot write the report: ") + std::strerror(errno));
      return kExitBadInput;
    }
  }
  for (const ZoneResult& r : results) {
    if (!r.converged) return kExitNotConverged;
  }
  return kExitOk;
}

void add_settings_options(CLI::App* cmd, Options* o) {
  cmd->add_option("--fix", o->fixes,
                  "Hold a parameter at a value, e.g. --fix CUM=30 (percent) or --fix SDOG=0 "
                  "(dogs); may be repeated")
      ->type_name("PARAMETER=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--settings", o->settings_file,
                  "TOML file with fixed, start, lower and upper values per parameter, e.g.\n"
                  "[CUM]\nfixed = 30")
      ->type_name("FILE");
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App app{
      "dogpop: maximum-likelihood estimates of the size and make-up of a dog population, zone "
      "by zone, from marking records, street surveys and a compound survey.",
      "dogpop"};
  // The same options on Windows: "/json" is no option there either, and a
  // file named "/surveys/zones.csv" stays a file.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("dogpop ") + kDogpopVersion);
  app.require_subcommand(1);
  Options o;

  CLI::App* fit = app.add_subcommand(
      "fit", "Fit every zone of a survey file: estimates, standard errors and 95% profile "
             "intervals");
  fit->add_option("FILE", o.input, "Survey data: CSV, one row per zone")->required();
  CLI::Option* json = fit->add_flag("--json", o.json, "One JSON document for all zones");
  CLI::Option* csv = fit->add_flag("--csv", o.csv, "One CSV row per zone");
  json->excludes(csv);
  fit->add_option("-o,--output", o.output, "Write the report to FILE (atomically) instead of "
                                           "standard output")
      ->type_name("FILE");
  add_settings_options(fit, &o);
  fit->add_option("-j,--jobs", o.jobs, "Zones fitted at once (default: all cores)")
      ->check(CLI::Range(1, 4096));
  fit->add_flag("--no-intervals", o.no_intervals, "Skip the profile intervals");
  fit->add_flag("--trace", o.trace,
                "Show the library's evaluation trace of each fit's first evaluations");

  CLI::App* check = app.add_subcommand("check", "Validate a survey file without fitting");
  check->add_option("FILE", o.input, "Survey data: CSV, one row per zone")->required();
  add_settings_options(check, &o);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitOk : kExitBadInput;
  }
  if (fit->parsed()) return run_fit(o);
  return run_check(o);
}

}  // namespace dogpop_cli
