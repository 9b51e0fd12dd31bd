// Any bytes through everything `dogpop fit` does: read, plan, fit, report in
// all four formats. The reports must be UTF-8 and the JSON must read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dogpop_run_setup/parallel_fits.h"
#include "dogpop_reports/fit_reports.h"
#include "dogpop_reports/fit_page.h"
#include "dogpop_run_setup/survey_input.h"
#include "dogpop_run_setup/settings_file.h"
#include "fuzz/fuzz_checks.h"

namespace {

// A fit with intervals takes thousands of evaluations: the first zones are
// enough to reach every path, and keep each input quick.
constexpr size_t kZonesFitted = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses whether profile intervals (and their curves) are run.
  const bool intervals = (data[0] & 1) != 0;
  dogpop_cli::SurveyInput file = dogpop_cli::read_survey_text(
      std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "fuzz.csv");
  if (!file.problems.empty()) return 0;
  if (file.zones.size() > kZonesFitted) file.zones.resize(kZonesFitted);

  dogpop_cli::AnalysisRequest options;
  options.intervals = intervals;
  options.curves = intervals && (data[0] & 2) != 0;  // as for the HTML report
  const dogpop_settings settings =
      dogpop_cli::analysis_settings(dogpop_cli::UserSettings{}, options);
  std::vector<dogpop_cli::SurveyFileZone> zones;
  for (const dogpop_cli::SurveyFileZone& z : file.zones) {
    if (dogpop_cli::setup_problem(z, settings).empty()) zones.push_back(z);
  }
  const std::vector<dogpop_cli::ZoneResult> results =
      dogpop_cli::analyse_zones(zones, settings, 1);
  dogpop_fuzz::require(results.size() == zones.size(), "one result per zone");

  dogpop_fuzz::require_utf8(dogpop_cli::format_table(results), "the table is UTF-8");
  dogpop_fuzz::require_utf8(dogpop_cli::format_csv(results, dogpop_cli::kDefaultCoverageTarget), "the CSV is UTF-8");
  const std::string json = dogpop_cli::format_json(results, dogpop_cli::kDefaultCoverageTarget);
  dogpop_fuzz::require_utf8(json, "the JSON is UTF-8");
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  dogpop_fuzz::require(!doc.is_discarded() && doc["zones"].size() == results.size(),
                       "the JSON reads back with every zone");
  dogpop_cli::HtmlReportInfo info;
  info.input_name = "fuzz.csv";
  dogpop_fuzz::require_utf8(dogpop_cli::format_html(results, info), "the HTML page is UTF-8");
  return 0;
}
