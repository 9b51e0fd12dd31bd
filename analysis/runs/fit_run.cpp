#include "analysis/runs/fit_run.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "analysis/input_checks.h"
#include "analysis/zone_setup.h"
#include "analysis/zone_to_c.h"
#include "dogpop_runs/parallel_tasks.h"

namespace dogpop_runs {
namespace {

using dogpop_analysis::Problem;

// Results waiting to be handed over, per job: enough that a zone slower than
// its neighbours keeps no job idle for long, few enough that the window
// (some 30 KB a result) stays small.
constexpr size_t kResultsPerJob = 4;

dogpop_settings zone_settings(const dogpop_settings& run, const OwnSettingsAt& own_at, size_t i) {
  dogpop_settings out = run;
  if (own_at) {
    const dogpop_zone_settings own = own_at(i);
    dogpop_apply_zone_settings(&own, &out);
  }
  return out;
}

}  // namespace

int fit_run(size_t count, const ZoneAt& zone_at, bool counts_checked,
            const dogpop_settings& settings, const dogpop_run_options& options,
            dogpop_zone_function each, void* context, dogpop_problems* problems,
            const OwnSettingsAt& own_at) {
  const std::vector<Problem> refused = dogpop_analysis::settings_problems(settings);
  dogpop_analysis::report_problems(refused, problems);
  if (!refused.empty()) return DOGPOP_RUN_REFUSED;

  // Every zone against the settings before any fit: a run refused is
  // refused whole, before its first result.
  const auto zone_problems = std::make_unique<dogpop_problems>();
  bool any_refused = false;
  for (size_t i = 0; i < count; ++i) {
    const dogpop_zone zone = zone_at(i);
    std::vector<Problem> found;
    if (!counts_checked) found = dogpop_analysis::check_zone(zone);
    dogpop_analysis::ZoneSetup setup;
    if (found.empty()) {
      if (auto p = dogpop_analysis::zone_setup(zone, zone_settings(settings, own_at, i), &setup)) {
        found.push_back(*p);
      }
    }
    if (found.empty()) continue;
    any_refused = true;
    dogpop_analysis::report_problems(found, zone_problems.get());
    if (each(context, i, nullptr, zone_problems.get()) != 0) return DOGPOP_RUN_STOPPED;
  }
  if (any_refused) return DOGPOP_RUN_REFUSED;

  const int jobs = options.jobs > 0 ? options.jobs : default_jobs();
  const size_t window = kResultsPerJob * static_cast<size_t>(jobs);
  // On the heap: a result is large for a worker thread's stack.
  std::vector<dogpop_result> slots(std::min(window, count));
  std::atomic<size_t> done{0};
  bool ended_by_caller = false;
  run_in_order(
      count, jobs, slots.size(),
      [&](size_t i, size_t slot) {
        const dogpop_zone zone = zone_at(i);
        const dogpop_settings own = zone_settings(settings, own_at, i);
        dogpop_analysis::ZoneSetup setup;  // the check above passed: no problem this time
        dogpop_analysis::zone_setup(zone, own, &setup);
        dogpop_analysis::analyse_set_up_zone(zone, own, setup, &slots[slot]);
      },
      [&](size_t i, size_t slot) {
        ended_by_caller = each(context, i, &slots[slot], nullptr) != 0;
        return !ended_by_caller;
      },
      [&] {
        if (options.progress) options.progress(options.progress_context, ++done, count);
      },
      [&] { return options.stop && *options.stop; });
  const bool stopped = ended_by_caller || (options.stop && *options.stop);
  return stopped ? DOGPOP_RUN_STOPPED : DOGPOP_RUN_DONE;
}

}  // namespace dogpop_runs
