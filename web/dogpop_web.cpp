// The page's way into the analysis layer's run setup, fits and report
// writers, as plain C functions of the WebAssembly module. A run has three
// steps, so that zones (or a plan's replicates) can be fitted by several
// workers, each with its own copy of the module:
//   1. every copy reads the same survey file (or design file) and options;
//   2. workers analyse the zones (replicates) they are given and hand back
//      the analysis layer's plain result structs as bytes;
//   3. the page's own copy takes every result back and writes the reports,
//      byte for byte those of `dogpop fit` (`dogpop plan`).
// Texts going out stay valid until the next call that returns a text; each
// call says whether its text is the answer or what went wrong, and nothing
// is thrown out of the module.
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "dogpop_run_setup/design_file.h"
#include "dogpop_run_setup/fit_options.h"
#include "dogpop_run_setup/parallel_fits.h"
#include "dogpop_run_setup/survey_input.h"
#include "dogpop_reports/plan_names.h"
#include "dogpop_reports/reports.h"
#include "web/page_options.h"

namespace dogpop_cli {
namespace {

static_assert(std::is_trivially_copyable_v<ZoneOutcome>, "sent between workers as bytes");
static_assert(std::is_trivially_copyable_v<ReplicateOutcome>, "sent between workers as bytes");

// One fit run: the file's zones, the checked settings and the results as
// they come back, without the profile curves (for JSON and CSV, as the
// command writes them) and with them (for the HTML report, whose curves
// take extra profile evaluations that the other reports count).
struct FitRun {
  std::string input_name;
  double coverage_target = kDefaultCoverageTarget;
  CsvLayout csv;  // the survey file's separator unless the options name one
  std::vector<SurveyFileZone> zones;
  dogpop_settings settings{};
  std::vector<ZoneResult> plain, with_curves;
};

struct PlanRun {
  std::string input_name;
  PlanDesign design;
  dogpop_settings settings{};
  std::vector<CandidateDesign> candidates;
  std::vector<ReplicateOutcome> outcomes;
};

FitRun fit_run;
PlanRun plan_run;
std::string returned_text;
bool returned_ok = true;

// Most zones the page fits from one file: its results twice over (with
// curves and without) and its reports fill the module's 2 GB. 50,000 zones
// went through the form to all three reports; 100,000 ran out of memory in
// window.dogpop.fit's JSON alone. The command takes more.
constexpr std::size_t kMaxPageZones = 50000;

// The form named as `--format` names it; an unknown name is the table.
ReportFormat format_named(const std::string& name) {
  return report_format_named(name).value_or(ReportFormat::kTable);
}

// A text out, its size and whether it is the answer or what went wrong
// (dogpop_web_returned_size, dogpop_web_returned_ok): a text may hold a NUL.
const char* give(std::string text, bool ok = true) {
  returned_text = std::move(text);
  returned_ok = ok;
  return returned_text.c_str();
}

// ok: the run may go on to step 2.
std::string reply(bool ok, const std::vector<std::string>& messages, std::size_t count = 0,
                  int jobs = 0) {
  nlohmann::json out;
  out["ok"] = ok;
  out["messages"] = messages;
  out["count"] = count;
  out["jobs"] = jobs;
  out["max_jobs"] = kMaxPageJobs;
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Every entry point's body: whatever it throws (memory running out, an
// index past the run's end) comes back as a failure the page can show,
// never as an exception through the module's edge, which would leave the
// exception's memory behind and the module unusable.
template <typename Body>
const char* guarded(bool json_reply, Body body) {
  std::string why;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    why = "dogpop: the page ran out of memory; fit fewer zones at once or use the dogpop command";
  } catch (const std::exception& e) {
    why = std::string("dogpop: ") + e.what();
  }
  return json_reply ? give(reply(false, {why})) : give(why, false);
}

}  // namespace

// Inside the namespace for its names; C linkage names them as they are.
extern "C" {

// Step 1 of a fit: reads the survey file's bytes and the options (JSON).
// Returns {"ok", "messages", "count"}: the messages are the lines the
// command would print on standard error (a note on the file's encoding
// among them, even when ok), count the zones to fit.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_read_survey(const char* bytes, int size,
                                                        const char* options_json,
                                                        const char* input_name) {
  return guarded(true, [&] {
    fit_run = FitRun{};
    fit_run.input_name = input_name;
    const std::string text(bytes, static_cast<std::size_t>(size));
    std::vector<std::string> messages;
    PageFitOptions options;
    if (const std::string p = read_page_fit_options(options_json, &options); !p.empty()) {
      return give(reply(false, {p}));
    }
    fit_run.coverage_target = options.coverage_target;

    // The analysis layer's reader, from the bytes as they are: the file's
    // limits, encoding and every problem, in the command's words.
    SurveyInput file = read_survey_text(text, fit_run.input_name, options.keep_total_rows);
    for (const std::string& note : file.notes) messages.push_back("dogpop: " + note);
    messages.insert(messages.end(), file.problems.begin(), file.problems.end());
    if (!file.problems.empty()) return give(reply(false, messages));
    fit_run.csv.separator = options.csv_separator.empty()
                                ? file.separator
                                : csv_separator_named(options.csv_separator);
    fit_run.csv.all_columns = options.all_columns;
    if (file.zones.size() > kMaxPageZones) {
      messages.push_back("dogpop: " + fit_run.input_name + " has " +
                         std::to_string(file.zones.size()) + " zones, more than the " +
                         std::to_string(kMaxPageZones) +
                         " the page fits from one file; split it, or fit it with the dogpop command");
      return give(reply(false, messages));
    }
    fit_run.settings = options.settings;
    const std::vector<std::string> refused =
        zones_refused(fit_run.input_name, file.zones, fit_run.settings);
    if (!refused.empty()) {
      messages.insert(messages.end(), refused.begin(), refused.end());
      return give(reply(false, messages));
    }
    fit_run.zones = std::move(file.zones);
    fit_run.plain.assign(fit_run.zones.size(), ZoneResult{});
    fit_run.with_curves.assign(fit_run.zones.size(), ZoneResult{});
    return give(reply(true, messages, fit_run.zones.size(), options.jobs));
  });
}

EMSCRIPTEN_KEEPALIVE int dogpop_web_returned_size() { return static_cast<int>(returned_text.size()); }

EMSCRIPTEN_KEEPALIVE int dogpop_web_returned_ok() { return returned_ok ? 1 : 0; }

// The ranges of the page's number options by name, from the run setup's
// table, for the forms' fields: {"jobs": {"min": 1, "max": 256}, ...}.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_option_limits() {
  return guarded(false, [] {
    nlohmann::json out = {{"fit", nlohmann::json::object()}, {"plan", nlohmann::json::object()}};
    for (const OptionLimits& l : kPageFitOptionLimits) {
      out["fit"][l.name] = {{"min", l.lowest}, {"max", l.highest}};
    }
    for (const OptionLimits& l : kPagePlanOptionLimits) {
      out["plan"][l.name] = {{"min", l.lowest}, {"max", l.highest}};
    }
    // The one option whose field starts filled: with the command's default.
    out["fit"][kCoverageTargetLimits.name]["default"] = kDefaultCoverageTarget;
    return give(out.dump());
  });
}

