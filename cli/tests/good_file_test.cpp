// The command on good files: its machine formats read back and agreeing,
// its output the same whatever the number of jobs, its options reaching the
// fits. (The numbers themselves are checked in the analysis layer's tests.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "dogpop_analysis.h"
#include "dogpop_text/csv_reader.h"
#include "run_command.h"

namespace dogpop_cli_test {
namespace {

using nlohmann::json;

const std::string kExample = DOGPOP_EXAMPLES "/survey_zones.csv";

json fit_json(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"fit", kExample, "--json"};
  args.insert(args.end(), extra.begin(), extra.end());
  const CommandResult r = run_dogpop(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return json::parse(r.out);  // nothing else on standard output: no trace
}

// The results CSV as a spreadsheet opens it: a byte-order mark, the survey
// file's separator (with ';' the decimal comma), the short set of columns
// or all of them, and each number the JSON's rounded to two significant
// digits of its standard error (never more decimals than the table shows);
// all the columns keep ten significant digits.
TEST(GoodFile, CsvRowsCarryTheJsonsNumbersAsTheirErrorsSupport) {
  const json doc = fit_json();
  EXPECT_EQ(doc["version"], 1);
  const std::string semicolons = temp_file("semicolons.csv", [] {
    std::string text = read_file(kExample);
    std::replace(text.begin(), text.end(), ',', ';');
    return text;
  }());
  struct Case {
    std::vector<std::string> args;
    char separator;
    bool all;
  };
  const Case cases[] = {
      {{"fit", kExample, "--csv"}, ',', false},
      {{"fit", kExample, "--csv", "--columns", "all"}, ',', true},
      {{"fit", semicolons, "--csv"}, ';', false},
      {{"fit", kExample, "--csv", "--csv-separator", ";"}, ';', false},
      {{"fit", semicolons, "--csv", "--csv-separator", ","}, ',', false}};
  for (const Case& c : cases) {
    const std::string what = c.args.back();
    const CommandResult r = run_dogpop(c.args);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.out.substr(0, 3), "\xEF\xBB\xBF") << what;
    dogpop_analysis::CsvTable t;
    dogpop_analysis::CsvError e;
    ASSERT_TRUE(dogpop_analysis::read_csv(r.out, &t, &e));
    EXPECT_EQ(t.separator, c.separator) << what;
    ASSERT_EQ(t.rows.size(), doc["zones"].size() + 1);
    const auto& header = t.rows[0].fields;
    const int columns = c.all ? dogpop_result_column_count() : dogpop_result_short_column_count();
    ASSERT_EQ(header.size(), static_cast<size_t>(columns)) << what;
    for (int i = 0; i < columns; ++i) {
      EXPECT_EQ(header[i].text, c.all ? dogpop_result_column_name(i) : dogpop_result_short_column_name(i));
    }
    auto column = [&](const std::string& name) {
      for (size_t i = 0; i < header.size(); ++i) {
        if (header[i].text == name) return i;
      }
      ADD_FAILURE() << name;
      return size_t{0};
    };
    for (size_t z = 0; z < doc["zones"].size(); ++z) {
      const auto& row = t.rows[z + 1].fields;
      ASSERT_EQ(row.size(), header.size());
      const json& zone = doc["zones"][z];
      EXPECT_EQ(row[column("zone")].text, zone["zone"]);
      const json& tdog = zone["parameters"]["TDOG"];
      const double se = tdog["se"].get<double>();
      const int supported = std::max(0, std::min(1, 1 - static_cast<int>(std::floor(std::log10(se)))));
      const std::pair<std::string, double> numbers[] = {
          {"TDOG", tdog["estimate"].get<double>()},
          {"TDOG_lower", tdog["interval"]["lower"].get<double>()},
          {"TDOG_upper", tdog["interval"]["upper"].get<double>()}};
      for (const auto& [name, want] : numbers) {
        std::string text = row[column(name)].text;
        const size_t mark = text.find_first_of(".,");
        const int decimals = mark == std::string::npos ? 0 : static_cast<int>(text.size() - mark - 1);
        if (!c.all) {
          EXPECT_EQ(decimals, supported) << what << " " << name << " " << text;
        }
        if (mark != std::string::npos) {
          EXPECT_EQ(text[mark], c.separator == ';' ? ',' : '.') << what;
          text[mark] = '.';
        }
        const double within = c.all ? 1e-8 * std::fabs(want) : 0.5 * std::pow(10.0, -decimals) + 1e-9;
        EXPECT_NEAR(std::stod(text), want, within) << what << name;
      }
    }
  }
}

// --level 0.9: the JSON says the level and its drop, the table names it,
// a level given in percent is refused. (Where the ends lie is checked in
// the analysis layer's tests.)
TEST(GoodFile, TheLevelReachesTheFitsAndEveryReport) {
  const json doc = fit_json({"--level", "0.9", "--no-intervals"});
  EXPECT_EQ(doc["confidence_level"], 0.9);
  EXPECT_NEAR(doc["profile_drop"].get<double>(), 2.70554345409541552 / 2, 1e-9);  // R's qchisq(0.9, 1) / 2
  const CommandResult table = run_dogpop({"fit", kExample, "--level", "0.9", "--no-intervals"});
  EXPECT_NE(table.out.find("  parameter    estimate  std. error    90% profile interval\n"),
            std::string::npos);
  const CommandResult refused = run_dogpop({"fit", kExample, "--level", "95"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "dogpop: level 95 is outside 0.5 to 0.9999 (0.95 gives 95% intervals)\n");
}

std::string many_zones() {
  const std::string text = read_file(kExample);
  const size_t body = text.find('\n') + 1;
  std::string out = text.substr(0, body);
  for (int copy = 1; copy <= 4; ++copy) {
    std::string rows = text.substr(body);
    for (size_t pos = 0; pos < rows.size(); pos = rows.find('\n', pos) + 1) {
      rows.insert(rows.find(',', pos), " " + std::to_string(copy));
    }
    out += rows;
  }
  return out;
}

TEST(GoodFile, OutputIsTheSameWhateverTheNumberOfJobs) {
  const std::string path = temp_file("many.csv", many_zones());
  for (const char* format : {"--json", "--csv", "--no-intervals"}) {
    const CommandResult one = run_dogpop({"fit", path, format, "--jobs", "1"});
    const CommandResult eight = run_dogpop({"fit", path, format, "--jobs", "8"});
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.out, eight.out) << format;
  }
  const CommandResult table = run_dogpop({"fit", path, "--jobs", "8"});
  EXPECT_EQ(table.out, run_dogpop({"fit", path, "--jobs", "1"}).out);
}

TEST(GoodFile, OutputFileIsWrittenWholeOrNotAtAll) {
  const std::string target = temp_file("report.json", "old report\n");
  const CommandResult r = run_dogpop({"fit", kExample, "--json", "--output", target});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(target), run_dogpop({"fit", kExample, "--json"}).out);
  const CommandResult bad = run_dogpop({"fit", kExample, "--output", "/nonexistent/dir/r.txt"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cannot create a file beside /nonexistent/dir/r.txt"), std::string::npos);
}

TEST(GoodFile, TraceShowsOnlyWhenAskedFor) {
  const std::string text = read_file(kExample);
  const std::string one_zone = text.substr(0, text.find('\n', text.find('\n') + 1) + 1);
  const std::string path = temp_file("one.csv", one_zone);
  const CommandResult quiet = run_dogpop({"fit", path, "--json"});
  EXPECT_TRUE(json::accept(quiet.out));
  const CommandResult traced = run_dogpop({"fit", path, "--json", "--trace"});
  // The first 19 evaluations of the fit, numbered 1..19, then the report.
  std::istringstream lines(traced.out);
  std::string line;
  for (int i = 1; i <= 19; ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(std::stoi(line), i);
  }
  std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rest, quiet.out);
}

// Every marked dog kept in: no marked dog can be seen on the street, so the
// zone is fitted from the rest, next to an ordinary zone of the same file,
// and SDOG and PSEEN are reported as not identified unless one is fixed.
TEST(GoodFile, NoMarkedUnconfinedDogIsFittedNotRefused) {
  const std::string path = temp_file(
      "all-kept-in.csv",
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n"
      "kept,40,0,15,0,0,30,20,10,21,0,25,0\n"
      "north,20,30,20,18,12,45,63,42,51,8,52,10\n");
  const CommandResult r = run_dogpop({"fit", path, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json zones = json::parse(r.out)["zones"];
  ASSERT_EQ(zones.size(), 2u);
  const json& kept = zones[0];
  EXPECT_TRUE(kept["converged"].get<bool>());
  EXPECT_TRUE(std::isfinite(kept["log_likelihood"].get<double>()));
  for (const char* p : {"SDOG", "PSEEN"}) {
    EXPECT_EQ(kept["parameters"][p]["role"], "not identified") << p;
    EXPECT_NE(kept["parameters"][p]["note"].get<std::string>().find("no marked dog is unconfined"),
              std::string::npos);
  }
  for (const char* p : {"TDOG", "CUM", "UOV"}) {
    EXPECT_EQ(kept["parameters"][p]["role"], "estimated") << p;
    EXPECT_FALSE(kept["parameters"][p]["interval"].is_null()) << p;
  }
  EXPECT_EQ(zones[1]["parameters"]["SDOG"]["role"], "estimated");

  // PSEEN fixed: the street counts then tell SDOG.
  const json fixed = json::parse(run_dogpop({"fit", path, "--json", "--fix", "PSEEN=50"}).out)["zones"][0];
  EXPECT_EQ(fixed["parameters"]["SDOG"]["role"], "estimated");
  EXPECT_TRUE(std::isfinite(fixed["parameters"]["SDOG"]["estimate"].get<double>()));
  EXPECT_FALSE(fixed["derived"]["total_dogs"]["interval"].is_null());
}

TEST(GoodFile, WithoutStreetSurveysStreetDogsMustBeFixed) {
  const std::string path = temp_file(
      "no-streets.csv",
      "Zone;Marked_Confined;Marked_Unconfined;SMC;SMUCV;SMUCUV;SUMC;SUMUCV;SUMUCUV\r\n"
      "\"Old Town\";40;60;12;10;8;20;25;15\r\n");
  const CommandResult r = run_dogpop({"fit", path, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json zone = json::parse(r.out)["zones"][0];
  EXPECT_EQ(zone["zone"], "Old Town");
  for (const char* p : {"SDOG", "PSEEN"}) {
    EXPECT_EQ(zone["parameters"][p]["role"], "not identified");
    EXPECT_TRUE(zone["parameters"][p]["estimate"].is_null());
  }
  EXPECT_TRUE(zone["derived"]["total_dogs"]["estimate"].is_null());
  EXPECT_FALSE(zone["derived"]["coverage_compound_dogs"]["estimate"].is_null());
  bool asked = false;
  for (const auto& w : zone["warnings"]) asked |= w.get<std::string>().find("--fix SDOG=") != std::string::npos;
  EXPECT_TRUE(asked);

  // Fixed, SDOG shifts total dogs and its interval by its value.
  const json fixed = json::parse(run_dogpop({"fit", path, "--json", "--fix", "SDOG=30"}).out)["zones"][0];
  const json& tin = fixed["parameters"]["TDOG"]["interval"];
  EXPECT_NEAR(fixed["derived"]["total_dogs"]["interval"]["lower"].get<double>(),
              tin["lower"].get<double>() + 30, 1e-9);
  const CommandResult check = run_dogpop({"check", path});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("SDOG cannot be estimated"), std::string::npos);
}

// A zone's own fix_CUM in the survey file holds CUM for that zone alone, over
// the run's --fix; the zone beside it keeps the run's setting.
TEST(GoodFile, AZonesOwnFixedValueHoldsThatZoneAlone) {
  const std::string path = temp_file(
      "own.csv",
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2,fix_CUM,mark_retention\n"
      "Kibera North,88,143,27,23,26,14,27,22,64,28,50,29,30,90\n"
      "Market Ward,74,186,17,25,19,5,22,14,100,30,94,44,,\n");
  const CommandResult free = run_dogpop({"fit", path, "--json", "--no-intervals"});
  ASSERT_EQ(free.status, 0) << free.err;
  const json zones = json::parse(free.out)["zones"];
  EXPECT_EQ(zones[0]["parameters"]["CUM"]["role"], "fixed");
  EXPECT_EQ(zones[0]["parameters"]["CUM"]["estimate"], 30.0);
  EXPECT_EQ(zones[0]["own_settings"], "CUM fixed at 30, mark retention 90%");
  EXPECT_EQ(zones[1]["parameters"]["CUM"]["role"], "estimated");
  EXPECT_EQ(zones[1]["own_settings"], nullptr);
  // The run's --fix holds the other zone; the zone's own cell still wins for it.
  const CommandResult held = run_dogpop({"fit", path, "--json", "--no-intervals", "--fix", "CUM=45"});
  ASSERT_EQ(held.status, 0) << held.err;
  const json both = json::parse(held.out)["zones"];
  EXPECT_EQ(both[0]["parameters"]["CUM"]["estimate"], 30.0);
  EXPECT_EQ(both[1]["parameters"]["CUM"]["role"], "fixed");
  EXPECT_EQ(both[1]["parameters"]["CUM"]["estimate"], 45.0);
  const std::string text = run_dogpop({"fit", path, "--no-intervals"}).out;
  EXPECT_NE(text.find("own settings from the survey file: CUM fixed at 30, mark retention 90%"),
            std::string::npos) << text;
}

}  // namespace
}  // namespace dogpop_cli_test

namespace dogpop_cli_test {
namespace {

TEST(GoodFile, SettingsFileHoldsAndBoundsParameters) {
  const std::string settings =
      temp_file("settings.toml", "[CUM]\nfixed = 30\n\n[tdog]\nstart = 450\nupper = 5000\n");
  const json doc = fit_json({"--settings", settings, "--model", "base", "--no-intervals"});
  const json& zone = doc["zones"][0];
  EXPECT_EQ(zone["parameters"]["CUM"]["role"], "fixed");
  EXPECT_EQ(zone["parameters"]["CUM"]["estimate"], 30.0);
  EXPECT_EQ(zone["parameters"]["TDOG"]["bounds"][1], 5000.0);
  EXPECT_EQ(zone["estimated_parameters"], 5);
  // --fix takes precedence over the file.
  const json fixed = fit_json({"--settings", settings, "--fix", "CUM=35", "--no-intervals"});
  EXPECT_EQ(fixed["zones"][0]["parameters"]["CUM"]["estimate"], 35.0);

  const std::string broken = temp_file("broken.toml", "[CUM]\nfixed = 130\n");
  const CommandResult r = run_dogpop({"fit", kExample, "--settings", broken});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "dogpop: " + broken +
                       ": CUM fixed value 130 is outside the meaningful range (strictly between 0 "
                       "and 100 percent)\n");
}

}  // namespace
}  // namespace dogpop_cli_test
