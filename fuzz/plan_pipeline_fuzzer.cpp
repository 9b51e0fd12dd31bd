// Any bytes through everything `dogpop plan` does: read the design file,
// check its size, simulate and fit, summarise and recommend, report in all
// four formats. A refused file is named by file and line; the reports must
// be UTF-8, and the JSON and CSV must read back with every design. The
// same bytes as a --seed are taken only as the decimal number they spell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "dogpop_text/bounded_file_read.h"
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

bool same_design(const dogpop_cli::PlanDesign& a, const dogpop_cli::PlanDesign& b) {
  const auto costs = [](const std::optional<dogpop_runs::DesignCosts>& c) {
    return c ? std::make_tuple(true, c->street_survey, c->compound_survey_percent, c->currency)
             : std::make_tuple(false, 0.0, 0.0, std::string());
  };
  return std::memcmp(&a.population, &b.population, sizeof a.population) == 0 &&
         a.dogs_per_compound == b.dogs_per_compound && a.street_surveys == b.street_surveys &&
         a.compound_survey_percent == b.compound_survey_percent && a.replicates == b.replicates &&
         a.seed == b.seed && a.roaming == b.roaming && a.intervals == b.intervals &&
         a.model == b.model && a.target_width_percent == b.target_width_percent &&
         costs(a.costs) == costs(b.costs);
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
  for (const dogpop_cli::DesignValue& v : values) {
    dogpop_fuzz::require_utf8(v.key, "a design value's key is UTF-8");
    for (const std::string& t : v.texts) dogpop_fuzz::require_utf8(t, "a design value is UTF-8");
    dogpop_fuzz::require_utf8(v.line, "a design entry's TOML line is UTF-8");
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
  // Written back from its entries (within a small file's limits, as its
  // numbers may take more digits), the design reads as the same design.
  if (const std::string back = dogpop_cli::design_text(values);
      dogpop_analysis::check_text_limits(back, "back.toml", dogpop_analysis::kSmallFileLimits)
          .empty()) {
    dogpop_cli::PlanDesign again;
    const std::string again_problem = dogpop_cli::read_plan_design(back, "back.toml", &again);
    dogpop_fuzz::require(again_problem.empty() && same_design(design, again),
                         "a design written back from its entries reads as the same design");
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
