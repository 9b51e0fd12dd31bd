// The kind of interval through the command: --intervals and the settings
// file choose it, every report says which it is, the same seed gives the
// same numbers for any number of jobs, and Ctrl-C stops a long run cleanly.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace dogpop_cli_test {
namespace {

using nlohmann::json;

const std::string kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n";
const std::string kZones = kHeader +
                           "Hill,83,34,32,2,9,15,2,10,9,5,11,0\n"
                           "Ridge,80,30,30,3,9,15,2,10,12,4,9,1\n";
// One street survey and PSEEN's estimate on its upper bound.
const std::string kOnBound = kHeader + "Bound,7,8,1,2,1,6,0,0,15,1,,\n";

std::vector<json> intervals_of(const json& zone) {
  std::vector<json> out;
  for (const auto& [name, p] : zone["parameters"].items()) out.push_back(p["interval"]);
  for (const auto& [name, d] : zone["derived"].items()) out.push_back(d["interval"]);
  return out;
}

TEST(IntervalKind, EveryReportSaysWhichKindAndTheSeedFixesTheNumbers) {
  const std::string path = temp_file("kinds.csv", kZones);
  const CommandResult profile = run_dogpop({"fit", path, "--json"});
  const CommandResult on_bound = run_dogpop({"fit", temp_file("bound.csv", kOnBound), "--json"});
  const CommandResult calibrated = run_dogpop({"fit", path, "--json", "--intervals", "calibrated", "-j", "1"});
  ASSERT_EQ(profile.status, 0) << profile.err;
  ASSERT_EQ(calibrated.status, 0) << calibrated.err;
  const json p = json::parse(profile.out), c = json::parse(calibrated.out);
  EXPECT_EQ(p["intervals"], "profile");
  EXPECT_EQ(c["intervals"], "calibrated");
  for (int z = 0; z < 2; ++z) {
    for (const json& in : intervals_of(c["zones"][z])) {
      if (!in.is_null()) {
        EXPECT_EQ(in["kind"], "calibrated");
      }
    }
  }
  // A zone on its bound says so under profile intervals, and names the way out.
  const json warnings = json::parse(on_bound.out)["zones"][0]["warnings"];
  EXPECT_NE(warnings.dump().find("--intervals calibrated"), std::string::npos) << warnings;

  // Any number of jobs, the default seed given or not, a settings file: the same bytes.
  const std::string settings = temp_file("kind.toml", "intervals = \"calibrated\"\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fit", path, "--json", "--intervals", "calibrated", "-j", "2",
                                 "--seed", "20240601"},
        std::vector<std::string>{"fit", path, "--json", "--settings", settings, "-j", "2"}}) {
    EXPECT_EQ(run_dogpop(args).out, calibrated.out) << args.back();
  }
  const CommandResult other = run_dogpop({"fit", path, "--json", "--intervals", "calibrated", "--seed", "5", "-j", "2"});
  EXPECT_NE(other.out, calibrated.out);

  // Every form names what reruns the draws: the seed and the replicates.
  const json doc = json::parse(other.out);
  EXPECT_EQ(doc["seed"], 5);
  EXPECT_EQ(doc["replicates"], 59);
  EXPECT_TRUE(json::parse(run_dogpop({"fit", path, "--json"}).out)["seed"].is_null());
  const json& upper = doc["zones"][0]["parameters"]["SDOG"]["interval"];
  EXPECT_GT(upper["upper_mc_se"].get<double>(), 0.0);
  const CommandResult table = run_dogpop({"fit", path, "--settings", settings, "-j", "2"});
  EXPECT_NE(table.out.find("95% calibrated interval"), std::string::npos);
  EXPECT_NE(table.out.find("calibrated intervals: seed 20240601, 59 replicates per cut-off"), std::string::npos);
  const CommandResult csv =
      run_dogpop({"fit", path, "--csv", "--columns", "all", "--intervals", "calibrated", "--replicates",
                  "39", "-j", "2"});
  EXPECT_NE(csv.out.find(",interval_evaluations,intervals,"), std::string::npos);
  EXPECT_NE(csv.out.find(",seed,replicates,TDOG_lower_mc_se,TDOG_upper_mc_se,"), std::string::npos);
  EXPECT_NE(csv.out.find(",calibrated,"), std::string::npos);
  EXPECT_NE(csv.out.find(",20240601,39,"), std::string::npos);
  const CommandResult page = run_dogpop({"fit", path, "--html", "--settings", settings, "-j", "2"});
  EXPECT_NE(page.out.find(" \u00b7 95% calibrated intervals</p>\n</header>"), std::string::npos);
  EXPECT_NE(page.out.find("seed <b class=\"seed\">20240601</b> with <b class=\"replicates\">59</b>"),
            std::string::npos);
  EXPECT_NE(page.out.find("title=\"Monte Carlo standard error "), std::string::npos);
  EXPECT_EQ(run_dogpop({"fit", path, "--intervals", "calibrated", "--replicates", "5"}).status, 2);
}

TEST(IntervalKind, UnknownKindsAndLevelsTheyCannotTakeAreRefused) {
  const std::string path = temp_file("refused.csv", kZones);
  const CommandResult option = run_dogpop({"fit", path, "--intervals", "bootstrap"});
  EXPECT_EQ(option.status, 2);
  const std::string settings = temp_file("bad.toml", "intervals = \"bootstrap\"\n");
  const CommandResult file = run_dogpop({"fit", path, "--settings", settings, "-j", "2"});
  EXPECT_EQ(file.status, 2);
  EXPECT_EQ(file.err, settings + ":1:13: intervals must be \"profile\" or \"calibrated\"\n");
  EXPECT_EQ(run_dogpop({"fit", path, "--intervals", "calibrated", "--no-intervals"}).status, 2);

  // A level calibrated intervals cannot take is said once, before any zone
  // is read (a file that is not there is not even opened).
  std::string many = kHeader;
  for (int i = 0; i < 1000; ++i) many += "z" + std::to_string(i) + ",83,34,32,2,9,15,2,10,9,5,11,0\n";
  const std::string refused_level = "dogpop: level 0.9: calibrated intervals are 95% intervals (level 0.95)\n";
  for (const std::string& input : {temp_file("many.csv", many), std::string("/nonexistent/zones.csv")}) {
    const CommandResult level =
        run_dogpop({"fit", input, "--intervals", "calibrated", "--level", "0.9"});
    EXPECT_EQ(level.status, 2);
    EXPECT_EQ(level.err, refused_level) << input;
  }
  const CommandResult from_file = run_dogpop({"fit", path, "--settings", temp_file("cal.toml", "intervals = \"calibrated\"\n"), "--level", "0.9"});
  EXPECT_EQ(from_file.err.find('\n'), from_file.err.size() - 1) << from_file.err;
}

TEST(IntervalKind, CtrlCStopsALongRunWithoutAReport) {
  std::string many = kHeader;
  for (int i = 0; i < 200; ++i) many += "z" + std::to_string(i) + ",83,34,32,2,9,15,2,10,9,5,11,0\n";
  const std::string path = temp_file("long.csv", many);
  const std::string report = path + ".json";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(DOGPOP_COMMAND, DOGPOP_COMMAND, "fit", path.c_str(), "--json", "--intervals",
          "calibrated", "-j", "2", "-o", report.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto asked = std::chrono::steady_clock::now();
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_LT(seconds, 30.0);  // zones in flight give up; all 200 would take minutes
  EXPECT_EQ(access(report.c_str(), F_OK), -1);
}

}  // namespace
}  // namespace dogpop_cli_test
