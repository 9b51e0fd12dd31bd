// A survey file saved in the Windows code page is read with its names intact
// in every report format; files too large, lines too long and endless
// devices are refused with one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "dogpop_run_setup/settings_file.h"
#include "dogpop_run_setup/design_file.h"
#include "run_command.h"

namespace dogpop_cli_test {
namespace {

using nlohmann::json;

const std::string kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n";
const std::string kCounts = ",20,30,20,18,12,45,63,42,51,8,52,10\n";

TEST(Encoding, AWindows1252FileKeepsItsNamesInEveryFormat) {
  const std::string path =
      temp_file("cp1252.csv", kHeader + "Nord" + kCounts + "M\xFCnster" + kCounts + "K\xF6ln \x80" + kCounts);
  const std::string note = "dogpop: " + path + ": line 3 is not UTF-8: the file is read as Windows-1252\n";
  const std::string names[] = {"Nord", "M\xC3\xBCnster", "K\xC3\xB6ln \xE2\x82\xAC"};

  const CommandResult check = run_dogpop({"check", path});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.err, note);
  EXPECT_EQ(check.out, path + ": 3 zones, ready to fit\n");

  const CommandResult table = run_dogpop({"fit", path, "--no-intervals"});
  EXPECT_EQ(table.err, note);
  for (const std::string& name : names) {
    EXPECT_NE(table.out.find("Zone \"" + name + "\" (line"), std::string::npos) << name;
  }
  const CommandResult js = run_dogpop({"fit", path, "--no-intervals", "--json"});
  EXPECT_EQ(js.err, note);
  const json doc = json::parse(js.out);
  for (int z = 0; z < 3; ++z) EXPECT_EQ(doc["zones"][z]["zone"], names[z]);

  const CommandResult csv = run_dogpop({"fit", path, "--no-intervals", "--csv"});
  EXPECT_EQ(csv.err, note);
  for (int z = 0; z < 3; ++z) {
    size_t row = 0;
    for (int n = 0; n <= z; ++n) row = csv.out.find('\n', row) + 1;
    EXPECT_EQ(csv.out.substr(row, names[z].size() + 1), names[z] + ",") << z;
  }
}

// A spreadsheet's lone 0xFF byte once ended `fit --json` with an exception.
TEST(Encoding, ASingleByteZoneNameIsAName) {
  const std::string path = temp_file("ff.csv", kHeader + "\xFF" + kCounts);
  const CommandResult r = run_dogpop({"fit", path, "--no-intervals", "--json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(json::parse(r.out)["zones"][0]["zone"], "\xC3\xBF");
}

TEST(Limits, LargeFilesLongLinesAndEndlessDevicesAreRefused) {
  const std::string big = temp_file("big.csv", kHeader);
  ASSERT_EQ(truncate(big.c_str(), (off_t{256} << 20) + 1), 0);  // sparse: nothing to write
  const std::string long_line = temp_file("long.csv", kHeader + std::string((1 << 20) + 1, 'x') + "\n");
  const std::pair<std::string, std::string> cases[] = {
      {big, "dogpop: cannot read " + big + ": it is larger than 256 MiB, the most an input file may hold\n"},
      {long_line, "dogpop: cannot read " + long_line + ": line 2 is longer than 1 MiB, the most one line may hold\n"},
      {"/dev/zero", "dogpop: cannot read /dev/zero: line 1 is longer than 1 MiB, the most one line may hold\n"},
  };
  for (const auto& [path, error] : cases) {
    for (const char* command : {"check", "fit"}) {
      const CommandResult r = run_dogpop({command, path});
      EXPECT_EQ(r.status, 2) << path;
      EXPECT_EQ(r.err, error);
      EXPECT_EQ(r.out, "");
    }
  }
  // A settings file's line past 1 MiB makes a file past its size.
  const std::string settings = temp_file("long.toml", "[CUM]\n# " + std::string((1 << 20), 'x') + "\n");
  EXPECT_EQ(run_dogpop({"check", long_line, "--settings", settings}).err,
            "dogpop: cannot read " + settings + ": it is larger than 1 MiB, the most an input file may hold\n");
  // Settings and design files are small: past a MiB their reader, which
  // takes some 25 times a text's size, never starts (a file of one list,
  // the page's text alike).
  std::string list = "[population]\nTDOG = 600\n[design]\nstreet_surveys = [\n";
  while (list.size() <= (1u << 20) + 100) list += "1,\n";
  list += "1]\n";
  const std::string design = temp_file("list.toml", list), many = temp_file("many.toml", "[CUM]\n" + list.substr(list.find("street")));
  const std::string too_large = ": it is larger than 1 MiB, the most an input file may hold";
  EXPECT_EQ(run_dogpop({"plan", design}).err, "dogpop: cannot read " + design + too_large + "\n");
  EXPECT_EQ(run_dogpop({"check", long_line, "--settings", many}).err, "dogpop: cannot read " + many + too_large + "\n");
  dogpop_cli::PlanDesign read;
  EXPECT_EQ(dogpop_cli::read_plan_design(list, "page.toml", &read), "cannot read page.toml" + too_large);
  dogpop_cli::UserSettings settings_read;
  EXPECT_EQ(dogpop_cli::apply_settings_toml(list, "page.toml", &settings_read), "cannot read page.toml" + too_large);
}

}  // namespace
}  // namespace dogpop_cli_test
