// Any bytes through everything `dogpop plan` does: read the design file,
// check its size, simulate and fit, summarise and recommend, report in all
// four formats. A refused file is named by file and line; the reports must
// be UTF-8, and the JSON and CSV must read back with every design. The
// same bytes as a --seed are taken only as the decimal number they spell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "dogpop_text/csv_reader.h"
#include "dogpop_run_setup/design_file.h"
#include "dogpop_reports/plan_page.h"
#include "dogpop_reports/plan_report.h"
#include "dogpop_reports/plan_names.h"
#include "fuzz/fuzz_checks.h"

namespace {

// Each fit with intervals takes milliseconds: a few designs and replicates
// reach every path of the summaries and reports and keep each input quick.
constexpr size_t kStreetCountsRun = 2;
constexpr size_t kSharesRun = 2;
constexpr int kReplicatesRun = 3;

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::uint64_t seed = 0;
  if (dogpop_cli::parse_seed(text, &seed).empty()) {
    dogpop_fuzz::require(std::to_string(seed) == text && seed <= dogpop_cli::kMaxSeed,
                         "a seed taken is the decimal number it spells, in range");
  }

  // The values the page's plan form shows, from the same TOML reader: every
  // text UTF-8, and any file the design reader takes is read for them too.
  dogpop_cli::DesignValues values;
  const std::string values_problem = dogpop_cli::read_design_values(text, "fuzz.toml", &values);
  for (const auto& [key, texts] : values) {
    dogpop_fuzz::require_utf8(key, "a design value's key is UTF-8");
    for (const std::string& t : texts) dogpop_fuzz::require_utf8(t, "a design value is UTF-8");
  }

  dogpop_cli::PlanDesign design;
  const std::string problem = dogpop_cli::read_plan_design(text, "fuzz.toml", &design);
  dogpop_fuzz::require(!problem.empty() || values_problem.empty(),
                       "a design file the reader takes gives its values");
  if (!problem.empty()) {
    dogpop_fuzz::require(starts_with(problem, "fuzz.toml:") && problem.size() > 10 &&
                             problem[10] >= '1' && problem[10] <= '9',
                         "a refused design file is named by file and line");
    return 0;
  }
  dogpop_fuzz::require(dogpop_cli::plan_size_problem(design, "fuzz.toml").empty(),
                       "a design file read is a plan of a size that runs");
  design.street_surveys.resize(std::min(design.street_surveys.size(), kStreetCountsRun));
  design.compound_survey_percent.resize(
      std::min(design.compound_survey_percent.size(), kSharesRun));
  design.replicates = std::min(design.replicates, kReplicatesRun);

  const dogpop_cli::PlanReport report = dogpop_cli::run_plan(design, 1);
  const size_t designs = design.street_surveys.size() * design.compound_survey_percent.size();
  dogpop_fuzz::require(report.designs.size() == designs, "one summary per design");
  for (const dogpop_cli::DesignSummary& d : report.designs) {
    for (const dogpop_cli::QuantitySummary& q : d.quantity) {
      dogpop_fuzz::require(q.usable_percent >= 0 && q.usable_percent <= 100,
                           "a usable share is a percentage");
      dogpop_fuzz::require(!q.coverage_percent || *q.coverage_percent <= q.usable_percent + 1e-9,
                           "no more intervals hold the truth than there are intervals");
    }
    dogpop_fuzz::require(!d.meets_target || d.quantity[dogpop_cli::kPlanTotalDogs].usable_percent >=
                                                dogpop_cli::kMinUsablePercent,
                         "a design that meets the target has enough usable replicates");
  }

  dogpop_fuzz::require_utf8(dogpop_cli::format_plan_table(report), "the table is UTF-8");
  const std::string csv = dogpop_cli::format_plan_csv(report);
  dogpop_fuzz::require_utf8(csv, "the CSV is UTF-8");
  dogpop_analysis::CsvTable table;
  dogpop_analysis::CsvError error;
  dogpop_fuzz::require(dogpop_analysis::read_csv(csv, &table, &error) &&
                           table.rows.size() == designs + 1,
                       "the CSV reads back with a row per design");
  const std::string json = dogpop_cli::format_plan_json(report);
  dogpop_fuzz::require_utf8(json, "the JSON is UTF-8");
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  dogpop_fuzz::require(!doc.is_discarded() && doc["designs"].size() == designs,
                       "the JSON reads back with every design");
  dogpop_fuzz::require_utf8(dogpop_cli::format_plan_html(report, {"fuzz.toml", ""}),
                            "the HTML page is UTF-8");
  return 0;
}
