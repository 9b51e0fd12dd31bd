// The fit run's C interface: a survey file's zones, or an array of zones,
// fitted over threads and handed over one by one in input order.
#include "analysis/runs/fit_run.h"
#include "dogpop_analysis.h"

extern "C" {

DOGPOP_ANALYSIS_API int dogpop_fit_survey_file(const dogpop_survey_file* file,
                                               const dogpop_settings* settings,
                                               const dogpop_run_options* options,
                                               dogpop_zone_function each, void* context,
                                               dogpop_problems* problems) {
  const dogpop_run_options none{};
  // The reader's zones as it hands them out (reading them from several
  // threads at once is safe); a file with problems has none.
  const auto zone_at = [file](size_t i) {
    dogpop_survey_zone zone;
    dogpop_survey_zone_at(file, i, &zone);
    return zone;
  };
  return dogpop_runs::fit_run(
      dogpop_survey_zone_count(file), [zone_at](size_t i) { return zone_at(i).counts; }, true,
      *settings, options ? *options : none, each, context, problems,
      [zone_at](size_t i) { return zone_at(i).own; });
}

DOGPOP_ANALYSIS_API int dogpop_fit_zones(const dogpop_zone* zones, size_t count,
                                         const dogpop_settings* settings,
                                         const dogpop_run_options* options,
                                         dogpop_zone_function each, void* context,
                                         dogpop_problems* problems) {
  const dogpop_run_options none{};
  return dogpop_runs::fit_run(
      count, [zones](size_t i) { return zones[i]; }, false, *settings,
      options ? *options : none, each, context, problems);
}

}  // extern "C"
