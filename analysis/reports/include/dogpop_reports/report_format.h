// The forms a report takes, in one table for every command that writes
// one: `--format NAME` picks a form, and each form but the table also has
// the flag `--NAME` as a short way to ask for it.
#pragma once

#include <optional>
#include <string>

namespace dogpop_cli {

enum class ReportFormat { kTable, kJson, kCsv, kHtml };

struct ReportFormatName {
  ReportFormat format;
  const char* name;
};

constexpr ReportFormatName kReportFormats[] = {{ReportFormat::kTable, "table"},
                                               {ReportFormat::kJson, "json"},
                                               {ReportFormat::kCsv, "csv"},
                                               {ReportFormat::kHtml, "html"}};
constexpr int kReportFormatCount = sizeof kReportFormats / sizeof kReportFormats[0];

// The form `--format NAME` names; nullopt for a name of none.
inline std::optional<ReportFormat> report_format_named(const std::string& name) {
  for (const ReportFormatName& f : kReportFormats) {
    if (name == f.name) return f.format;
  }
  return std::nullopt;
}

}  // namespace dogpop_cli
