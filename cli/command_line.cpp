#include "cli/command_line.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/io/atomic_output.h"
#include "dogpop_text/decimal_text.h"
#include "dogpop_text/bounded_file_read.h"
#include "dogpop_run_setup/fit_options.h"
#include "dogpop_run_setup/parallel_fits.h"
#include "dogpop_run_setup/design_file.h"
#include "dogpop_reports/plan_names.h"
#include "cli/jobs/progress_bar.h"
#include "cli/jobs/stop_request.h"
#include "dogpop_reports/printable_text.h"
#include "cli/io/same_file.h"
#include "dogpop_reports/reports.h"
#include "dogpop_run_setup/survey_input.h"
#include "dogpop_reports/version.h"

namespace dogpop_cli {
namespace {

using dogpop_analysis::real_decimal_problem;
using dogpop_analysis::whole_decimal_problem;

// The fit's own options are the run setup's, by their names there.
struct Options {
  std::string input;
  std::string output;
  std::string settings_file;
  bool keep_total_rows = false;
  std::string csv_separator;       // "": the survey file's
  std::string columns = "short";   // of the CSV: "short" or "all"
  ReportFormat format = ReportFormat::kTable;
  FitRunOptions fit;
  int jobs = 0;
  int replicates = 0;     // 0: as the design file says (plan), the default (fit)
  std::string seed;       // "": as the design or settings file says
};

// Control characters from a file (a NUL, an escape sequence) are shown escaped.
void error_line(const std::string& line) {
  const std::string shown = escape_control_characters(line) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

// A settings or design file.
bool read_whole_file(const std::string& path, std::string* text) {
  const std::string problem = dogpop_analysis::read_bounded_file(path, dogpop_analysis::kSmallFileLimits, text);
  if (!problem.empty()) error_line("dogpop: " + problem);
  return problem.empty();
}

// Reads and checks the settings, from the options and the settings file
// (`fit`: the run's options, the settings file's text still to read).
// Returns kExitOk or kExitBadInput.
int prepare_settings(const Options& o, FitRunOptions fit, dogpop_settings* checked) {
  if (!o.settings_file.empty()) {
    if (!read_whole_file(o.settings_file, &fit.settings_text)) return kExitBadInput;
    fit.settings_name = o.settings_file;
  }
  if (!o.seed.empty()) parse_seed(o.seed, &fit.seed.emplace());  // checked as the option was read
  fit.replicates = o.replicates;
  if (const std::string problem = checked_fit_settings(fit, stop_flag(), checked); !problem.empty()) {
    error_line(problem);
    return kExitBadInput;
  }
  return kExitOk;
}

// The file's notes and problems on standard error; whether it can be fitted.
bool file_readable(const SurveyFile& file) {
  for (const std::string& note : file.notes) error_line("dogpop: " + note);
  for (const std::string& problem : file.problems) error_line(problem);
  return file.problems.empty();
}

void zone_refused(const Options& o, const SurveyFileZone& z, const std::string& problem) {
  error_line(zone_problem_line(o.input, z, problem));
}

// Reads and checks everything a fit would: settings, data and the plan of
// every zone, each zone read from the reader as it holds it, never copied.
int run_check(const Options& o) {
  dogpop_settings settings;
  if (const int status = prepare_settings(o, o.fit, &settings); status != kExitOk) return status;
  SurveyFile file = open_survey_file(o.input, o.keep_total_rows);
  if (!file_readable(file)) return kExitBadInput;
  bool refused = false;
  for (size_t i = 0; i < file.zone_count(); ++i) {
    const SurveyFileZone zone = file.zone(i);
    if (const std::string why = setup_problem(zone, settings); !why.empty()) {
      error_line(zone_problem_line(o.input, zone, why));
      refused = true;
    }
  }
  if (refused) return kExitBadInput;
  const size_t count = file.zone_count();
  std::printf("%s: %zu zone%s, ready to fit\n", escape_control_characters(o.input).c_str(),
              count, count == 1 ? "" : "s");
  for (size_t i = 0; i < count; ++i) {
    const SurveyFileZone zone = file.zone(i);
    dogpop_plan plan;
    dogpop_plan_zone(&zone.counts, &settings, &plan, nullptr);
    for (int p = 0; p < kParameterCount; ++p) {
      const dogpop_parameter_plan& pp = plan.parameter[p];
      if (pp.role != DOGPOP_NOT_IDENTIFIED) continue;
      std::printf("  zone \"%s\": %s cannot be estimated (%s); fix it to estimate it\n",
                  escape_control_characters(zone.name).c_str(), parameter_name(p),
                  pp.why_not_identified);
    }
  }
  return kExitOk;
}

// The date shown in the HTML report: now, or SOURCE_DATE_EPOCH when set, so
// that a rebuilt report can be the same bytes.
std::string report_date() {
  std::time_t t = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    t = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  }
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &t);  // the Windows C runtime's reentrant form
#else
  gmtime_r(&t, &utc);
#endif
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &utc);
  return buf;
}

