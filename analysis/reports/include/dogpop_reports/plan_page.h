// A plan's report as one self-contained HTML page: the recommendation in
// words at the top, the simulated population, a table of the designs, and
// two charts against effort: how wide total dogs' intervals are and how
// often they hold the truth. Inline SVG, no script, nothing fetched.
#pragma once

#include <string>

#include "dogpop_reports/plan_names.h"

namespace dogpop_cli {

struct PlanHtmlInfo {
  std::string input_name;  // the design file, as the user named it
  std::string date;        // when the plan ran, as it should be shown
};

std::string format_plan_html(const PlanReport& report, const PlanHtmlInfo& info);

}  // namespace dogpop_cli
