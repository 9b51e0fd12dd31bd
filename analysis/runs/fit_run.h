// A fit run inside the analysis layer: the settings checked once, every zone
// against them before any is fitted, then the zones fitted over threads and
// handed over in input order with a window of results per job.
#pragma once

#include <cstddef>
#include <functional>

#include "dogpop_analysis.h"

namespace dogpop_runs {

// Zone `index` of the run's input; called from the run's threads at once.
using ZoneAt = std::function<dogpop_zone(size_t index)>;
// The settings a survey file gives zone `index` of its own; called likewise.
using OwnSettingsAt = std::function<dogpop_zone_settings(size_t index)>;

// As dogpop_fit_zones; `counts_checked` when the input's reader checked
// every zone's counts already (a survey file's). Each zone is fitted with
// the run's settings and, when `own_at` is given, its own in their place.
int fit_run(size_t count, const ZoneAt& zone_at, bool counts_checked,
            const dogpop_settings& settings, const dogpop_run_options& options,
            dogpop_zone_function each, void* context, dogpop_problems* problems,
            const OwnSettingsAt& own_at = nullptr);

}  // namespace dogpop_runs