// The report to -o FILE (atomically) or standard output, made piece by
// piece as `pieces` puts them (a report given up on leaves -o FILE as it was).
int deliver_pieces(const Options& o, const std::function<bool(const WritePiece&)>& pieces) {
  if (!o.output.empty()) {
    if (const std::string problem = write_file_atomically(o.output, pieces); !problem.empty()) {
      error_line("dogpop: " + problem);
      return kExitBadInput;
    }
    return kExitOk;
  }
  std::fflush(stdout);  // the trace, if any, comes first
  bool failed = false;
  pieces([&failed](const std::string& text) {
    failed = failed || std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
             std::fflush(stdout) != 0;
    return !failed;
  });
  if (failed) {
    error_line(std::string("dogpop: cannot write the report: ") + std::strerror(errno));
    return kExitBadInput;
  }
  return kExitOk;
}

// The report, written whole once the work is done.
int deliver(const Options& o, const std::string& report) {
  stop_catching_interrupts();
  return deliver_pieces(o, [&report](const WritePiece& put) { return put(report); });
}

// A report written over one of the inputs would destroy it: refused before
// any work, with the input untouched.
bool output_spares_inputs(const Options& o) {
  if (o.output.empty()) return true;
  const std::string input = input_named_as_output(o.output, {o.input, o.settings_file});
  if (input.empty()) return true;
  error_line("dogpop: -o " + o.output + " is the input " + input +
             ": the report would overwrite it; name another file");
  return false;
}

// After Ctrl-C the fits in flight gave up: their results are not the
// analysis, so nothing is written.
bool stopped_without_report() {
  if (!stop_requested()) return false;
  error_line("dogpop: stopped (Ctrl-C): no report written");
  return true;
}

// Every zone of the file through the analysis layer's fit run, which checks
// each once before the first is fitted. The table, JSON and CSV are written
// zone by zone as the run hands them over: the command holds the zones in
// flight, not every result. The HTML page, which compares all zones, keeps
// what it shows of each (its row and section) and is written once they are
// all in. After Ctrl-C the report to -o is not written and the one to
// standard output stops where the run did.
int run_fit_run(const Options& o, dogpop_settings settings) {
  SurveyFile file = open_survey_file(o.input, o.keep_total_rows, true);
  if (!file_readable(file)) return kExitBadInput;
  const size_t count = file.zone_count();
  // A page of thousands of zones draws no curves.
  settings.curves = settings.curves && page_draws_curves(count);
  struct Run {
    const Options& o;
    const SurveyFile& file;
    const WritePiece* put = nullptr;
    ProgressBar* progress = nullptr;
    bool refused = false, all_converged = true;
    size_t written = 0;
    CsvLayout csv{};
    dogpop_problems input{};  // why the file's zones gave out, if they did
    FitPage* page = nullptr;  // the HTML page, built as the zones come
  };
  ProgressBar progress(count, "zones", standard_error_is_terminal() && !o.fit.trace);
  Run run{o, file};
  run.progress = &progress;
  run.csv.separator =
      o.csv_separator.empty() ? file.separator : csv_separator_named(o.csv_separator);
  run.csv.all_columns = o.columns == "all";
  FitPage page(count, {o.input, report_date(), o.fit.coverage_target});
  if (o.format == ReportFormat::kHtml) run.page = &page;
  dogpop_run_options options{};
  options.jobs = o.jobs;
  options.stop = stop_flag();
  options.progress_context = &run;
  options.progress = [](void* context, size_t, size_t) {
    static_cast<Run*>(context)->progress->advance();
  };
  auto each = [](void* context, size_t index, const dogpop_result* result,
                 const dogpop_problems* problems) -> int {
    Run& r = *static_cast<Run*>(context);
    const SurveyFileZone zone = r.file.zone(index);
    if (problems) {
      zone_refused(r.o, zone, problems->problem[0].message);
      r.refused = true;
      return 0;
    }
    ZoneResult z = reported_zone(zone, *result);
    r.all_converged = r.all_converged && z.converged;
    if (r.page) {
      r.page->add(std::move(z));
      return 0;
    }
    std::string text;
    switch (r.o.format) {
      case ReportFormat::kTable: text = table_zone_after(index) + table_zone(z); break;
      case ReportFormat::kCsv: text = csv_row(z, r.o.fit.coverage_target, r.csv); break;
      case ReportFormat::kJson:
        text = (index == 0 ? json_head({z}, r.o.fit.coverage_target) : "") + json_zone(z, index == 0);
        break;
      case ReportFormat::kHtml: break;  // written once every zone is in
    }
    ++r.written;
    return (*r.put)(text) ? 0 : 1;
  };
  auto pieces = [&](const WritePiece& put) {
    run.put = &put;
    catch_interrupts();
    if (o.format == ReportFormat::kCsv && !put(csv_header(run.csv))) return false;
    const int status = dogpop_fit_survey_file(file.handle.get(), &settings, &options, each, &run,
                                              &run.input);
    // The work is done: from here Ctrl-C ends the command as it always does.
    stop_catching_interrupts();
    progress.finish();
    if (status != DOGPOP_RUN_DONE) return false;
    if (run.page) return run.page->write(put);
    if (o.format == ReportFormat::kJson) {
      return put((run.written == 0 ? json_head({}, o.fit.coverage_target) : "") + json_tail(run.written > 0));
    }
    return true;
  };
  if (const int status = deliver_pieces(o, pieces); status != kExitOk) return status;
  if (run.refused) return kExitBadInput;
  if (run.input.count > 0) {  // the file changed under the run
    error_line(std::string("dogpop: ") + run.input.problem[0].message);
    return kExitBadInput;
  }
  if (stop_requested()) {
    error_line(o.output.empty() && run.written > 0
                   ? "dogpop: stopped (Ctrl-C): the report above ends where the run stopped"
                   : "dogpop: stopped (Ctrl-C): no report written");
    return kExitStopped;
  }
  return run.all_converged ? kExitOk : kExitNotConverged;
}

