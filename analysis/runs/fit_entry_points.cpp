// The fit run's C interface: a survey file's zones, or an array of zones,
// fitted over threads and handed over one by one in input order.
#include <memory>
#include <vector>

#include "analysis/runs/fit_run.h"
#include "analysis/survey_file/survey_file_handle.h"
#include "dogpop_analysis.h"

namespace {

using dogpop_analysis::SurveyZone;
using dogpop_analysis::SurveyZones;

// Reads the caller's array in place, so the array must stay valid until the run returns.
class ArrayInput : public dogpop_runs::ZoneInput {
 public:
  ArrayInput(const dogpop_zone* zones, size_t count) : zones_(zones), count_(count) {}
  size_t count() const override { return count_; }
  // Makes fit_run check each zone's counts itself, as no reader has done so.
  bool counts_checked() const override { return false; }
  // Nothing to keep here: next copies each zone into the run's own storage.
  void hold(size_t) override {}
  // fit_run reads the zones twice, so without this its fitting pass would start past the end of
  // the array.
  void restart() override { next_ = 0; }
  // Has no end test of its own: at most count() calls may follow a restart.
  bool next(size_t, dogpop_zone* counts, dogpop_zone_settings*, bool* has_own) override {
    *counts = zones_[next_++];
    *has_own = false;
    return true;
  }

 private:
  const dogpop_zone* zones_;
  size_t count_, next_ = 0;
};

// A survey file's zones as its reader hands them out, kept or read again
// from the file; each is the file's zone for dogpop_survey_zone_at while it
// is handed over.
class FileInput : public dogpop_runs::ZoneInput {
 public:
  explicit FileInput(const dogpop_survey_file* file) : file_(file) {}
  size_t count() const override { return dogpop_survey_zone_count(file_); }
  bool counts_checked() const override { return true; }
  // Replaces all slots, so no zone may still be waiting to be handed over.
  void hold(size_t slots) override { slots_.assign(slots, SurveyZone{}); }
  // A new reader starts again at the first zone. next and problem use it, so restart must come
  // before either.
  void restart() override { zones_ = std::make_unique<SurveyZones>(file_->read); }
  bool next(size_t slot, dogpop_zone* counts, dogpop_zone_settings* own, bool* has_own) override {
    // The zone stays in its slot after its counts are copied out, because handing needs it once
    // the fit is done.
    SurveyZone& z = slots_[slot];
    if (!zones_->next(&z)) return false;
    *counts = z.counts;
    *own = z.own;
    *has_own = true;
    return true;
  }
  std::string problem() const override {
    // Reading stops early either because the file no longer reads as before or because no zone is
    // left.
    return zones_->changed() ? zones_->changed_problem() : file_->read.name + ": has no zones to fit";
  }
  int handing(size_t slot, size_t index, const std::function<int()>& hand) override {
    // A named object, so that it lives until hand has returned.
    const dogpop_analysis::HandedZone handed(file_, index, &slots_[slot]);
    return hand();
  }

 private:
  const dogpop_survey_file* file_;
  std::unique_ptr<SurveyZones> zones_;
  std::vector<SurveyZone> slots_;
};

}  // namespace

extern "C" {

DOGPOP_ANALYSIS_API int dogpop_fit_survey_file(const dogpop_survey_file* file,
                                               const dogpop_settings* settings,
                                               const dogpop_run_options* options,
                                               dogpop_zone_function each, void* context,
                                               dogpop_problems* problems) {
  // All zero: fit_run then uses default_jobs() threads, reports no progress and has no stop flag
  // to watch.
  const dogpop_run_options none{};
  if (!file) {
    // Without a file the run still goes through fit_run with no zones, so the settings are checked
    // and problems reported as usual, and each is never called.
    ArrayInput nothing(nullptr, 0);
    return dogpop_runs::fit_run(nothing, *settings, options ? *options : none, each, context,
                                problems);
  }
  FileInput input(file);
  return dogpop_runs::fit_run(input, *settings, options ? *options : none, each, context, problems);
}

DOGPOP_ANALYSIS_API int dogpop_fit_zones(const dogpop_zone* zones, size_t count,
                                         const dogpop_settings* settings,
                                         const dogpop_run_options* options,
                                         dogpop_zone_function each, void* context,
                                         dogpop_problems* problems) {
  const dogpop_run_options none{};
  // The input lives on this stack frame, which is enough because fit_run returns only when the run
  // is over.
  ArrayInput input(zones, count);
  return dogpop_runs::fit_run(input, *settings, options ? *options : none, each, context, problems);
}

}  // extern "C"
