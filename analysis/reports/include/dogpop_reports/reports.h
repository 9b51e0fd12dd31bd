// A fit's or a plan's report in the form asked for, whole: what `dogpop fit`
// and `dogpop plan` write and the page offers, from one switch of forms.
#pragma once

#include <string>
#include <vector>

#include "dogpop_reports/fit_page.h"
#include "dogpop_reports/fit_reports.h"
#include "dogpop_reports/plan_page.h"
#include "dogpop_reports/plan_report.h"
#include "dogpop_reports/report_format.h"

namespace dogpop_cli {

// `page` names the HTML page's file, date and coverage target; the JSON and
// CSV take the same target, the CSV its layout from `csv`.
std::string fit_report(ReportFormat format, const std::vector<ZoneResult>& zones,
                       const HtmlReportInfo& page, const CsvLayout& csv = {});

std::string plan_report_in(ReportFormat format, const PlanReport& report, const PlanHtmlInfo& page);

}  // namespace dogpop_cli