int run_fit(const Options& o) {
  if (!output_spares_inputs(o)) return kExitBadInput;
  FitRunOptions fit = o.fit;
  fit.curves = o.format == ReportFormat::kHtml;  // only the page draws them
  dogpop_settings settings;
  if (const int status = prepare_settings(o, fit, &settings); status != kExitOk) return status;
  return run_fit_run(o, settings);
}

int run_plan_command(const Options& o) {
  if (!output_spares_inputs(o)) return kExitBadInput;
  std::string text;
  if (!read_whole_file(o.input, &text)) return kExitBadInput;
  PlanDesign plan;
  if (const std::string problem = read_plan_design(text, o.input, &plan); !problem.empty()) {
    error_line(problem);
    return kExitBadInput;
  }
  if (o.replicates > 0) plan.replicates = o.replicates;
  if (!o.seed.empty()) parse_seed(o.seed, &plan.seed);  // checked as the option was read
  if (const std::string problem = plan_size_problem(plan, o.input); !problem.empty()) {
    error_line(problem);
    return kExitBadInput;
  }
  PlanReport result;
  {
    ProgressBar progress(plan_replicates(plan), "simulated zones", standard_error_is_terminal());
    catch_interrupts();
    result = run_plan(plan, o.jobs, [&progress] { progress.advance(); }, stop_flag());
  }
  if (stopped_without_report()) return kExitStopped;
  return deliver(o, plan_report_in(o.format, result, {o.input, report_date()}));
}

void add_settings_options(CLI::App* cmd, Options* o) {
  cmd->add_option("--fix", o->fit.fixes,
                  "Hold a parameter at a value, e.g. --fix CUM=30 (percent) or --fix SDOG=0 "
                  "(dogs); may be repeated")
      ->type_name("PARAMETER=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--settings", o->settings_file,
                  "TOML file with fixed, start, lower and upper values per parameter, e.g.\n"
                  "[CUM]\nfixed = 30")
      ->type_name("FILE");
  cmd->add_flag("--keep-total-rows", o->keep_total_rows,
                "Fit a row of totals (its zone named TOTAL, Sum, All..., or its counts the "
                "other rows' sums) as a zone; it is left out otherwise");
}

// Numbers in decimal only, checked before any range: CLI11 alone would
// read 0x10 as sixteen and 0x1p6 as sixty-four.
CLI::Validator whole_decimal() {
  return CLI::Validator([](std::string& text) { return whole_decimal_problem(text); }, "");
}
CLI::Validator real_decimal() {
  return CLI::Validator([](std::string& text) { return real_decimal_problem(text); }, "");
}

// The run setup's range of a number option, as CLI11 checks and shows it: a
// whole number's ends as whole numbers.
CLI::Validator within(const OptionLimits& limits) {
  if (limits.whole) {
    return CLI::Range(static_cast<int>(limits.lowest), static_cast<int>(limits.highest));
  }
  return CLI::Range(limits.lowest, limits.highest);
}

