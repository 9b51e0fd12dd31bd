// Each zone's analysis, and many zones at once: zones are independent, each
// is analysed on its own thread with its own blocks, and the results come
// back in input order whatever the job count.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dogpop_analysis.h"
#include "dogpop_reports/result_model.h"
#include "dogpop_run_setup/survey_zone.h"
#include "dogpop_runs/parallel_tasks.h"

namespace dogpop_cli {

using dogpop_runs::run_tasks;

// "" when the zone can be analysed with these settings, else the first
// problem found.
std::string setup_problem(const SurveyFileZone& zone, const dogpop_settings& settings);

// Each zone of the file `file` that the settings cannot fit, as the line
// "FILE: line 4: zone "North": PROBLEM"; none when every zone can be fitted.
std::vector<std::string> zones_refused(const std::string& file,
                                       const std::vector<SurveyFileZone>& zones,
                                       const dogpop_settings& settings);

// The analysis layer's result for one zone, named as the file names it,
// with the command's own advice on a parameter the data cannot tell.
ZoneResult analyse_zone(const SurveyFileZone& zone, const dogpop_settings& settings);

// analyse_zone in two steps: what the analysis layer returns, as plain
// structs (so the steps may run in different processes), then the result
// the reports take from it.
struct ZoneOutcome {
  int problem_count = 0;  // 0: `result` holds the analysis
  dogpop_result result;
  dogpop_problems problems;
};
void run_zone_analysis(const SurveyFileZone& zone, const dogpop_settings& settings,
                       ZoneOutcome* out);
ZoneResult reported_zone(const SurveyFileZone& zone, const dogpop_settings& settings,
                         const ZoneOutcome& analysis);
// The result of a zone the analysis layer analysed.
ZoneResult reported_zone(const SurveyFileZone& zone, const dogpop_result& result);

// jobs <= 0 means one job per hardware thread. `zone_done`, when given, is
// called once per zone, on the zone's thread (a progress bar advances). Once
// *settings.stop is nonzero no further zone starts (and the results are not
// to be reported).
std::vector<ZoneResult> analyse_zones(const std::vector<SurveyFileZone>& zones,
                                      const dogpop_settings& settings, int jobs,
                                      const std::function<void()>& zone_done = {});

}  // namespace dogpop_cli
