// `dogpop fit --html` and the coverage target as a user runs them: the page
// is written whole or not at all, bad input gets the errors every format
// gets, and the target's words reach the JSON and CSV reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "dogpop_text/csv_reader.h"
#include "run_command.h"
#include "tests/text_count.h"

namespace dogpop_cli_test {
namespace {

using nlohmann::json;

const std::string kExample = DOGPOP_EXAMPLES "/survey_zones.csv";

using dogpop_test::count_of;

TEST(HtmlCommand, WritesOnePageWithEveryZone) {
  const std::string target = temp_file("report.html", "old report\n");
  const CommandResult r = run_dogpop({"fit", kExample, "--html", "-o", target});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string page = read_file(target);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
  EXPECT_EQ(count_of(page, "<section class=\"zone\""), 6u);
  EXPECT_NE(page.find("<b class=\"input\"><bdi>" + kExample + "</bdi></b>"), std::string::npos);
  // Standard output gets the same page when no file is named.
  const CommandResult to_stdout = run_dogpop({"fit", kExample, "--html"});
  EXPECT_EQ(to_stdout.out.substr(0, 200), page.substr(0, 200));
}

TEST(HtmlCommand, DateFromSourceDateEpochMakesItReproducible) {
  setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
  const CommandResult a = run_dogpop({"fit", kExample, "--html", "--jobs", "1"});
  const CommandResult b = run_dogpop({"fit", kExample, "--html", "--jobs", "4"});
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_NE(a.out.find("<span class=\"date\">2026-01-01 00:00 UTC</span>"), std::string::npos);
  EXPECT_TRUE(a.out == b.out);  // a page too long to print
}

TEST(HtmlCommand, BadInputGetsTheSameErrorsAndLeavesNoReport) {
  const std::string broken = temp_file(
      "broken.csv",
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n"
      "north,20,x,20,18,12,45,63,42\n");
  const std::string dir = temp_file("", "");
  const std::string fresh = dir + "/never.html";
  const CommandResult as_json = run_dogpop({"fit", broken, "--json"});
  const CommandResult as_html = run_dogpop({"fit", broken, "--html", "-o", fresh});
  EXPECT_EQ(as_html.status, 2);
  EXPECT_EQ(as_html.err, as_json.err);
  EXPECT_FALSE(as_html.err.empty());
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // An older report stays as it was, and nothing half-written lies beside it.
  const std::string old = temp_file("kept.html", "<p>old</p>\n");
  const size_t files_before = std::distance(std::filesystem::directory_iterator(dir), {});
  EXPECT_EQ(run_dogpop({"fit", broken, "--html", "-o", old}).status, 2);
  EXPECT_EQ(run_dogpop({"fit", kExample, "--html", "--fix", "CUM=200", "-o", old}).status, 2);
  EXPECT_EQ(read_file(old), "<p>old</p>\n");
  EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {})), files_before);
  const CommandResult no_dir = run_dogpop({"fit", kExample, "--html", "-o", "/nonexistent/dir/r.html"});
  EXPECT_EQ(no_dir.status, 2);
  EXPECT_NE(no_dir.err.find("cannot create a file beside /nonexistent/dir/r.html"), std::string::npos);
}

TEST(HtmlCommand, UsageErrors) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fit", kExample, "--html", "--json"},
        {"fit", kExample, "--html", "--csv"},
        {"fit", kExample, "--coverage-target", "150"},
        {"fit", kExample, "--coverage-target", "-1"},
        {"fit", kExample, "--coverage-target", "seventy"}}) {
    const CommandResult r = run_dogpop(args);
    EXPECT_EQ(r.status, 2) << args[2] << " " << args[3];
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(r.out, "");
  }
}

// Coverage of all dogs in the example runs from about 18 to 69 percent.
TEST(CoverageTargetFields, JsonAndCsvAgreeWithTheIntervals) {
  for (const char* target : {"70", "45", "20"}) {
    const json doc = json::parse(run_dogpop({"fit", kExample, "--json", "--coverage-target", target}).out);
    EXPECT_EQ(doc["coverage_target_percent"], std::stod(target));
    const std::string csv = run_dogpop({"fit", kExample, "--csv", "--columns", "all", "--coverage-target", target}).out;
    dogpop_analysis::CsvTable table;
    dogpop_analysis::CsvError error;
    ASSERT_TRUE(dogpop_analysis::read_csv(csv, &table, &error));
    const auto& header = table.rows[0].fields;
    // The goodness-of-fit columns follow the verdict's.
    size_t verdict = 0;
    while (verdict < header.size() && header[verdict].text != "coverage_against_target") ++verdict;
    ASSERT_LT(verdict + 3, header.size());
    ASSERT_EQ(header[verdict - 1].text, "coverage_target_percent");
    ASSERT_EQ(header[verdict + 3].text, "gof_p_value");
    ASSERT_EQ(table.rows.size(), doc["zones"].size() + 1);
    for (size_t i = 0; i < doc["zones"].size(); ++i) {
      const json& zone = doc["zones"][i];
      const json& in = zone["derived"]["coverage_all_dogs"]["interval"];
      const double lo = in["lower"], hi = in["upper"], t = std::stod(target);
      const std::string want = hi < t ? "below target" : lo > t ? "above target" : "cannot tell";
      EXPECT_EQ(zone["coverage_against_target"], want) << zone["zone"] << " at " << target;
      EXPECT_EQ(table.rows[i + 1].fields[verdict].text, want);
      EXPECT_EQ(table.rows[i + 1].fields[verdict - 1].text, target);
    }
  }
}

