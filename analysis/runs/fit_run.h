// A fit run inside the analysis layer: the settings checked once, every zone
// against them before any is fitted, then the zones fitted over threads and
// handed over in input order with a window of results per job.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "dogpop_analysis.h"

namespace dogpop_runs {

// The run's zones, read in input order from the first: once to check them
// all, once again to fit them, so an input need hold none of them.
class ZoneInput {
 public:
  virtual ~ZoneInput() = default;
  virtual size_t count() const = 0;
  // Whether the input's reader checked every zone's counts already (a
  // survey file's).
  virtual bool counts_checked() const = 0;
  // Room for `slots` zones read and not yet handed over.
  virtual void hold(size_t slots) = 0;
  // From the first zone again.
  virtual void restart() = 0;
  // Reads the next zone into slot `slot`: its counts and, when it has any,
  // its own settings (*has_own). False when the input ended early or no
  // longer reads as it did; problem() then says why.
  virtual bool next(size_t slot, dogpop_zone* counts, dogpop_zone_settings* own,
                    bool* has_own) = 0;
  virtual std::string problem() const { return ""; }
  // The zone in `slot` is handed over, as zone `index`, for the time of
  // `hand`: the caller may read it from its input then.
  virtual int handing(size_t slot, size_t index, const std::function<int()>& hand) {
    (void)slot, (void)index;
    return hand();
  }
};

// As dogpop_fit_zones over `input`. Each zone is fitted with the run's
// settings and its own in their place.
int fit_run(ZoneInput& input, const dogpop_settings& settings, const dogpop_run_options& options,
            dogpop_zone_function each, void* context, dogpop_problems* problems);

}  // namespace dogpop_runs
