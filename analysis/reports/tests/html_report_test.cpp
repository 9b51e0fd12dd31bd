// The HTML page from hand-made results: every zone's kind of outcome shown
// plainly, names escaped, numbers kept exactly for programs that read it.
#include <gtest/gtest.h>

#include "analysis/reports/html_text.h"
#include "dogpop_reports/fit_page.h"
#include "report_fixture.h"
#include "tests/text_count.h"

namespace dogpop_cli_test {
namespace {

using namespace dogpop_cli;

using dogpop_test::count_of;

// Members are initialised in the order they are declared and page is built from zones, so zones
// must stay first. The framework makes a new fixture for each test, so no test sees another's
// changes.
class HtmlReport : public ::testing::Test {
 protected:
  const std::vector<ZoneResult> zones = hand_made_zones();
  const std::string page = format_html(zones, {"field/<zones>.csv", "2026-01-05 10:00 UTC", 70});

  std::string section(int zone) const {
    // Tests number zones from 0, the page's ids from 1, so section(0) looks for zone-1. The
    // closing quote in the search text keeps zone-1 from matching zone-10.
    const size_t at = page.find("<section class=\"zone\" id=\"zone-" + std::to_string(zone + 1) + "\"");
    EXPECT_NE(at, std::string::npos);
    // If the section is missing, at is npos and substr throws, so the test fails here instead of
    // searching unrelated text.
    return page.substr(at, page.find("</section>", at) - at);
  }
  std::string overview_row(int zone) const {
    // data-zone counts from 0, unlike the section ids, so nothing is added. Cutting at the row's
    // end keeps a match from coming out of another zone's row.
    const size_t at = page.find("<tr data-zone=\"" + std::to_string(zone) + "\">");
    EXPECT_NE(at, std::string::npos);
    return page.substr(at, page.find("</tr>", at) - at);
  }
};

TEST_F(HtmlReport, NamesAreTextNeverMarkup) {
  // The absences alone would also hold if the names were dropped, so the checks after them require
  // the escaped names to be present.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>North"), std::string::npos);
  EXPECT_EQ(page.find("<zones>"), std::string::npos);
  const std::string escaped = report::escape_html(kMarkupZoneName);
  EXPECT_NE(section(0).find("<h2>Zone <bdi>" + escaped + "</bdi></h2>"), std::string::npos);
  EXPECT_NE(overview_row(0).find(escaped), std::string::npos);
  // Spelled out by hand rather than through escape_html, so this fails even if that function stops
  // escaping.
  EXPECT_NE(page.find("field/&lt;zones&gt;.csv"), std::string::npos);
}

TEST_F(HtmlReport, NothingToFetch) {
  // Plain http: is not in the list because each drawing carries the SVG namespace, an http name
  // that browsers do not fetch.
  for (const char* fetches : {"<script", "<link", "<img", "src=", "url(", "@import", "https:"}) {
    EXPECT_EQ(page.find(fetches), std::string::npos) << fetches;
  }
  // default-src is the fallback for the kinds of fetch a policy does not name, so 'none' makes the
  // browser refuse those as well.
  EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
}

TEST_F(HtmlReport, OverviewJudgesEachZoneAgainstTheTarget) {
  // The verdict follows from where the whole interval lies against 70: zone 0 ends at 65, below
  // it, and zone 3 starts at 78, above it.
  EXPECT_NE(overview_row(0).find(">below target</td>"), std::string::npos);  // 55 .. 65
  EXPECT_NE(overview_row(1).find(">cannot tell</td>"), std::string::npos);   // no coverage
  EXPECT_NE(overview_row(2).find(">cannot tell</td>"), std::string::npos);   // did not converge
  EXPECT_NE(overview_row(2).find("did not converge"), std::string::npos);
  EXPECT_NE(overview_row(3).find(">above target</td>"), std::string::npos);  // 78 .. 92
  EXPECT_NE(page.find("3 of 4 converged"), std::string::npos);
  // What the campaign needs, in one line before the table.
  const size_t needs = page.find("<p class=\"needs\">4 zones against the 70% target: <b>1 below it</b>, with "
                                 "<b>about 48 more dogs to vaccinate</b> in it; <b>2 where more surveys would "
                                 "decide the verdict</b> (<a href=\"#zone-2\">");
  // ASSERT rather than EXPECT, because needs is the starting offset of the next search.
  ASSERT_NE(needs, std::string::npos);
  EXPECT_NE(page.find("; 1 above it. 1 zone did not converge.</p>", needs), std::string::npos);
  EXPECT_LT(needs, page.find("<table class=\"overview\">"));
  // A lower target moves zone 0 above it.
  std::vector<ZoneResult> judged = zones;
  // Each zone stores its own verdict and target, so the copies are judged again at the same 50
  // that the page is given. The interval of zone 0, 55 to 65, then lies wholly above the target.
  for (ZoneResult& z : judged) judge(50, &z);
  const std::string lower = format_html(judged, {"f.csv", "", 50});
  EXPECT_NE(lower.find("4 zones against the 50% target: none below it; <b>2 where"), std::string::npos);
  EXPECT_NE(lower.find("; 2 above it."), std::string::npos);
}

// After the zones' table, each under its zone: a warning that several zones
// share is said once, with the zones listed.
TEST_F(HtmlReport, WarningsFollowTheTableUnderTheirZones) {
  const size_t list = page.find("<dl class=\"warnings\">");
  ASSERT_NE(list, std::string::npos);
  EXPECT_LT(page.find("<table class=\"overview\">"), list);
  // Cut down to the list, because the technical wording that must be absent here does appear
  // elsewhere on the page.
  const std::string items = page.substr(list, page.find("</dl>", list) - list);
  // In plain words here; the technical wording stays in the zone's section.
  EXPECT_NE(items.find("<dd>street dogs could be anywhere from 0 to 96; one more street survey"), std::string::npos);
  EXPECT_EQ(items.find("SDOG: the interval reaches the lower bound"), std::string::npos);
  EXPECT_NE(section(0).find("SDOG: the interval reaches the lower bound"), std::string::npos);
  // Link, line break and warning are matched as one string, which proves that the warning stands
  // directly under Ward 3.
  EXPECT_NE(items.find("href=\"#zone-3\"><bdi>Ward 3</bdi></a></dt>\n<dd>did not converge"), std::string::npos);

  std::vector<ZoneResult> shared = zones;
  // Copying the warnings word for word makes zones 0 and 3 share them. The text must then appear
  // once, under a heading that joins both links with "and".
  shared[3].plain_warnings = shared[0].plain_warnings;
  const std::string twice = format_html(shared, {"f.csv", "", 70});
  const std::string& said = shared[0].plain_warnings.at(0);
  EXPECT_EQ(count_of(twice, "<dd>" + report::escape_html(said) + "</dd>"), 1u);
  EXPECT_NE(twice.find("</a> and <a href=\"#zone-4\">"), std::string::npos);
}

TEST_F(HtmlReport, AnEstimatedZoneHasItsCurvesAndSurveys) {
  const std::string s = section(0);
  // Three is the full set of profiles; zones with a fixed or unidentified parameter show fewer.
  EXPECT_EQ(count_of(s, "class=\"line-chart profile wide\""), 3u);
  EXPECT_EQ(count_of(s, "class=\"dot-plot street wide\""), 1u);
  // Only survey 2 (95 counted, 58 ± 12 expected) is off the fit.
  EXPECT_EQ(count_of(s, "unmarked off the fit"), 1u);
  // "unmarked off the fit" contains "marked off the fit", so the angle brackets are needed to
  // count only labels that consist of the shorter phrase.
  EXPECT_EQ(count_of(s, ">marked off the fit<"), 0u);
  EXPECT_NE(s.find("lower end is the bound"), std::string::npos);
  EXPECT_EQ(s.find("class=\"notice\"><b>"), std::string::npos);
}

// Each zone lacks charts for a different reason: in zone 1 SDOG is not identified, in zone 2 the
// fit did not converge, and in zone 3 the user fixed SDOG.
TEST_F(HtmlReport, ZonesWithoutAProfileSayWhy) {
  const std::string unknown = section(1);
  EXPECT_EQ(count_of(unknown, "class=\"line-chart profile wide\""), 1u);  // TDOG only
  EXPECT_NE(unknown.find("SDOG is not identified: no marked dog was counted on any street survey"),
            std::string::npos);
  EXPECT_NE(unknown.find("Total dogs cannot be estimated: depends on SDOG"), std::string::npos);
  EXPECT_NE(unknown.find("No street surveys to compare"), std::string::npos);

  const std::string lost = section(2);
  EXPECT_NE(lost.find("The fit did not converge</b> (did not converge: the budget"), std::string::npos);
  // Looks for any drawing at all, so the street plot must be gone along with the profiles.
  EXPECT_EQ(lost.find("<svg"), std::string::npos);

  const std::string held = section(3);
  EXPECT_NE(held.find("Held fixed by the user, not estimated: SDOG = 30.0 dogs."), std::string::npos);
  EXPECT_NE(held.find("SDOG is fixed at 30.0 dogs, so it has no profile."), std::string::npos);
  // Fixing SDOG removes its own profile only; the other two and the street comparison remain.
  EXPECT_EQ(count_of(held, "class=\"line-chart profile wide\""), 2u);
  EXPECT_EQ(count_of(held, "class=\"dot-plot street wide\""), 1u);
}

// data-json gives the value's path, data-value the number itself, and data-decimals the rounding
// of the visible text: a standard error of 3 with 2 decimals shows as 3.00.
TEST_F(HtmlReport, NumbersCarryTheirExactValue) {
  const std::string row = overview_row(0);
  EXPECT_NE(row.find("data-json=\"derived.total_dogs.estimate\" data-value=\"480\" data-decimals=\"0\">480<"),
            std::string::npos);
  EXPECT_NE(row.find("data-json=\"derived.coverage_all_dogs.interval.lower\" data-value=\"55\""),
            std::string::npos);
  EXPECT_NE(section(0).find("data-json=\"parameters.CUM.se\" data-value=\"3\" data-decimals=\"2\">3.00<"),
            std::string::npos);
}

// The zones are built anew, so output that depended on memory addresses or the current time could
// differ. The time on the page comes in as an argument.
TEST_F(HtmlReport, SameResultsSameBytes) {
  EXPECT_EQ(page, format_html(hand_made_zones(), {"field/<zones>.csv", "2026-01-05 10:00 UTC", 70}));
}

// A page of up to 200 zones draws everything; past that it is light enough
// to open: no charts, a table per zone, some 2.3 kB a zone.
TEST(HtmlReportSize, ManyZonesMakeALightPage) {
  const std::string drawn = format_html(many_zones(200), {"f.csv", "", 70});
  const std::string four = format_html(hand_made_zones(), {"f.csv", "", 70});
  // 200 zones are held to 50 times the four hand-made ones, so the chart count must match exactly.
  EXPECT_EQ(count_of(drawn, "class=\"line-chart profile wide\""), 50 * count_of(four, "class=\"line-chart profile wide\""));
  // Greater than the product less one means at least 50 times as many.
  EXPECT_GT(count_of(drawn, "data-json="), 50 * count_of(four, "data-json=") - 1);
  EXPECT_EQ(drawn.find("the page is kept light"), std::string::npos);
  // 201 is the first count over the limit; together with the 200 above it pins both sides of the
  // switch.
  const std::string light = format_html(many_zones(201), {"f.csv", "", 70});
  EXPECT_EQ(count_of(light, "<svg"), 0u);
  EXPECT_EQ(count_of(light, "data-json="), 0u);
  EXPECT_EQ(count_of(light, "<section class=\"zone\""), 201u);
  EXPECT_NE(light.find("With 201 zones (more than 200), the page is kept light"), std::string::npos);
  // The allowance of 3000 bytes a zone, 603,000 in all, also has to cover the parts of the page
  // that belong to no zone.
  EXPECT_LT(light.size(), 201u * 3000);
  EXPECT_TRUE(page_draws_curves(200));
  EXPECT_FALSE(page_draws_curves(201));
}

}  // namespace
}  // namespace dogpop_cli_test
