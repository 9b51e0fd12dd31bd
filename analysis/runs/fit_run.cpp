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

dogpop_settings zone_settings(const dogpop_settings& run, const dogpop_zone_settings& own,
                              bool has_own) {
  dogpop_settings out = run;
  if (has_own) dogpop_apply_zone_settings(&own, &out);
  return out;
}

// The input's problem, when it gave out: the run is refused, or ends.
void report_input_problem(const ZoneInput& input, dogpop_problems* problems) {
  Problem p;
  p.field = "input";
  p.message = input.problem();
  dogpop_analysis::report_problems({p}, problems);
}

// A zone read for fitting: its counts and the settings it is fitted with.
struct Slot {
  dogpop_zone zone{};
  dogpop_settings settings{};
  dogpop_result result{};
};

}  // namespace

int fit_run(ZoneInput& input, const dogpop_settings& settings, const dogpop_run_options& options,
            dogpop_zone_function each, void* context, dogpop_problems* problems) {
  const std::vector<Problem> refused = dogpop_analysis::settings_problems(settings);
  dogpop_analysis::report_problems(refused, problems);
  if (!refused.empty()) return DOGPOP_RUN_REFUSED;

  // Every zone against the settings before any fit: a run refused is
  // refused whole, before its first result.
  const size_t count = input.count();
  const auto zone_problems = std::make_unique<dogpop_problems>();
  bool any_refused = false;
  input.hold(1);
  input.restart();
  for (size_t i = 0; i < count; ++i) {
    dogpop_zone zone{};
    dogpop_zone_settings own{};
    bool has_own = false;
    if (!input.next(0, &zone, &own, &has_own)) {
      report_input_problem(input, problems);
      return DOGPOP_RUN_REFUSED;
    }
    std::vector<Problem> found;
    if (!input.counts_checked()) found = dogpop_analysis::check_zone(zone);
    dogpop_analysis::ZoneSetup setup;
    if (found.empty()) {
      if (auto p = dogpop_analysis::zone_setup(zone, zone_settings(settings, own, has_own), &setup)) {
        found.push_back(*p);
      }
    }
    if (found.empty()) continue;
    any_refused = true;
    dogpop_analysis::report_problems(found, zone_problems.get());
    const int stop = input.handing(0, i, [&] { return each(context, i, nullptr, zone_problems.get()); });
    if (stop != 0) return DOGPOP_RUN_STOPPED;
  }
  if (any_refused) return DOGPOP_RUN_REFUSED;

  const int jobs = options.jobs > 0 ? options.jobs : default_jobs();
  const size_t window = std::min(kResultsPerJob * static_cast<size_t>(jobs), count);
  // On the heap: a result is large for a worker thread's stack.
  std::vector<Slot> slots(window);
  input.hold(window);
  input.restart();
  std::atomic<size_t> done{0};
  bool ended_by_caller = false, input_failed = false;
  run_in_order(
      count, jobs, window,
      [&](size_t, size_t slot) {
        Slot& s = slots[slot];
        dogpop_analysis::ZoneSetup setup;  // the check above passed: no problem this time
        dogpop_analysis::zone_setup(s.zone, s.settings, &setup);
        dogpop_analysis::analyse_set_up_zone(s.zone, s.settings, setup, &s.result);
      },
      [&](size_t i, size_t slot) {
        ended_by_caller =
            input.handing(slot, i, [&] { return each(context, i, &slots[slot].result, nullptr); }) != 0;
        return !ended_by_caller;
      },
      [&] {
        if (options.progress) options.progress(options.progress_context, ++done, count);
      },
      [&] { return options.stop && *options.stop; },
      // Zones are read in input order, one at a time, as their fits start.
      [&](size_t, size_t slot) {
        Slot& s = slots[slot];
        dogpop_zone_settings own{};
        bool has_own = false;
        if (!input.next(slot, &s.zone, &own, &has_own)) {
          input_failed = true;
          return false;
        }
        s.settings = zone_settings(settings, own, has_own);
        return true;
      });
  if (input_failed) {
    report_input_problem(input, problems);
    return DOGPOP_RUN_STOPPED;
  }
  const bool stopped = ended_by_caller || (options.stop && *options.stop);
  return stopped ? DOGPOP_RUN_STOPPED : DOGPOP_RUN_DONE;
}

}  // namespace dogpop_runs
