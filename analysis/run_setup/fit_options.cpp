/*
 * Turns a fit run's options into the settings the analysis layer takes. Parameter settings gather
 * in one local object, the file's first and then each --fix, while plain options go into the
 * request; the choose steps then merge the two before the check. The first problem returns at
 * once, leaving *checked untouched.
 */
#include "dogpop_run_setup/fit_options.h"

namespace dogpop_cli {

std::string checked_fit_settings(const FitRunOptions& o, const volatile int* stop,
                                 dogpop_settings* checked) {
  UserSettings settings;
  if (!o.settings_name.empty()) {
    // Returned without the "dogpop: " prefix, since this text already names its file.
    if (std::string p = apply_settings_toml(o.settings_text, o.settings_name, &settings); !p.empty()) {
      return p;
    }
  }
  for (const std::string& fix : o.fixes) {
    if (const std::string p = apply_fix_option(fix, &settings); !p.empty()) return "dogpop: " + p;
  }
  AnalysisRequest analysis;
  analysis.intervals = !o.no_intervals;
  analysis.level = o.level;
  analysis.replicates = o.replicates;
  analysis.mark_retention = o.mark_retention;
  analysis.marked_sighting_ratio = o.marked_sighting_ratio;
  analysis.sensitivity = o.sensitivity;
  analysis.trace = o.trace;
  analysis.curves = o.curves;
  analysis.coverage_target = o.coverage_target;
  analysis.stop = stop;
  // The kind of interval first: a level it cannot take is one line, before
  // any zone is read.
  if (const std::string p = choose_intervals(settings, o.intervals, o.seed, &analysis); !p.empty()) {
    return "dogpop: " + p;
  }
  // Needs the options' corrections already copied in: a 0 there gives way to the settings file's
  // value.
  choose_corrections(settings, &analysis);
  if (const std::string p = choose_model(settings, o.model, &analysis); !p.empty()) return "dogpop: " + p;
  if (const std::string p = check_settings(settings, analysis); !p.empty()) {
    // With a settings file the message reads "dogpop: NAME: PROBLEM", without a line number.
    return "dogpop: " + (o.settings_name.empty() ? std::string() : o.settings_name + ": ") + p;
  }
  *checked = analysis_settings(settings, analysis);
  return "";
}

}  // namespace dogpop_cli
