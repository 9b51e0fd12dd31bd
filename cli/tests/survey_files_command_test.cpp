// The command on the shared survey-file cases: a broken file gives exactly
// its problems as "FILE: line 7, column F `m2`: ..." lines and exit status
// 2; a good one its zones, by name and line, in the report.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "analysis/tests/survey_file_cases.h"
#include "run_command.h"

namespace dogpop_cli_test {
namespace {

using namespace dogpop_survey_cases;

TEST(SurveyFiles, EverySharedCaseAsTheCommandShowsIt) {
  for (const SurveyCase& c : survey_cases()) {
    std::string note;
    const std::string notes = notes_text(c, c.path);
    for (size_t start = 0; start < notes.size();) {
      const size_t end = std::min(notes.find('\n', start), notes.size());
      note += "dogpop: " + notes.substr(start, end - start) + "\n";
      start = end + 1;
    }
    if (!c.problems.empty()) {
      std::string want = note;
      for (const ExpectedProblem& p : c.problems) {
        // Shown as a person reads it: a line break in a quoted value escaped.
        std::string message;
        for (char ch : p.message) message += ch == '\n' ? std::string("\\x0a") : std::string(1, ch);
        want += c.path + ": " + p.where + ": " + message + "\n";
      }
      const CommandResult r = run_dogpop({"check", c.path});
      EXPECT_EQ(r.status, 2) << c.name;
      EXPECT_EQ(r.err, want) << c.name;
      EXPECT_EQ(r.out, "") << c.name;
      continue;
    }
    const CommandResult r = run_dogpop({"fit", c.path, "--json", "--no-intervals"});
    EXPECT_EQ(r.err, note) << c.name;
    const nlohmann::json zones = nlohmann::json::parse(r.out)["zones"];
    ASSERT_EQ(zones.size(), c.zones.size()) << c.name;
    for (size_t i = 0; i < c.zones.size(); ++i) {
      EXPECT_EQ(zones[i]["zone"], c.zones[i].name) << c.name;
      EXPECT_EQ(zones[i]["line"], c.zones[i].line) << c.name;
    }
  }
}

}  // namespace
}  // namespace dogpop_cli_test
