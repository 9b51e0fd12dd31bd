// The page's options, as window.dogpop.fit and window.dogpop.plan take them:
// a JSON object of the command's long option names, read into the run
// setup's options and checked by the run setup, as the command's are. Never throws: any text at all gives
// the options or one line saying what is wrong. Built natively too, for its
// fuzzer.
#pragma once

#include <string>

#include "dogpop_analysis.h"
#include "dogpop_run_setup/design_file.h"
#include "dogpop_run_setup/fit_options.h"

namespace dogpop_cli {

struct PageFitOptions {
  dogpop_settings settings{};  // checked
  double coverage_target = kDefaultCoverageTarget;
  int jobs = 0;  // 0: as many as the browser has cores
  bool keep_total_rows = false;  // fit a row of totals as a zone
  std::string csv_separator;     // "", ",", ";" or "tab": "" the survey file's
  bool all_columns = false;      // of the CSV: every column, not the short set
};

// "coverage-target", "fix" (one "NAME=VALUE" or a list of them), "settings"
// (a settings file's text, named by "settings-name"), "no-intervals",
// "intervals" ("profile" or "calibrated"), "seed" (a number or its decimal
// text), "level", "jobs", "keep-total-rows" (true or false),
// "csv-separator" ("," ";" or "tab") and "columns" ("short" or "all").
// Returns "" and fills *out, or the line.
std::string read_page_fit_options(const std::string& json_text, PageFitOptions* out);

// "replicates", "seed" and "jobs", applied to the design already read
// (which the file's own size limit is then checked against again).
std::string read_page_plan_options(const std::string& json_text, const std::string& design_name,
                                   PlanDesign* design, int* jobs);

}  // namespace dogpop_cli
