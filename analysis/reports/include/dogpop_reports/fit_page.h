// The report as one self-contained HTML page: an overview of every zone,
// coverage against the campaign's target, dogs per zone, and a section per
// zone with its estimates, profile curves and street surveys. Charts are
// inline SVG; the page fetches nothing and needs no script to be read.
#pragma once

#include <string>
#include <vector>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli {

struct HtmlReportInfo {
  std::string input_name;  // the survey file, as the user named it
  std::string date;        // when the fits ran, as it should be shown
  double coverage_target = kDefaultCoverageTarget;
};

std::string format_html(const std::vector<ZoneResult>& zones, const HtmlReportInfo& info);

// Whether a page of this many zones draws their profile curves (a page of
// thousands is kept light, without them).
bool page_draws_curves(size_t zone_count);

}  // namespace dogpop_cli
