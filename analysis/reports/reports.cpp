/*
 * Routes fit results and plan reports to the formatter for the requested format, with one switch
 * for each kind of report.
 */
#include "dogpop_reports/reports.h"

namespace dogpop_cli {

// Only HTML takes the whole page info; JSON and CSV read just its coverage target.
std::string fit_report(ReportFormat format, const std::vector<ZoneResult>& zones,
                       const HtmlReportInfo& page, const CsvLayout& csv) {
  switch (format) {
    case ReportFormat::kTable: return format_table(zones);
    case ReportFormat::kJson: return format_json(zones, page.coverage_target);
    case ReportFormat::kCsv: return format_csv(zones, page.coverage_target, csv);
    case ReportFormat::kHtml: return format_html(zones, page);
  }
  // Reached only when format holds a value outside the four cases above.
  return "";
}

std::string plan_report_in(ReportFormat format, const PlanReport& report, const PlanHtmlInfo& page) {
  switch (format) {
    case ReportFormat::kTable: return format_plan_table(report);
    case ReportFormat::kJson: return format_plan_json(report);
    case ReportFormat::kCsv: return format_plan_csv(report);
    case ReportFormat::kHtml: return format_plan_html(report, page);
  }
  return "";
}

}  // namespace dogpop_cli
