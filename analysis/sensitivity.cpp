#include "analysis/sensitivity.h"


#include "analysis/coverage_target.h"
#include "analysis/fit_settings.h"
#include "analysis/model_choice.h"
#include "analysis/quantiles.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_setup.h"
#include "dogpop_text/number_text.h"

namespace dogpop_analysis {
namespace {

using dogpop_text::fixed;

// "512 (470 to 560)", or why there is no value.
std::string quantity(const DerivedResult& d, int decimals, const char* unit) {
  if (!d.value) return d.note.empty() ? "unknown" : d.note;
  std::string out = fixed(*d.value, decimals) + unit;
  if (d.interval) {
    out += " (" + fixed(d.interval->lower, decimals) + " to " + fixed(d.interval->upper, decimals) + unit + ")";
  }
  return out;
}

std::string row_text(const SensitivityRow& row) {
  const std::string head = "mark retention " + dogpop_text::significant(row.mark_retention) +
                           "%, marked sighting ratio " +
                           dogpop_text::significant(row.marked_sighting_ratio) + ": ";
  if (!row.converged) return std::string(head) + "the fit did not converge";
  return std::string(head) + "total dogs " + quantity(row.total_dogs, 0, "") + ", coverage " +
         quantity(row.coverage, 1, "%") + ", " + verdict_words(row.verdict);
}

}  // namespace

std::vector<SensitivityRow> sensitivity_rows(const dogpop_zone& zone, const dogpop_settings& settings) {
  std::vector<SensitivityRow> rows;
  for (const double retention : kSensitivityRetentions) {
    for (const double ratio : kSensitivityRatios) {
      SensitivityRow row;
      row.mark_retention = retention;
      row.marked_sighting_ratio = ratio;
      FitSettings fit = fit_settings(settings);
      fit.mark_retention = retention;
      fit.marked_sighting_ratio = ratio;
      const ZoneData data = corrected_zone(zone, fit);
      ZoneSetup setup;
      if (set_up_zone(data, fit, &setup)) {  // this pair refused: unfitted
        row.text = row_text(row);
        rows.push_back(row);
        continue;
      }
      AnalysisOptions options;
      options.profile_drop = profile_drop(fit.level);
      ZoneResult r = analyse_zone_with_model(data, setup, options, fit.model);
      judge_against_target(settings.coverage_target, data.marked(), &r);
      row.converged = r.converged;
      row.total_dogs = r.derived[kTotalDogs];
      row.coverage = r.derived[kCoverageAll];
      row.verdict = r.verdict;
      row.text = row_text(row);
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace dogpop_analysis
