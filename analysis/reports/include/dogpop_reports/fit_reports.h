// The three forms of the report: a table for people, one JSON document and
// one CSV row per zone for programs and spreadsheets. Each returns the whole
// text, the same bytes for the same results.
#pragma once

#include <string>
#include <vector>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli {

// Written into every JSON document; raised when its layout changes.
constexpr int kJsonFormatVersion = 1;

std::string format_table(const std::vector<ZoneResult>& zones);
// Each zone's coverage of all dogs is also judged against `coverage_target`
// (percent): "below target", "above target" or "cannot tell".
std::string format_json(const std::vector<ZoneResult>& zones, double coverage_target);
// The results CSV as a spreadsheet opens it: UTF-8 with a byte-order mark,
// CRLF line ends, `separator` between cells and, with ';', the decimal
// comma of the locales whose spreadsheets use ';'; the short set of
// columns unless all are asked for. In the short set every estimate, error
// and interval end has the decimals its standard error supports (two
// significant digits of the error, at most the decimals the table shows);
// the whole set keeps ten significant digits, for programs.
struct CsvLayout {
  char separator = ',';
  bool all_columns = false;
};
std::string format_csv(const std::vector<ZoneResult>& zones, double coverage_target,
                       const CsvLayout& layout = {});

// The separators an option may name (",", ";", "tab"), and the character named.
std::vector<std::string> csv_separator_names();
char csv_separator_named(const std::string& name);

// The same reports zone by zone, as a run hands its zones over, for memory
// that does not grow with the zones: the pieces in order give the bytes of
// the whole-run forms above.
// The table: each zone's block, after a blank line from the one before.
std::string table_zone(const ZoneResult& zone);
inline std::string table_zone_after(size_t index) { return index == 0 ? "" : "\n"; }
// CSV: the header row, then a row per zone.
std::string csv_header(const CsvLayout& layout = {});
std::string csv_row(const ZoneResult& zone, double coverage_target, const CsvLayout& layout = {});
// JSON: what the run says of every zone (taken from the first, as every zone
// of a run shares its settings; none for a run without zones), each zone,
// and the document's close.
std::string json_head(const std::vector<ZoneResult>& first, double coverage_target);
std::string json_zone(const ZoneResult& zone, bool first);
std::string json_tail(bool any_zone);

}  // namespace dogpop_cli