EMSCRIPTEN_KEEPALIVE int dogpop_web_zone_analysis_size() { return sizeof(ZoneOutcome); }

// Step 2: analyses zone `index` of the file read last, with the profile
// curves or without, into `out` (dogpop_web_zone_analysis_size() bytes).
// Returns "", or what went wrong.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_fit_zone(int index, int curves, ZoneOutcome* out) {
  return guarded(false, [&] {
    dogpop_settings settings = fit_run.settings;
    // As the command's page: a page of thousands of zones draws no curves.
    settings.curves = curves && page_draws_curves(fit_run.zones.size());
    run_zone_analysis(fit_run.zones.at(static_cast<std::size_t>(index)), settings, out);
    return give("");
  });
}

// Step 3: takes a zone's analysis back, from whichever copy made it.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_add_zone_analysis(int index, int curves,
                                                              const ZoneOutcome* analysis) {
  return guarded(false, [&] {
    const std::size_t i = static_cast<std::size_t>(index);
    std::vector<ZoneResult>& results = curves ? fit_run.with_curves : fit_run.plain;
    results.at(i) = reported_zone(fit_run.zones.at(i), fit_run.settings, *analysis);
    return give("");
  });
}

// The report in a form `--format` names, once every zone's analysis is
// back: the page (with the date as the page shows it) from the fits with
// curves, the others from those without.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_fit_report(const char* format, const char* date) {
  return guarded(false, [&] {
    const ReportFormat form = format_named(format);
    return give(fit_report(form, form == ReportFormat::kHtml ? fit_run.with_curves : fit_run.plain,
                           {fit_run.input_name, date, fit_run.coverage_target}, fit_run.csv));
  });
}

