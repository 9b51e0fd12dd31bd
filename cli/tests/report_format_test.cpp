// `--format NAME` and its flags as a user types them: every form of the
// table is reached by either spelling with the same bytes, and two
// different forms asked for at once are refused before anything runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dogpop_reports/report_format.h"
#include "run_command.h"

namespace dogpop_cli_test {
namespace {

const std::string kExample = DOGPOP_EXAMPLES "/survey_zones.csv";

const std::string kTinyDesign =
    "[population]\nTDOG = 200\nSDOG = 40\nmarked_percent = 50\nCUM = 40\nCM = 30\nUOV = 60\n"
    "PSEEN = 50\n[design]\nstreet_surveys = [2]\ncompound_survey_percent = [30]\n"
    "[simulation]\nreplicates = 4\nseed = 3\n";

std::vector<std::vector<std::string>> commands() {
  return {{"fit", kExample, "--no-intervals"}, {"plan", temp_file("tiny.toml", kTinyDesign)}};
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(ReportFormat, EachFormByNameIsTheSameAsByItsFlag) {
  setenv("SOURCE_DATE_EPOCH", "1767225600", 1);  // the page's date
  for (const std::vector<std::string>& command : commands()) {
    for (const dogpop_cli::ReportFormatName& f : dogpop_cli::kReportFormats) {
      const CommandResult by_name = run_dogpop(with(command, {"--format", f.name}));
      ASSERT_EQ(by_name.status, 0) << command[0] << " " << f.name << ": " << by_name.err;
      const bool is_default = f.format == dogpop_cli::ReportFormat::kTable;
      const CommandResult other =
          run_dogpop(is_default ? command : with(command, {std::string("--") + f.name}));
      EXPECT_EQ(by_name.out, other.out) << command[0] << " " << f.name;
      // The same form by both spellings is one choice.
      if (!is_default) {
        EXPECT_EQ(run_dogpop(with(command, {"--format", f.name, std::string("--") + f.name})).out,
                  by_name.out);
      }
    }
  }
  unsetenv("SOURCE_DATE_EPOCH");
}

TEST(ReportFormat, TwoFormsOrAnUnknownOneAreRefused) {
  const std::vector<std::vector<std::string>> refused = {{"--format", "json", "--csv"},
                                                         {"--csv", "--format", "html"},
                                                         {"--format", "table", "--json"},
                                                         {"--json", "--html"},
                                                         {"--format", "xml"},
                                                         {"--format"}};
  for (const std::vector<std::string>& command : commands()) {
    for (const std::vector<std::string>& choice : refused) {
      const CommandResult r = run_dogpop(with(command, choice));
      EXPECT_EQ(r.status, 2) << command[0] << " " << choice[0] << " " << choice.back();
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(r.err.empty());
    }
  }
  const CommandResult both = run_dogpop(with(commands()[0], {"--format", "json", "--csv"}));
  EXPECT_EQ(both.err.substr(0, both.err.find('\n')), "--format json excludes --csv");
}

}  // namespace
}  // namespace dogpop_cli_test
