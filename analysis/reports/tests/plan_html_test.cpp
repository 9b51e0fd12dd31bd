// The plan's HTML page from hand-made plan results: the recommendation (or
// that none meets the target) said first and in words, the designs' table,
// both charts with one series per compound survey, the file name escaped,
// and the same head and security policy as the fit report's page.
#include <gtest/gtest.h>

#include "dogpop_reports/plan_page.h"
#include "analysis/reports/html_text.h"
#include "dogpop_reports/fit_page.h"
#include "plan_fixture.h"
#include "tests/text_count.h"

namespace dogpop_cli_test {
namespace {

using namespace dogpop_cli;

using dogpop_test::count_of;

// The text from the first `from` up to the next `to`.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return "";
  return text.substr(at, text.find(to, at) - at);
}

const char* const kMarkupFile = "plans/<b>ward</b> & \"7\".toml";

class PlanHtml : public ::testing::Test {
 protected:
  const std::string page = format_plan_html(hand_made_plan(30), {kMarkupFile, "2026-01-05 10:00 UTC"});
  const std::string none = format_plan_html(hand_made_plan(10), {"none.toml", ""});

  std::string row(const std::string& p, int design) const {
    return between(p, "<tr data-design=\"" + std::to_string(design) + "\"", "</tr>");
  }
  std::string chart(const std::string& p, const std::string& css_class) const {
    return between(p, "class=\"line-chart " + css_class + " wide\"", "</svg>");
  }
};

TEST_F(PlanHtml, TheFileNameIsTextNeverMarkup) {
  const std::string escaped = report::escape_html(kMarkupFile);
  EXPECT_EQ(page.find("<b>ward"), std::string::npos);
  EXPECT_NE(page.find("<title>Survey plan: " + escaped + "</title>"), std::string::npos);
  EXPECT_NE(page.find("<b class=\"input\"><bdi>" + escaped + "</bdi></b>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"date\">2026-01-05 10:00 UTC</span>"), std::string::npos);
}

TEST_F(PlanHtml, NothingToFetchAndTheFitReportsPolicy) {
  for (const char* fetches : {"<script", "<link", "<img", "src=", "url(", "@import", "https:"}) {
    EXPECT_EQ(page.find(fetches), std::string::npos) << fetches;
  }
  const std::string fit_page = format_html({}, {"f.csv", "", 70});
  const std::string policy = between(fit_page, "<meta http-equiv=\"Content-Security-Policy\"", ">");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(between(page, "<meta http-equiv=\"Content-Security-Policy\"", ">"), policy);
  // The common style sheet, print rules included, is the fit report's too.
  EXPECT_NE(page.find("@page { size: A4;"), std::string::npos);
  EXPECT_EQ(between(page, "<style>", "@media print"), between(fit_page, "<style>", "@media print"));
}

TEST_F(PlanHtml, TheRecommendationComesFirstInWords) {
  const size_t verdict = page.find("<p class=\"verdict recommended\">");
  ASSERT_NE(verdict, std::string::npos);
  EXPECT_LT(verdict, page.find("<table"));
  EXPECT_NE(page.find("Recommended: <b>2 street surveys, compound survey of 10%</b> (about 20 "
                      "compounds to visit, cost 104 <bdi>USD</bdi>): the 95% profile interval of "
                      "total dogs is 28.4% of the truth wide (median; Monte Carlo range 26.9\u201330.2%) "
                      "and holds the truth in 94.0% \u00b1 1.7% of replicates; 100.0% of "
                      "replicates give it."),
            std::string::npos);
  // TDOG's and SDOG's precision beside it.
  EXPECT_NE(page.find("<li>SDOG (street dogs): median 95% profile interval 113.6% of the truth wide "
                      "(Monte Carlo range 107.6\u2013120.8%), holding the truth in 96.0% \u00b1 "
                      "0.9% of replicates</li>"),
            std::string::npos);
  EXPECT_NE(page.find("The target: a median 95% interval of total dogs at most 30% of the truth "
                      "wide, and intervals of total dogs that hold the truth in at least 93% of "
                      "replicates and are given by at least 90% of them."),
            std::string::npos);
  EXPECT_NE(row(page, 2).find(" class=\"recommended\">"), std::string::npos);
  EXPECT_NE(row(page, 2).find("<td>yes, borderline, recommended</td>"), std::string::npos);
  EXPECT_EQ(count_of(page, "class=\"recommended\""), 1u);
  EXPECT_EQ(page.find("No design meets"), std::string::npos);
  EXPECT_EQ(page.find("coverage %"), std::string::npos);
}

// The recommended design's width of 28.4% has a Monte Carlo range reaching
// over the target of 30%: the page says the answer is not settled at the
// replicates used, what more of them can do, and the cheapest design clear
// of the doubt.
TEST_F(PlanHtml, ABorderlineRecommendationSaysSo) {
  const std::string note = between(page, "<p class=\"notice borderline\">", "</p>");
  EXPECT_LT(page.find("<p class=\"notice borderline\">"), page.find("<table"));
  EXPECT_NE(note.find("so the recommendation is not settled at 200 replicates: the Monte Carlo range of "
                      "its median width, 26.9 to 30.2%, holds the target; four times the replicates would "
                      "halve that range, and a median width on the target itself no number of replicates "
                      "settles. The cheapest design that meets the target "
                      "clear of Monte Carlo error: <b>4 street surveys, compound survey of 10%</b> "
                      "(about 20 compounds to visit, cost 128 <bdi>USD</bdi>)."),
            std::string::npos)
      << note;
  EXPECT_EQ(count_of(page, ", borderline"), 1u) << "in the row of that design alone";
  EXPECT_EQ(none.find("notice borderline"), std::string::npos);
}

// No design reaches the target precision for TDOG or SDOG: said in a
// sentence naming the narrowest.
TEST_F(PlanHtml, PartsThatNoDesignPinsDown) {
  EXPECT_NE(page.find("<p class=\"notice precision\">No design pins SDOG (street dogs) down to 30% "
                      "of the truth (the target for total dogs): its narrowest median 95% "
                      "interval, with 4 street surveys, compound survey of 40%, is 50.0% of the "
                      "truth wide.</p>"),
            std::string::npos);
  EXPECT_EQ(page.find("pins TDOG"), std::string::npos) << "4 surveys at 40% give it 25%";
  PlanReport loose = hand_made_plan(30);
  loose.plan.target_width_percent.reset();
  const std::string untargeted = format_plan_html(loose, {"u.toml", ""});
  EXPECT_EQ(untargeted.find("pins TDOG"), std::string::npos) << "25% is within 100%";
  EXPECT_EQ(untargeted.find("pins SDOG"), std::string::npos) << "50% is within 100%";
}

TEST_F(PlanHtml, NoDesignMeetsTheTargetAndTheClosestIsNamed) {
  EXPECT_EQ(none.find("Recommended:"), std::string::npos);
  EXPECT_EQ(none.find("class=\"recommended\""), std::string::npos);
  EXPECT_NE(none.find("<p class=\"verdict none\"><b>No design meets the target.</b> The closest: "
                      "<b>4 street surveys, compound survey of 40%</b> (about 80 compounds to "
                      "visit, cost 368 <bdi>USD</bdi>): the 95% profile interval of total dogs is 12.5% of "
                      "the truth wide"),
            std::string::npos);
  EXPECT_NE(row(none, 5).find(" class=\"closest\">"), std::string::npos);
  EXPECT_NE(row(none, 5).find("<td>no, the closest</td>"), std::string::npos);
  // Nothing usable at all: nothing to be close to either.
  PlanReport empty = hand_made_plan(10);
  empty.designs = {empty.designs[3]};
  empty.plan.target_width_percent.reset();
  empty.recommendation = recommend(empty.designs);
  const std::string empty_page = format_plan_html(empty, {"e.toml", ""});
  EXPECT_NE(empty_page.find("<b>No design meets the target</b>, and no design gave usable estimates to compare."),
            std::string::npos);
  // Its charts have axes but nothing on them.
  EXPECT_EQ(count_of(empty_page, " wide\" viewBox="), 2u);
  for (const char* kind : {"plan-width", "plan-coverage"}) {
    const std::string svg = chart(empty_page, kind);
    EXPECT_NE(svg.find("class=\"tick\""), std::string::npos) << kind;
    EXPECT_EQ(svg.find("nan"), std::string::npos) << kind;
    EXPECT_EQ(svg.find("inf"), std::string::npos) << kind;
  }
}

TEST_F(PlanHtml, TheTableShowsEveryDesignAndWhatWentWrong) {
  EXPECT_EQ(count_of(page, "<tr data-design="), 6u);
  // Intervals too narrow: warned of above the table and marked in their row.
  const std::string warning = between(page, "<div class=\"notice\">", "</div>");
  EXPECT_NE(warning.find("<li>1 street survey, compound survey of 10%: intervals too narrow: "
                         "total_dogs 88.5% of them held the truth"),
            std::string::npos);
  EXPECT_EQ(count_of(warning, "<li>"), 2u) << "and the design with nothing usable";
  EXPECT_NE(warning.find("<li>2 street surveys, compound survey of 40%: few usable replicates: "),
            std::string::npos);
  EXPECT_NE(row(page, 0).find(">intervals too narrow to trust</td>"), std::string::npos);
  EXPECT_NE(row(page, 0).find("<td>no</td>"), std::string::npos);
  // Unusable replicates are counted by reason; with none usable, no numbers.
  EXPECT_NE(row(page, 1).find(">195</span> of 200<span class=\"iv reasons\">"), std::string::npos);
  EXPECT_NE(row(page, 1).find(">4</span> not identified, <span"), std::string::npos);
  EXPECT_NE(row(page, 1).find(">1</span> not converged</span>"), std::string::npos);
  const std::string lost = row(page, 3);
  EXPECT_NE(lost.find(">0</span> of 200<span class=\"iv reasons\"><span"), std::string::npos);
  EXPECT_NE(lost.find(">200</span> not identified</span>"), std::string::npos);
  EXPECT_EQ(lost.find("not converged"), std::string::npos) << "no reason with no replicates";
  EXPECT_EQ(row(page, 2).find("reasons"), std::string::npos);
  EXPECT_NE(row(page, 1).find("total dogs' interval in <span class=\"n\" data-json=\"quantities.total_dogs.usable_percent\" data-value=\"97.5\" data-decimals=\"1\">97.5</span>%"), std::string::npos);
  EXPECT_EQ(count_of(lost, "<td class=\"num\">\u2013</td>"), 4u);  // 3 widths, holding the truth
  EXPECT_NE(lost.find(">often no interval</td>"), std::string::npos);
  // Numbers keep their exact value and the JSON field they come from.
  EXPECT_NE(row(page, 2).find("data-json=\"quantities.total_dogs.median_width_percent\" data-value=\"" +
                              report::exact_text(28.4) + "\" data-decimals=\"1\">28.4<"),
            std::string::npos);
  EXPECT_NE(row(page, 2).find("data-json=\"cost\" data-value=\"104\" data-decimals=\"0\">104<"),
            std::string::npos);
}

TEST_F(PlanHtml, BothChartsHaveASeriesPerCompoundSurvey) {
  const std::string width = chart(page, "plan-width"), coverage = chart(page, "plan-coverage");
  for (const std::string* c : {&width, &coverage}) {
    EXPECT_EQ(count_of(*c, "<g class=\"series\"><title>compound survey 10%</title>"), 1u);
    EXPECT_EQ(count_of(*c, "<g class=\"series\"><title>compound survey 40%</title>"), 1u);
    // The 40% survey with 2 street surveys had nothing usable: its line
    // breaks there, leaving its two other designs as points.
    EXPECT_EQ(count_of(between(*c, "<title>compound survey 10%</title>", "</g>"), "<polyline"), 1u);
    EXPECT_EQ(count_of(between(*c, "<title>compound survey 40%</title>", "</g>"), "<polyline"), 0u);
  }
  EXPECT_NE(width.find(">target 30%<"), std::string::npos);
  EXPECT_NE(coverage.find(">93%: trusted from here up<"), std::string::npos);
  EXPECT_NE(coverage.find(">95% nominal<"), std::string::npos);
  // Each share holding the truth has its bar (three lines), each width its Monte Carlo range.
  for (const std::string* c : {&width, &coverage}) {
    EXPECT_EQ(count_of(between(*c, "<title>compound survey 40%</title>", "</g>"), "<line "), 6u);
  }
  // Without a target width there is no target line, and the caption says so.
  PlanReport untargeted = hand_made_plan(30);
  untargeted.plan.target_width_percent.reset();
  const std::string plain = format_plan_html(untargeted, {"u.toml", ""});
  EXPECT_EQ(chart(plain, "plan-width").find(">target"), std::string::npos);
  EXPECT_NE(plain.find("The design file gives no target width."), std::string::npos);
}

TEST_F(PlanHtml, SameResultsSameBytes) {
  EXPECT_EQ(page, format_plan_html(hand_made_plan(30), {kMarkupFile, "2026-01-05 10:00 UTC"}));
}

}  // namespace
}  // namespace dogpop_cli_test