// Step 1 of a plan: reads the design file's text and the options
// ("replicates", "seed"; "jobs" is the page's). Returns {"ok", "messages",
// "count", "jobs"}, count the replicates to simulate and fit.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_read_plan(const char* design_text,
                                                      const char* options_json,
                                                      const char* input_name) {
  return guarded(true, [&] {
    plan_run = PlanRun{};
    plan_run.input_name = input_name;
    if (const std::string p = read_plan_design(design_text, plan_run.input_name, &plan_run.design);
        !p.empty()) {
      return give(reply(false, {p}));
    }
    int jobs = 0;
    if (const std::string p =
            read_page_plan_options(options_json, plan_run.input_name, &plan_run.design, &jobs);
        !p.empty()) {
      return give(reply(false, {p}));
    }
    plan_run.settings = plan_fit_settings(plan_run.design);
    plan_run.candidates = candidate_designs(plan_run.design);
    plan_run.outcomes.assign(plan_replicates(plan_run.design), ReplicateOutcome{});
    return give(reply(true, {}, plan_run.outcomes.size(), jobs));
  });
}

// A design file's values for the plan form's fields, read by the design
// reader's own TOML reader: {"ok", "messages", "values", "entries"}, the
// values by "table.key", each a list of texts (one for a value that is no
// list), and every entry as [key, table header, TOML line], for the form to
// write back the entries it has no field for.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_design_values(const char* design_text,
                                                          const char* input_name) {
  return guarded(true, [&] {
    DesignValues values;
    if (const std::string p = read_design_values(design_text, input_name, &values); !p.empty()) {
      return give(reply(false, {p}));
    }
    nlohmann::json out;
    out["ok"] = true;
    out["messages"] = nlohmann::json::array();
    out["values"] = nlohmann::json::object();
    out["entries"] = nlohmann::json::array();
    for (const DesignValue& v : values) {
      if (v.shown) out["values"][v.key] = v.texts;
      out["entries"].push_back({v.key, v.table_header, v.line});
    }
    return give(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  });
}

EMSCRIPTEN_KEEPALIVE int dogpop_web_replicate_size() { return sizeof(ReplicateOutcome); }

EMSCRIPTEN_KEEPALIVE const char* dogpop_web_plan_replicate(int index, ReplicateOutcome* out) {
  return guarded(false, [&] {
    if (index < 0 || static_cast<std::size_t>(index) >= plan_run.outcomes.size()) {
      return give("dogpop: no replicate " + std::to_string(index) + " in this plan", false);
    }
    *out = run_replicate(plan_run.design, plan_run.candidates, plan_run.settings,
                         static_cast<std::size_t>(index));
    return give("");
  });
}

EMSCRIPTEN_KEEPALIVE const char* dogpop_web_add_replicate(int index, const ReplicateOutcome* outcome) {
  return guarded(false, [&] {
    plan_run.outcomes.at(static_cast<std::size_t>(index)) = *outcome;
    return give("");
  });
}

// The plan's report in a form `--format` names, once every replicate is back.
EMSCRIPTEN_KEEPALIVE const char* dogpop_web_plan_report(const char* format, const char* date) {
  return guarded(false, [&] {
    return give(plan_report_in(format_named(format), plan_report(plan_run.design, plan_run.outcomes),
                               {plan_run.input_name, date}));
  });
}

}  // extern "C"

}  // namespace dogpop_cli
