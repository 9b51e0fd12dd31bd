// `dogpop plan` run as a user runs it: the same report for any number of
// jobs, the JSON and CSV forms read back, the HTML page beside the JSON of
// the same run, options that override the file, bad files named by line,
// and the progress bar seen only on a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "dogpop_text/csv_reader.h"
#include "run_command.h"
#include "tests/text_count.h"

namespace dogpop_cli_test {
namespace {

using nlohmann::json;

const std::string kSmallDesign =
    "[population]\nTDOG = 200\nSDOG = 40\nmarked_percent = 50\nCUM = 40\nCM = 30\nUOV = 60\n"
    "PSEEN = 50\n"
    "[design]\nstreet_surveys = [3, 1]\ncompound_survey_percent = [30]\n"
    "[simulation]\nreplicates = 24\nseed = 3\n"
    "[target]\ntotal_dogs_width_percent = 40\n"
    "[cost]\nstreet_survey = 12\ncompound_survey_percent = 8\n";

std::set<std::string> keys_of(const json& j) {
  std::set<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.insert(it.key());
  return out;
}

TEST(PlanCommand, TheSameReportForAnyNumberOfJobs) {
  const std::string design = temp_file("jobs.toml", kSmallDesign);
  for (const char* form : {"--json", "--csv"}) {
    const CommandResult one = run_dogpop({"plan", design, form, "--jobs", "1"});
    const CommandResult many = run_dogpop({"plan", design, form, "--jobs", "7"});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(one.out, many.out) << form;
  }
}

TEST(PlanCommand, JsonHasTheDocumentedShape) {
  const CommandResult r = run_dogpop({"plan", temp_file("shape.toml", kSmallDesign), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "no progress bar when standard error is not a terminal";
  const json doc = json::parse(r.out);
  EXPECT_EQ(keys_of(doc),
            (std::set<std::string>{"intervals", "designs", "recommended", "settled", "closest",
                                   "precision_warnings", "dogs_per_compound", "currency"}));
  ASSERT_EQ(doc["designs"].size(), 2u);
  const json& first = doc["designs"][0];
  EXPECT_EQ(keys_of(first),
            (std::set<std::string>{"street_surveys", "compound_survey_percent",
                                   "compounds_to_visit", "replicates", "usable", "unusable",
                                   "quantities", "cost", "meets_target", "borderline",
                                   "settle", "coverage_flag", "usable_flag"}));
  EXPECT_EQ(first["street_surveys"], 1) << "fewest street surveys first";
  EXPECT_EQ(doc["designs"][1]["street_surveys"], 3);
  EXPECT_EQ(first["compound_survey_percent"].dump(), "30");
  EXPECT_EQ(first["cost"].dump(), std::to_string(12 + 30 * 8));
  EXPECT_EQ(first["replicates"], 24);
  EXPECT_EQ(keys_of(first["unusable"]), (std::set<std::string>{"not_identified", "not_converged"}));
  EXPECT_EQ(first["usable"].get<int>() + first["unusable"]["not_identified"].get<int>() +
                first["unusable"]["not_converged"].get<int>(),
            24);
  EXPECT_EQ(keys_of(first["quantities"]),
            (std::set<std::string>{"TDOG", "SDOG", "total_dogs", "coverage_all_dogs"}));
  const json& total = first["quantities"]["total_dogs"];
  EXPECT_EQ(keys_of(total),
            (std::set<std::string>{"truth", "usable_percent", "median_estimate", "bias_percent",
                                   "median_width_percent", "median_width_low_percent",
                                   "median_width_high_percent", "coverage_percent",
                                   "coverage_se_percent"}));
  EXPECT_EQ(total["truth"], 240);
  EXPECT_NEAR(first["quantities"]["coverage_all_dogs"]["truth"].get<double>(), 100.0 * 100 / 240,
              1e-12);
  EXPECT_GT(total["median_estimate"].get<double>(), 150);
  EXPECT_LT(total["median_estimate"].get<double>(), 350);
  // A recommendation names a design that meets the target; else the closest is named.
  if (!doc["recommended"].is_null()) {
    EXPECT_EQ(keys_of(doc["recommended"]),
              (std::set<std::string>{"street_surveys", "compound_survey_percent"}));
    EXPECT_TRUE(doc["closest"].is_null());
  } else {
    EXPECT_FALSE(doc["closest"].is_null());
  }
}

TEST(PlanCommand, CsvHasOneRowPerDesign) {
  const CommandResult r = run_dogpop({"plan", temp_file("rows.toml", kSmallDesign), "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  dogpop_analysis::CsvTable table;
  dogpop_analysis::CsvError error;
  ASSERT_TRUE(dogpop_analysis::read_csv(r.out, &table, &error)) << error.message;
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].fields[0].text, "street_surveys");
  EXPECT_EQ(table.rows[1].fields[0].text, "1");
  EXPECT_EQ(table.rows[2].fields[0].text, "3");
  for (const auto& row : table.rows) EXPECT_EQ(row.fields.size(), table.rows[0].fields.size());
}

// Every form of the report names the kind of interval the design file
// chose, which its widths and shares holding the truth are of.
TEST(PlanCommand, EveryFormNamesTheKindOfInterval) {
  using Said = std::vector<std::string> (*)(const std::string& kind);
  const struct {
    const char* form;
    Said said;
  } forms[] = {
      {"--format=table",
       [](const std::string& k) -> std::vector<std::string> {
         return {"Intervals: 95% " + k + " intervals, as `dogpop fit --intervals " + k + "` gives them",
                 "median 95% " + k + " interval "};
       }},
      {"--json",
       [](const std::string& k) -> std::vector<std::string> { return {"\n  \"intervals\": \"" + k + "\",\n"}; }},
      {"--csv",
       [](const std::string& k) -> std::vector<std::string> { return {",usable_flag,intervals\n", "," + k + "\n"}; }},
      {"--html",
       [](const std::string& k) -> std::vector<std::string> {
         return {"<code>dogpop fit --intervals " + k + "</code> fits a zone \u00b7 95% " + k + " intervals</p>",
                 "median width of the 95% " + k + " interval (% of truth)"};
       }},
  };
  for (const std::string kind : {"profile", "calibrated"}) {
    std::string file = kSmallDesign;
    file.replace(file.find("seed = 3\n"), 9, "seed = 3\nintervals = \"" + kind + "\"\n");
    const std::string path = temp_file("kind.toml", file);
    for (const auto& f : forms) {
      const CommandResult r = run_dogpop({"plan", path, f.form, "--replicates", "2"});
      ASSERT_EQ(r.status, 0) << r.err;
      for (const std::string& said : f.said(kind)) {
        EXPECT_NE(r.out.find(said), std::string::npos) << kind << " " << f.form << ": " << said;
      }
    }
  }
}

TEST(PlanCommand, OptionsOverrideTheFileAndOutputGoesToAFile) {
  const std::string design = temp_file("override.toml", kSmallDesign);
  const std::string out = temp_file("plan.json", "old");
  const CommandResult r =
      run_dogpop({"plan", design, "--json", "--replicates", "6", "--seed", "11", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const json doc = json::parse(read_file(out));
  EXPECT_EQ(doc["designs"][0]["replicates"], 6);
  const CommandResult other_seed = run_dogpop({"plan", design, "--json", "--replicates", "6"});
  EXPECT_NE(json::parse(other_seed.out), doc);
  // The table is the default form.
  const CommandResult table = run_dogpop({"plan", design, "--replicates", "6"});
  ASSERT_EQ(table.status, 0);
  EXPECT_NE(table.out.find("Plan: 2 designs x 6 replicates (seed 3)"), std::string::npos)
      << table.out;
}

TEST(PlanCommand, BadFilesAndOptionsExitWithStatusTwo) {
  std::string bad = kSmallDesign;
  bad.replace(bad.find("PSEEN = 50"), 10, "PSEEN = 150");
  const std::string path = temp_file("bad.toml", bad);
  const CommandResult r = run_dogpop({"plan", path});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, path + ":8: PSEEN must be a percentage from 0 to 100, not 150\n");
  EXPECT_EQ(run_dogpop({"plan", temp_file("ok.toml", kSmallDesign), "--replicates", "0"}).status, 2);
  EXPECT_EQ(run_dogpop({"plan", temp_file("none.toml", kSmallDesign) + ".missing"}).status, 2);
}

TEST(PlanCommand, TheExampleDesignIsAcceptedWhole) {
  const CommandResult r =
      run_dogpop({"plan", DOGPOP_EXAMPLES "/plan_design.toml", "--json", "--replicates", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["designs"].size(), 12u);
}

// Population lines of a design, the design list and the simulation, the rest
// as kSmallDesign has it.
std::string design_with(const std::string& population, const std::string& design,
                        int replicates) {
  return "[population]\n" + population + "CUM = 40\nCM = 30\nUOV = 60\nPSEEN = 50\n[design]\n" +
         design + "[simulation]\nreplicates = " + std::to_string(replicates) +
         "\n[target]\ntotal_dogs_width_percent = 300\n";
}

// A replicate that gives no interval counts as one that misses the truth,
// and a design whose replicates often give none meets no target, however
// wide the target and however true its few usable intervals.
TEST(PlanCommand, EveryReplicateCounts) {
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"few marked dogs", design_with("TDOG = 60\nSDOG = 20\nmarked_percent = 10\n",
                                      "street_surveys = 1\ncompound_survey_percent = 10\n", 200)},
      {"one compound dog", design_with("TDOG = 1\nSDOG = 100\nmarked_percent = 60\n",
                                       "street_surveys = [1, 3, 5]\n"
                                       "compound_survey_percent = [10, 40]\n", 20)},
  };
  for (const auto& c : cases) {
    const std::string path = temp_file("counts.toml", c.file);
    const CommandResult r = run_dogpop({"plan", path, "--json"});
    ASSERT_EQ(r.status, 0) << c.what << r.err;
    const json doc = json::parse(r.out);
    EXPECT_TRUE(doc["recommended"].is_null()) << c.what;
    for (const json& d : doc["designs"]) {
      const json& total = d["quantities"]["total_dogs"];
      for (const auto& [name, q] : d["quantities"].items()) {
        ASSERT_TRUE(q["usable_percent"].is_number()) << c.what << " " << name;
        if (q["coverage_percent"].is_number()) {
          EXPECT_LE(q["coverage_percent"].get<double>(), q["usable_percent"].get<double>() + 1e-9)
              << c.what << " " << name;
        }
      }
      EXPECT_LT(total["usable_percent"].get<double>(), 90) << c.what;
      EXPECT_FALSE(d["meets_target"].get<bool>()) << c.what;
      EXPECT_NE(d["usable_flag"].get<std::string>(), "") << c.what;
    }
    const std::string table = run_dogpop({"plan", path}).out;
    EXPECT_EQ(table.rfind("No design meets the target.", table.find("Designs, by total dogs")),
              table.find("No design meets the target."))
        << c.what << ": the answer comes before the tables\n" << table;
    EXPECT_NE(table.find("  usable: total dogs' interval in "), std::string::npos) << c.what;
  }
}

// Seeds are taken as decimal whole numbers in range, never clamped or read
// as octal or hexadecimal, and the error says the range in a few words.
TEST(PlanCommand, SeedsOnTheCommandLine) {
  const std::string design = temp_file("seed.toml", kSmallDesign);
  for (const char* bad : {"9007199254740993", "9223372036854775808", "18446744073709551615", "100000000000000000000",
                          "010", "0x10", "-1", "1.5", ""}) {
    const CommandResult r = run_dogpop({"plan", design, "--replicates", "1", "--seed", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
    EXPECT_NE(r.err.find("--seed"), std::string::npos) << bad << ": " << r.err;
    EXPECT_NE(r.err.find("0 to 2^53"), std::string::npos) << bad << ": " << r.err;
    EXPECT_LT(r.err.size(), 200u) << bad << ": " << r.err;
  }
  const CommandResult top =
      run_dogpop({"plan", design, "--replicates", "1", "--seed", "9007199254740992"});
  ASSERT_EQ(top.status, 0) << top.err;
  EXPECT_NE(top.out.find("(seed 9007199254740992)"), std::string::npos);
}

// A plan beyond the stated number of fits is refused at once, from the file
// or from --replicates, before anything is allocated for it.
TEST(PlanCommand, APlanTooLargeIsRefusedBeforeItRuns) {
  std::string shares;
  for (int i = 1; i <= 100; ++i) shares += (i > 1 ? ", " : "") + std::to_string(i);
  const std::string huge =
      temp_file("huge.toml", design_with("TDOG = 600\nSDOG = 100\nmarked_percent = 60\n",
                                         "street_surveys = [1, 2, 3, 4, 5]\n"
                                         "compound_survey_percent = [" + shares + "]\n",
                                         100000));
  const CommandResult r = run_dogpop({"plan", huge, "--json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, huge + ":9: 500 designs x 100000 replicates = 50000000 fits, more than the "
                          "1000000 a plan may run; give fewer designs or replicates\n");
  std::string many = read_file(huge);
  many.replace(many.find("replicates = 100000"), 19, "replicates = 10");
  const CommandResult option = run_dogpop(
      {"plan", temp_file("many.toml", many), "--replicates", "2001"});
  EXPECT_EQ(option.status, 2);
  EXPECT_NE(option.err.find(":9: 500 designs x 2001 replicates = 1000500 fits"), std::string::npos)
      << option.err;
  // Calibrated fits count their work: 500 x 2000 is the limit of profile
  // fits, but at 64 times the work each it would take weeks.
  many.replace(many.find("[simulation]\n"), 13, "[simulation]\nintervals = \"calibrated\"\n");
  const CommandResult calibrated =
      run_dogpop({"plan", temp_file("calibrated.toml", many), "--replicates", "2000"});
  EXPECT_EQ(calibrated.status, 2);
  EXPECT_EQ(calibrated.err.substr(calibrated.err.find(":9: ")),
            ":9: 500 designs x 2000 replicates = 1000000 fits with calibrated intervals, each the "
            "work of about 64 with profile intervals: about 320 hours on one core, more than the "
            "15625 calibrated fits (five hours) a plan may run; give fewer designs or replicates\n");
  const CommandResult just_over =
      run_dogpop({"plan", temp_file("calibrated.toml", many), "--replicates", "32"});
  EXPECT_NE(just_over.err.find("16000 fits with calibrated"), std::string::npos) << just_over.err;
}

// The text report gives the answer first: the design, its compounds and
// cost in the file's currency, the widths it gives; the words for the
// share of intervals holding the truth never say "coverage".
TEST(PlanCommand, TheTextReportGivesTheAnswerFirst) {
  std::string file = kSmallDesign + "currency = \"KSh\"\n";
  file.replace(file.find("PSEEN = 50\n"), 11, "PSEEN = 50\ndogs_per_compound = 4\n");
  const std::string path = temp_file("answer.toml", file);
  const CommandResult r = run_dogpop({"plan", path, "--replicates", "12"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& t = r.out;
  const size_t tables = t.find("Designs, by total dogs");
  const size_t answer = std::min(t.find("Recommended: "), t.find("No design meets the target."));
  ASSERT_NE(answer, std::string::npos) << t;
  EXPECT_LT(answer, tables);
  // 30% of 200 compound dogs at 4 a compound: 15 compounds.
  EXPECT_NE(t.find("compound survey of 30% (about 15 compounds to visit), cost "), std::string::npos) << t;
  EXPECT_NE(t.find("Costs: 12 KSh per street survey, 8 KSh per percent"), std::string::npos) << t;
  EXPECT_NE(t.find("  252 KSh  "), std::string::npos) << "1 x 12 + 30 x 8 in the table\n" << t;
  EXPECT_NE(t.find("holding the truth"), std::string::npos);
  EXPECT_EQ(t.find("coverage %"), std::string::npos) << t;
  EXPECT_EQ(t.find("coverage (%"), std::string::npos) << t;
  const json doc = json::parse(run_dogpop({"plan", path, "--replicates", "12", "--json"}).out);
  EXPECT_EQ(doc["designs"][0]["compounds_to_visit"], 15);
  EXPECT_EQ(doc["currency"], "KSh");
  EXPECT_EQ(doc["dogs_per_compound"], 4);
}

// The columns a line takes on a terminal: every character here is one, the
// UTF-8 continuation bytes none.
size_t columns_of(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

// A currency of several bytes and one column ("€", "₹") keeps the table's
// columns in line: the right-aligned cost column ends in the same column on
// its heading ("cost") and on every row, as with "KSh".
TEST(PlanCommand, ATableLinesUpWhateverTheCurrencysBytes) {
  for (const std::string currency : {"KSh", "\u20ac", "\u20b9", "\u20b9\u20ac\u00a3"}) {
    const std::string path = temp_file("currency.toml", kSmallDesign + "currency = \"" + currency + "\"\n");
    const CommandResult r = run_dogpop({"plan", path, "--replicates", "12"});
    ASSERT_EQ(r.status, 0) << r.err;
    size_t at = r.out.find("Designs, by total dogs");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::vector<size_t> ends;  // where the cost column ends, in columns
    for (size_t next; (next = r.out.find('\n', at)) != std::string::npos; at = next + 1) {
      const std::string line = r.out.substr(at, next - at);
      if (line.empty()) break;
      const size_t title = line.find("cost"), cost = line.find(" " + currency + "  ");
      if (title != std::string::npos) ends.push_back(columns_of(line.substr(0, title + 4)));
      if (cost != std::string::npos) ends.push_back(columns_of(line.substr(0, cost + 1 + currency.size())));
    }
    ASSERT_GE(ends.size(), 3u) << r.out;
    for (size_t e : ends) EXPECT_EQ(e, ends.front()) << currency << "\n" << r.out;
  }
}

using dogpop_test::count_of;

// The full value a page keeps for `field` in the row of design `i`.
double page_value(const std::string& page, size_t i, const std::string& field) {
  const size_t row = page.find("<tr data-design=\"" + std::to_string(i) + "\"");
  const std::string key = "data-json=\"" + field + "\" data-value=\"";
  const size_t at = page.find(key, row);
  EXPECT_LT(at, page.find("</tr>", row)) << field << " of design " << i;
  return std::stod(page.substr(at + key.size()));
}

TEST(PlanCommand, HtmlPageOfTheExampleAgreesWithItsJson) {
  const std::string target = temp_file("plan.html", "old page\n");
  const std::string example = DOGPOP_EXAMPLES "/plan_design.toml";
  const CommandResult r = run_dogpop({"plan", example, "--replicates", "20", "--html", "-o", target});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string page = read_file(target);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
  EXPECT_NE(page.find("<b class=\"input\"><bdi>" + example + "</bdi></b>"), std::string::npos);
  EXPECT_EQ(count_of(page, "class=\"line-chart plan-width wide\""), 1u);
  EXPECT_EQ(count_of(page, "class=\"line-chart plan-coverage wide\""), 1u);
  // 3 shares, 2 charts, each drawn for a wide page and for a phone.
  EXPECT_EQ(count_of(page, "<g class=\"series\"><title>compound survey "), 12u);

  const json doc = json::parse(run_dogpop({"plan", example, "--replicates", "20", "--json"}).out);
  ASSERT_EQ(count_of(page, "<tr data-design="), doc["designs"].size());
  for (size_t i = 0; i < doc["designs"].size(); ++i) {
    const json& d = doc["designs"][i];
    const json& total = d["quantities"]["total_dogs"];
    EXPECT_EQ(page_value(page, i, "street_surveys"), d["street_surveys"].get<double>());
    EXPECT_EQ(page_value(page, i, "quantities.total_dogs.median_width_percent"),
              total["median_width_percent"].get<double>());
    EXPECT_EQ(page_value(page, i, "quantities.total_dogs.coverage_percent"),
              total["coverage_percent"].get<double>());
  }
  if (doc["recommended"].is_null()) {
    EXPECT_NE(page.find("<b>No design meets the target.</b>"), std::string::npos);
  } else {
    const size_t row = page.find(" class=\"recommended\">");
    ASSERT_NE(row, std::string::npos);
    const std::string label = std::to_string(doc["recommended"]["street_surveys"].get<int>()) +
                              " street survey";
    EXPECT_NE(page.find("Recommended: <b>" + label), std::string::npos) << label;
  }
}

TEST(PlanCommand, HtmlIsOneFormAmongThreeAndWrittenWholeOrNotAtAll) {
  const std::string design = temp_file("html.toml", kSmallDesign);
  for (const char* other : {"--json", "--csv"}) {
    const CommandResult r = run_dogpop({"plan", design, "--html", other});
    EXPECT_EQ(r.status, 2) << other;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
  // The same page for any number of jobs once the date is pinned.
  setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
  const CommandResult one = run_dogpop({"plan", design, "--html", "--jobs", "1"});
  const CommandResult many = run_dogpop({"plan", design, "--html", "--jobs", "5"});
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("<span class=\"date\">2026-01-01 00:00 UTC</span>"), std::string::npos);
  EXPECT_TRUE(one.out == many.out);  // pages too long to print
  // A bad design file leaves an older page as it was and nothing beside it.
  std::string bad = kSmallDesign;
  bad.replace(bad.find("replicates = 24"), 15, "replicates = 0");
  const std::string old = temp_file("kept_plan.html", "<p>old</p>\n");
  const std::filesystem::path dir = std::filesystem::path(old).parent_path();
  const auto files_before = std::distance(std::filesystem::directory_iterator(dir), {});
  const CommandResult r = run_dogpop({"plan", temp_file("bad_html.toml", bad), "--html", "-o", old});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(old), "<p>old</p>\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), files_before + 1)
      << "only the bad design file is new";
}

// Through a pseudo-terminal (script(1)), as a person at a terminal sees it.
std::string run_on_terminal(const std::string& command_line) {
  const std::string log = temp_file("terminal.txt", "");
  const std::string shell = "script -qec '" + command_line + " >/dev/null' " + log + " >/dev/null";
  if (std::system(shell.c_str()) != 0) return "(failed)";
  return read_file(log);
}

TEST(ProgressOnATerminal, PlanAndFitShowTheTimeLeft) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  // Each run takes a second or two at one job: long enough to pass the
  // bar's quiet first half second.
  const std::string design = temp_file("long.toml", kSmallDesign);
  const std::string plan_screen =
      run_on_terminal(std::string(DOGPOP_COMMAND) + " plan " + design + " --jobs 1 --replicates 80");
  EXPECT_NE(plan_screen.find("simulated zones"), std::string::npos) << plan_screen;
  EXPECT_NE(plan_screen.find(" left"), std::string::npos) << plan_screen;

  std::string survey = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n";
  // Enough zones for a second or more at one job.
  constexpr int kZones = 400;
  for (int z = 0; z < kZones; ++z) survey += "z" + std::to_string(z) + ",20,30,20,18,12,45,63,42,51,8,52,10\n";
  const std::string fit_screen = run_on_terminal(std::string(DOGPOP_COMMAND) + " fit " +
                                                 temp_file("many.csv", survey) + " --jobs 1");
  EXPECT_NE(fit_screen.find("/" + std::to_string(kZones) + " zones"), std::string::npos) << fit_screen;
  EXPECT_NE(fit_screen.find(" left"), std::string::npos) << fit_screen;
}

}  // namespace
}  // namespace dogpop_cli_test
