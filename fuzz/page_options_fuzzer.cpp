// Any bytes as the page's option object, for a fit and for a plan (the text
// window.dogpop.fit and window.dogpop.plan hand the module): never an
// exception, one UTF-8 line for any refusal, and options taken are options
// the analysis layer accepts, with at most the page's workers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dogpop_reports/printable_text.h"
#include "fuzz/fuzz_checks.h"
#include "web/page_options.h"

namespace {

// The example design's shape, small: the options change its replicates and seed.
const char kDesign[] =
    "[population]\nTDOG = 600\nSDOG = 100\nmarked_percent = 60\nCUM = 40\nCM = 30\nUOV = 60\n"
    "PSEEN = 50\n[design]\nstreet_surveys = [1, 2]\ncompound_survey_percent = [10, 20]\n";

void require_one_line(const std::string& message) {
  const std::string shown = dogpop_cli::escape_control_characters(message);
  dogpop_fuzz::require_utf8(shown, "messages are UTF-8 once shown");
  dogpop_fuzz::require(shown.find('\n') == std::string::npos, "one message is one line");
}

void require_jobs(int jobs) {
  dogpop_fuzz::require(jobs >= 0 && jobs <= dogpop_cli::kMaxPageJobs,
                       "the workers taken are at most the page's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  dogpop_cli::PageFitOptions fit;
  const std::string fit_problem = dogpop_cli::read_page_fit_options(text, &fit);
  require_one_line(fit_problem);
  if (fit_problem.empty()) {
    require_jobs(fit.jobs);
    dogpop_problems problems;
    dogpop_fuzz::require(dogpop_check_settings(&fit.settings, &problems) == 0,
                         "options taken are settings the analysis layer takes");
  }

  dogpop_cli::PlanDesign design;
  dogpop_fuzz::require(dogpop_cli::read_plan_design(kDesign, "d.toml", &design).empty(),
                       "the harness's design is read");
  int jobs = -1;
  const std::string plan_problem = dogpop_cli::read_page_plan_options(text, "d.toml", &design, &jobs);
  require_one_line(plan_problem);
  if (plan_problem.empty()) {
    require_jobs(jobs);
    dogpop_fuzz::require(design.seed <= dogpop_cli::kMaxSeed, "a seed taken is in range");
    dogpop_fuzz::require(dogpop_cli::plan_size_problem(design, "d.toml").empty(),
                         "a plan taken is one of a size that runs");
  }
  return 0;
}