// The dogs still to vaccinate, in every zone of the example: the target's
// share of total dogs less the marked dogs, never below 0, its interval from
// total dogs' interval; none without an interval; 0 wherever the target is met.
TEST(DogsToVaccinate, FollowTheirFormulaInEveryZone) {
  const std::vector<double> marked = {88 + 143, 34 + 106};  // the example's first two zones
  struct Case {
    const char* target;
    bool intervals;
  };
  for (const Case& c : {Case{"70", true}, Case{"10", true}, Case{"70", false}}) {
    std::vector<std::string> args = {"fit", kExample, "--json", "--coverage-target", c.target};
    if (!c.intervals) args.push_back("--no-intervals");
    const json doc = json::parse(run_dogpop(args).out);
    const double target = std::stod(c.target) / 100;
    for (size_t i = 0; i < marked.size(); ++i) {
      const json& derived = doc["zones"][i]["derived"];
      const json& total = derived["total_dogs"];
      const json& more = derived["dogs_to_vaccinate"];
      auto gap = [&](double dogs) { return std::max(0.0, target * dogs - marked[i]); };
      EXPECT_NEAR(more["estimate"].get<double>(), gap(total["estimate"].get<double>()), 1e-9) << c.target;
      if (!c.intervals) {
        EXPECT_TRUE(more["interval"].is_null());
        continue;
      }
      EXPECT_NEAR(more["interval"]["lower"].get<double>(), gap(total["interval"]["lower"].get<double>()), 1e-9);
      EXPECT_NEAR(more["interval"]["upper"].get<double>(), gap(total["interval"]["upper"].get<double>()), 1e-9);
      if (std::string(c.target) == "10") {  // met everywhere, the whole interval included
        EXPECT_EQ(more["estimate"].get<double>(), 0);
        EXPECT_EQ(more["interval"]["upper"].get<double>(), 0);
      }
    }
  }
  // The text report and the page say it too, with the target's distance.
  const std::string table = run_dogpop({"fit", kExample}).out;
  EXPECT_NE(table.find("dogs still to vaccinate"), std::string::npos);
  EXPECT_NE(table.find("coverage: below the 70% target by "), std::string::npos);
  const std::string page = run_dogpop({"fit", kExample, "--html"}).out;
  EXPECT_NE(page.find("<b>6 below it</b>, with <b>about "), std::string::npos);
  EXPECT_NE(page.find(" more dogs to vaccinate</b> in them;"), std::string::npos);
  EXPECT_NE(page.find("data-json=\"derived.dogs_to_vaccinate.estimate\""), std::string::npos);
  EXPECT_NE(page.find("<b>Coverage:</b> below the 70% target by "), std::string::npos);
}

// Every format counts the same evaluations for the fit and the intervals;
// the page's curves are counted apart.
TEST(EvaluationCounts, AreTheSameInEveryFormat) {
  const json doc = json::parse(run_dogpop({"fit", kExample, "--json"}).out);
  const std::string page = run_dogpop({"fit", kExample, "--html"}).out;
  const json& evaluations = doc["zones"][0]["evaluations"];
  const std::string counted = std::to_string(evaluations["fit"].get<int>()) + " evaluations (" +
                              std::to_string(evaluations["intervals"].get<int>()) + " more for intervals";
  EXPECT_NE(run_dogpop({"fit", kExample}).out.find(counted + ")"), std::string::npos);
  EXPECT_NE(page.find(counted + ", "), std::string::npos) << counted;
  EXPECT_NE(page.find("more for the curves)"), std::string::npos);
}

// Names with a right-to-left override, a NUL or an escape show escaped in
// the table, the error lines and the page, and the page isolates every name.
TEST(HtmlCommand, NamesCannotTurnTheReportAround) {
  const std::string header = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n";
  const std::string names[] = {"North \xE2\x80\xAE" "52-21", std::string("Nul\0zone", 8), "Esc\x1b[2Jzone"};
  const std::string shown[] = {"North \\u202e52-21", "Nul\\x00zone", "Esc\\x1b[2Jzone"};
  std::string rows = header;
  for (const std::string& n : names) rows += "\"" + n + "\",20,30,20,18,12,45,63,42\n";
  const std::string file = temp_file("hostile names.csv", rows);
  const std::string table = run_dogpop({"fit", file, "--no-intervals"}).out;
  const std::string page = run_dogpop({"fit", file, "--no-intervals", "--html"}).out;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(table.find("Zone \"" + shown[i] + "\""), std::string::npos) << shown[i];
    EXPECT_NE(page.find("<h2>Zone <bdi>" + shown[i] + "</bdi></h2>"), std::string::npos) << shown[i];
  }
  for (const char* raw : {"\xE2\x80\xAE", "\x1b"}) EXPECT_EQ(page.find(raw), std::string::npos);
  EXPECT_EQ(page.find('\0'), std::string::npos);
  const std::string bad = temp_file("hostile bad.csv", header + "\"South \xE2\x80\xAE" "x\",20,30,20,18,12,45,63,42\n");
  const CommandResult refused = run_dogpop({"fit", bad, "--fix", "TDOG=10"});  // fewer than it has marked
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("South \\u202ex"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("\xE2\x80\xAE"), std::string::npos);
}

}  // namespace
}  // namespace dogpop_cli_test
