// Every report shows each parameter and derived quantity as the analysis
// layer describes it: its key in the CSV and JSON, its label in the table
// and the page, its value with the decimals the description gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "dogpop_reports/fit_page.h"
#include "dogpop_reports/fit_reports.h"
#include "analysis/reports/html_text.h"
#include "report_fixture.h"

namespace dogpop_cli_test {
namespace {

using namespace dogpop_cli;

// Formats the way the plain-text table prints numbers, with an ASCII minus sign; the page's
// expected text comes from report::fixed_text instead, which writes negatives with the typographic
// minus.
std::string with_decimals(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

TEST(QuantityDescriptions, EveryReportShowsEachQuantityAsDescribed) {
  // The fourth zone holds SDOG fixed yet still has a value for every derived quantity, so the
  // ASSERT_TRUE below passes; the second zone would stop there, since three of its derived values
  // are empty.
  const std::vector<ZoneResult> zones = {hand_made_zones()[3]};  // partly fixed, all derived known
  const ZoneResult& z = zones[0];
  const std::string table = format_table(zones);
  const std::string csv = format_csv(zones, 70, {',', true});
  const std::string csv_header = csv.substr(0, csv.find('\n'));
  const nlohmann::json json = nlohmann::json::parse(format_json(zones, 70))["zones"][0];
  const std::string page = format_html(zones, {"f.csv", "", 70});
  for (int d = 0; d < kDerivedCount; ++d) {
    const dogpop_quantity& q = *dogpop_derived_quantity(d);
    ASSERT_TRUE(z.derived[d].value) << q.name;
    const std::string shown = with_decimals(*z.derived[d].value, q.decimals);
    // The comma on each side makes the whole column name match, so a longer name that merely
    // contains this one does not count.
    EXPECT_NE(csv_header.find("," + std::string(q.name) + ","), std::string::npos) << q.name;
    EXPECT_TRUE(json["derived"].contains(q.name)) << q.name;
    const size_t row = table.find("  " + std::string(q.label));
    ASSERT_NE(row, std::string::npos) << q.name;
    // The search stays within this row's line, so the same digits in another row cannot satisfy
    // it.
    EXPECT_NE(table.substr(row, table.find('\n', row) - row).find(shown), std::string::npos) << q.name;
    const std::string cell = "<th scope=\"row\">" + std::string(q.label) + "</th><td>" + q.unit + "</td>";
    const size_t html_row = page.find(cell);
    ASSERT_NE(html_row, std::string::npos) << q.name;
    EXPECT_NE(page.substr(html_row, page.find("</tr>", html_row) - html_row)
                  .find("data-decimals=\"" + std::to_string(q.decimals) + "\">" +
                        report::fixed_text(*z.derived[d].value, q.decimals)),
              std::string::npos)
        << q.name;
  }
  // Parameters are looked up by name in the table and by name plus label on the page, whereas
  // derived quantities go by label alone.
  for (int p = 0; p < kParameterCount; ++p) {
    const dogpop_quantity& q = *dogpop_parameter_quantity(p);
    EXPECT_EQ(json["parameters"][q.name]["unit"], q.unit);
    EXPECT_NE(csv_header.find("," + std::string(q.name) + "_se,"), std::string::npos) << q.name;
    EXPECT_NE(page.find(std::string(q.name) + " <span class=\"meaning\">" + q.label + "</span></th><td>" +
                        q.unit + "</td>"),
              std::string::npos)
        << q.name;
    // The match begins at the newline before the row, so the end of the row is sought from row +
    // 1; searching from row would find that same newline and leave an empty slice.
    const size_t row = table.find("\n  " + std::string(q.name) + " ");
    ASSERT_NE(row, std::string::npos) << q.name;
    EXPECT_NE(table.substr(row, table.find('\n', row + 1) - row).find(with_decimals(z.parameter[p].value, q.decimals)),
              std::string::npos)
        << q.name;
  }
}

}  // namespace
}  // namespace dogpop_cli_test
