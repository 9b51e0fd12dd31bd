// A fit run's options as every front end names them (the command's long
// options, the page's JSON keys), the limits of those that take a number,
// and the one way from them to the settings the analysis layer takes: the
// command and the page set a fit up the same way, with the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dogpop_analysis.h"
#include "dogpop_run_setup/design_file.h"
#include "dogpop_run_setup/settings_file.h"

namespace dogpop_cli {

// The range a front end holds a number option to as it reads it, by the
// option's name as the command spells it (without "--"); a whole number
// when `whole`. Options whose range depends on others (--level on the kind
// of interval) are left to the analysis layer's checks.
struct OptionLimits {
  const char* name;
  double lowest, highest;
  bool whole;
};

// Most threads the command's --jobs starts: far past any machine's cores,
// short of what a mistyped number would take down.
constexpr int kMaxCommandJobs = 4096;
// Most workers a run of the page starts: each is a copy of the module, some
// tens of MB of memory.
constexpr int kMaxPageJobs = 256;

constexpr OptionLimits kCoverageTargetLimits{"coverage-target", 0, 100, false};
constexpr OptionLimits kMarkRetentionLimits{"mark-retention", DOGPOP_MIN_MARK_RETENTION, 100,
                                            false};
constexpr OptionLimits kSightingRatioLimits{"marked-sighting-ratio", DOGPOP_MIN_SIGHTING_RATIO,
                                            DOGPOP_MAX_SIGHTING_RATIO, false};
constexpr OptionLimits kCommandJobsLimits{"jobs", 1, kMaxCommandJobs, true};
constexpr OptionLimits kPageJobsLimits{"jobs", 1, kMaxPageJobs, true};
constexpr OptionLimits kPlanReplicatesLimits{"replicates", 1, kMaxReplicates, true};
// The calibrated intervals' drawn zones behind each cut-off.
constexpr OptionLimits kFitReplicatesLimits{"replicates", DOGPOP_MIN_REPLICATES,
                                            DOGPOP_MAX_REPLICATES, true};

// The page's options that take a number, for its forms' fields, by form
// (both take "jobs" and "replicates", with ranges of their own).
constexpr OptionLimits kPageFitOptionLimits[] = {kCoverageTargetLimits, kMarkRetentionLimits,
                                                 kSightingRatioLimits, kPageJobsLimits,
                                                 kFitReplicatesLimits};
constexpr OptionLimits kPagePlanOptionLimits[] = {kPageJobsLimits, kPlanReplicatesLimits};

// A fit's options by the command's names; each default is a run's.
struct FitRunOptions {
  std::string settings_text;       // --settings: the file's text, read by the front end
  std::string settings_name;       // the file's name; "" without a settings file
  std::vector<std::string> fixes;  // --fix, each "PARAMETER=VALUE"
  double coverage_target = kDefaultCoverageTarget;
  bool no_intervals = false;
  std::string intervals;              // "": as the settings file says, else profile
  std::string model;                  // "": as the settings file says, else the default
  std::optional<std::uint64_t> seed;  // of the calibrated intervals' draws
  double level = DOGPOP_DEFAULT_LEVEL;
  int replicates = 0;                 // of the calibrated intervals' cut-offs; 0: the default
  double mark_retention = 0;          // percent; 0: as the settings file says
  double marked_sighting_ratio = 0;   // 0: as the settings file says
  bool sensitivity = false;
  bool trace = false;   // the library's trace of each fit's first evaluations
  bool curves = false;  // profile curves, for the HTML report
};

// The settings file read, --fix applied, the kind of interval, its seed and
// the corrections chosen (the options' own over the settings file's), all
// checked. Returns "" and fills *settings, or the first problem as the
// command prints it: the settings file's "FILE:LINE: ...", else "dogpop: ...".
std::string checked_fit_settings(const FitRunOptions& options, const volatile int* stop,
                                 dogpop_settings* settings);

}  // namespace dogpop_cli
