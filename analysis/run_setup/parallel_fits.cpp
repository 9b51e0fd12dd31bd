/*
 * Fits survey zones and turns each C result into the ZoneResult that the command reports. A zone's
 * own settings are laid over a copy of the run's before either the check or the fit, so both see
 * the same values. analyse_zones gives each zone to a task, which runs the C analysis and then
 * converts its outcome. A zone the analysis refuses still gets a result, with the reason as its
 * status.
 */
#include "dogpop_run_setup/parallel_fits.h"

#include <memory>

#include "analysis/zone_result_from_c.h"
#include "dogpop_run_setup/survey_input.h"

namespace dogpop_cli {

namespace {

// The zone's name and line, and the command's own advice on a parameter the
// data cannot tell.
ZoneResult named(const SurveyFileZone& zone, ZoneResult out) {
  out.zone = zone.name;
  out.line = zone.line;
  char own[DOGPOP_TEXT_SIZE];
  dogpop_zone_settings_text(&zone.own, own);
  out.own_settings = own;
  // How to fix a parameter the data cannot tell, in the command's terms.
  std::vector<std::string> advice;
  for (int p = 0; p < kParameterCount; ++p) {
    if (out.parameter[p].role != Role::kNotIdentified) continue;
    advice.push_back(std::string(parameter_name(p)) + " cannot be estimated (" +
                     out.parameter[p].note + "): fix it with --fix " + parameter_name(p) +
                     "=VALUE or in a settings file");
  }
  // The advice goes ahead of the warnings already in the result, in the order of the parameters.
  out.warning_texts.insert(out.warning_texts.begin(), advice.begin(), advice.end());
  return out;
}

// The run's settings with the zone's own from the survey file in their place.
dogpop_settings settings_for(const SurveyFileZone& zone, const dogpop_settings& run) {
  // Worked on as a copy, so one zone's own values cannot carry over to the next zone.
  dogpop_settings out = run;
  dogpop_apply_zone_settings(&zone.own, &out);
  return out;
}

}  // namespace

std::string setup_problem(const SurveyFileZone& zone, const dogpop_settings& settings) {
  dogpop_problems problems;
  const dogpop_settings own = settings_for(zone, settings);
  // Where there are several problems, only the first is told; an empty string means the zone can
  // be fitted.
  if (dogpop_check(&zone.counts, &own, &problems) == 0) return "";
  return problems.problem[0].message;
}

std::vector<std::string> zones_refused(const std::string& file,
                                       const std::vector<SurveyFileZone>& zones,
                                       const dogpop_settings& settings) {
  std::vector<std::string> lines;
  for (const SurveyFileZone& z : zones) {
    if (const std::string why = setup_problem(z, settings); !why.empty()) {
      lines.push_back(zone_problem_line(file, z, why));
    }
  }
  return lines;
}

ZoneResult analyse_zone(const SurveyFileZone& zone, const dogpop_settings& settings) {
  // The C result is large: on the heap, not on a worker thread's stack.
  const auto analysis = std::make_unique<ZoneOutcome>();
  run_zone_analysis(zone, settings, analysis.get());
  return reported_zone(zone, settings, *analysis);
}

void run_zone_analysis(const SurveyFileZone& zone, const dogpop_settings& settings,
                       ZoneOutcome* out) {
  const dogpop_settings own = settings_for(zone, settings);
  out->problem_count = dogpop_analyse_zone(&zone.counts, &own, &out->result, &out->problems);
}

ZoneResult reported_zone(const SurveyFileZone& zone, const dogpop_settings& settings,
                         const ZoneOutcome& analysis) {
  ZoneResult out;
  // With problems there is no fit to convert: analysis.result is not read, and the target and
  // level shown come from the run's settings.
  if (analysis.problem_count != 0) {
    out.converged = false;
    out.status = std::string("not analysed: ") + analysis.problems.problem[0].message;
    out.coverage_target = settings.coverage_target;
    out.level = settings.level;
    out.profile_drop = dogpop_profile_drop(settings.level);
    return named(zone, std::move(out));
  }
  return reported_zone(zone, analysis.result);
}

ZoneResult reported_zone(const SurveyFileZone& zone, const dogpop_result& result) {
  return named(zone, dogpop_analysis::zone_result_from_c(result));
}

std::vector<ZoneResult> analyse_zones(const std::vector<SurveyFileZone>& zones,
                                      const dogpop_settings& settings, int jobs,
                                      const std::function<void()>& zone_done) {
  // Sized before the tasks start, so each writes to its own slot: the results keep the order of
  // the zones whichever fit ends first, and the vector never grows under a running task.
  std::vector<ZoneResult> results(zones.size());
  run_tasks(
      zones.size(), jobs, [&](size_t i) { results[i] = analyse_zone(zones[i], settings); },
      zone_done, settings.stop);
  return results;
}

}  // namespace dogpop_cli