// What each form of a command's report holds, in the order of kReportFormats.
using FormatHelp = std::array<const char*, kReportFormatCount>;

// --format NAME and the flag --NAME of each form but the table, all from the
// one table of forms; asking for two different forms is refused.
void add_format_options(CLI::App* cmd, ReportFormat* format, const FormatHelp& help) {
  auto chosen_by = std::make_shared<std::string>();
  auto choose = [format, chosen_by](ReportFormat f, const std::string& by) {
    if (!chosen_by->empty() && *format != f) throw CLI::ExcludesError(*chosen_by, by);
    *format = f;
    *chosen_by = by;
  };
  std::vector<std::string> names;
  std::string described;
  for (int i = 0; i < kReportFormatCount; ++i) {
    names.push_back(kReportFormats[i].name);
    described += std::string(i == 0 ? "" : "; ") + kReportFormats[i].name + ": " + help[i];
  }
  cmd->add_option_function<std::string>(
         "--format",
         [choose](const std::string& name) {
           for (const ReportFormatName& f : kReportFormats) {
             if (name == f.name) choose(f.format, "--format " + name);
           }
         },
         "Form of the report (default table). " + described)
      ->type_name("FORMAT")
      ->check(CLI::IsMember(names));
  for (int i = 0; i < kReportFormatCount; ++i) {
    const ReportFormatName f = kReportFormats[i];
    if (f.format == ReportFormat::kTable) continue;  // the default needs no flag of its own
    const std::string flag = std::string("--") + f.name;
    cmd->add_flag_callback(flag, [choose, f, flag] { choose(f.format, flag); },
                           std::string("Same as --format ") + f.name);
  }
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
      "fit", "Fit every zone of a survey file: estimates, standard errors and profile "
             "intervals (95% unless --level says otherwise)");
  fit->add_option("FILE", o.input, "Survey data: CSV, one row per zone")->required();
  add_format_options(fit, &o.format,
                     {"a table for people", "one JSON document for all zones",
                      "one CSV row per zone",
                      "one self-contained HTML page with charts (open it in any browser)"});
  fit->add_option("--coverage-target", o.fit.coverage_target,
                  "Coverage of all dogs the campaign aims at, in percent (default 70): each zone "
                  "is below target, above target, or cannot tell")
      ->type_name("PERCENT")
      ->check(real_decimal())
      ->check(within(kCoverageTargetLimits));
  fit->add_option("-o,--output", o.output, "Write the report to FILE (atomically) instead of "
                                           "standard output")
      ->type_name("FILE");
  add_settings_options(fit, &o);
  fit->add_option("-j,--jobs", o.jobs, "Zones fitted at once (default: all cores)")
      ->check(whole_decimal())
      ->check(within(kCommandJobsLimits));
  CLI::Option* no_intervals =
      fit->add_flag("--no-intervals", o.fit.no_intervals, "Skip the intervals");
  fit->add_option("--intervals", o.fit.intervals,
                  "Kind of interval: profile (default; the chi-square cut-off of the "
                  "profile likelihood) or calibrated (the likelihood-ratio test inverted with a "
                  "parametric bootstrap: holds its level in small zones and where PSEEN's "
                  "estimate is on its bound; some tens of times slower). Also intervals = "
                  "\"calibrated\" in a settings file")
      ->type_name("KIND")
      ->check(CLI::IsMember({"profile", "calibrated"}))
      ->excludes(no_intervals);
  fit->add_option("--seed", o.seed,
                  "Seed of the calibrated intervals' random draws (default " +
                      std::to_string(DOGPOP_DEFAULT_SEED) +
                      "; 0 to 2^53): the same seed gives the same intervals for any --jobs")
      ->type_name("SEED")
      ->check(CLI::Validator(
          [](std::string& text) {
            std::uint64_t seed = 0;
            return parse_seed(text, &seed);
          },
          "0..2^53"));
  fit->add_option("--model", o.fit.model,
                  "Model of the street surveys: base (one chance of seeing a dog for every "
                  "survey), survey-detection (each survey its own, for surveys whose hour, "
                  "weather or team differed; needs two or more) or auto (both fitted, each zone "
                  "keeps survey-detection where a test rejects equal chances at 5%). Default " +
                      std::string(dogpop_model_name(DOGPOP_DEFAULT_MODEL)) +
                      "; also model = \"auto\" in a settings file")
      ->type_name("MODEL")
      ->check(CLI::IsMember({dogpop_model_name(DOGPOP_MODEL_BASE),
                             dogpop_model_name(DOGPOP_MODEL_SURVEY_DETECTION),
                             dogpop_model_name(DOGPOP_MODEL_AUTO)}));
  fit->add_option("--mark-retention", o.fit.mark_retention,
                  "Share of marked dogs still recognised as marked on the street surveys, in "
                  "percent (default 100; a marked dog whose mark is lost is counted as "
                  "unmarked), as a recount of marks measured it; also mark_retention in a "
                  "settings file")
      ->type_name("PERCENT")
      ->check(real_decimal())
      ->check(within(kMarkRetentionLimits));
  fit->add_option("--marked-sighting-ratio", o.fit.marked_sighting_ratio,
                  "A marked dog's chance of being counted on the street over an unmarked one's "
                  "(default 1), as sightings on a known route measured it; also "
                  "marked_sighting_ratio in a settings file")
      ->type_name("R")
      ->check(real_decimal())
      ->check(within(kSightingRatioLimits));
  fit->add_flag("--sensitivity", o.fit.sensitivity,
                "Fit each zone again at mark retention 100, 90 and 80 % with marked sighting "
                "ratio 1, 1.2 and 1.5, and report total dogs, coverage and the verdict for each "
                "pair (about nine times the time)");
  fit->add_option("--replicates", o.replicates,
                  "Calibrated intervals: drawn zones behind each cut-off (default " +
                      std::to_string(DOGPOP_DEFAULT_REPLICATES) + ", " +
                      std::to_string(DOGPOP_MIN_REPLICATES) + " to " +
                      std::to_string(DOGPOP_MAX_REPLICATES) +
                      "); more make each end's Monte Carlo error smaller, at their cost")
      ->type_name("N")
      ->check(whole_decimal())
      ->check(within(kFitReplicatesLimits));
  fit->add_option("--csv-separator", o.csv_separator,
                  "Separator of the --csv report: , ; or tab (default: the survey file's; with ; "
                  "numbers take the decimal comma, as spreadsheets that use ; read them)")
      ->type_name("SEP")
      ->check(CLI::IsMember(csv_separator_names()));
  fit->add_option("--columns", o.columns,
                  "Columns of the --csv report: short (default: the zone, estimates with their "
                  "intervals, coverage, verdict, dogs still to vaccinate, warnings) or all")
      ->type_name("SET")
      ->check(CLI::IsMember({"short", "all"}));
  fit->add_option("--level", o.fit.level,
                  "Level of the intervals (default 0.95 for 95% intervals; profile intervals "
                  "0.5 to 0.9999, calibrated ones 0.95 only)")
      ->type_name("LEVEL")
      ->check(real_decimal());
  fit->add_flag("--trace", o.fit.trace,
                "Show the library's evaluation trace of each fit's first evaluations");

  CLI::App* check = app.add_subcommand("check", "Validate a survey file without fitting");
  check->add_option("FILE", o.input, "Survey data: CSV, one row per zone")->required();
  add_settings_options(check, &o);

  CLI::App* plan = app.add_subcommand(
      "plan", "Simulate candidate survey designs from the model and report the precision each "
              "delivers: how many street surveys and how large a compound survey a campaign "
              "needs");
  plan->add_option("DESIGN", o.input, "Design file (TOML): [population], [design], "
                                      "[simulation], optional [target] and [cost]")
      ->required();
  add_format_options(plan, &o.format,
                     {"a table for people", "one JSON document for all designs",
                      "one CSV row per design",
                      "one self-contained HTML page: the recommendation, the designs, and "
                      "interval width and coverage against effort as charts"});
  plan->add_option("-o,--output", o.output, "Write the report to FILE (atomically) instead of "
                                            "standard output")
      ->type_name("FILE");
  plan->add_option("-j,--jobs", o.jobs, "Simulated zones fitted at once (default: all cores)")
      ->check(whole_decimal())
      ->check(within(kCommandJobsLimits));
  plan->add_option("--replicates", o.replicates, "Replicates per design, instead of the file's")
      ->check(whole_decimal())
      ->check(within(kPlanReplicatesLimits));
  plan->add_option("--seed", o.seed, "Seed of the simulation (0 to 2^53), instead of the file's")
      ->type_name("SEED")
      ->check(CLI::Validator(
          [](std::string& text) {
            std::uint64_t seed = 0;
            return parse_seed(text, &seed);
          },
          "0..2^53"));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitOk : kExitBadInput;
  }
  if (fit->parsed()) return run_fit(o);
  if (plan->parsed()) return run_plan_command(o);
  return run_check(o);
}

}  // namespace dogpop_cli
