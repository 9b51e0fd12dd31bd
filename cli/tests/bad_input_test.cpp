// Broken survey files: each defect gets its own line on standard error naming
// file, line and column, exit status 2, and nothing is fitted.
#include <gtest/gtest.h>

#include "run_command.h"

namespace dogpop_cli_test {
namespace {

const std::string kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n";
const std::string kGoodRow = "north,20,30,20,18,12,45,63,42,51,8,52,10\n";

struct BrokenFile {
  const char* what;
  std::string text;
  std::string error;  // the line after "FILE: "
  std::string also = "";  // a second line, for defects in two columns
};

TEST(BadInput, EveryDefectGetsOneExactLine) {
  const BrokenFile cases[] = {
      {"empty file", "", "line 1: the file is empty: expected a header row naming the columns"},
      {"header only", kHeader, "line 2: no zones: the file has a header row but no data rows"},
      {"missing column",
       "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv\nn,1,1,1,1,1,1,1\n",
       "line 1: missing column \"sumucuv\""},
      {"unknown column", "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,dogs\nn,1,1,1,0,0,1,1,1,3\n",
       "line 1, column J `dogs`: unknown column \"dogs\""},
      {"duplicate column", "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,SMC\nn,1,1,1,0,0,1,1,1,3\n",
       "line 1, column J `SMC`: column \"SMC\" means the same as column \"smc\" (column D): keep one of them"},
      {"column given twice", "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,smc\nn,1,1,1,0,0,1,1,1,3\n",
       "line 1, column J `smc`: column \"smc\" appears twice (first in column D)"},
      {"survey column spelled two ways", kHeader.substr(0, kHeader.size() - 1) + ",k01,M2\n" + kGoodRow,
       "line 1, column N `k01`: column \"k01\" means the same as column \"k1\" (column J): keep one of them",
       "line 1, column O `M2`: column \"M2\" means the same as column \"m2\" (column M): keep one of them"},
      {"NUL byte in a count", kHeader + std::string("north,20,30,20,1\0" "8,12,45,63,42,51,8,52,10\n", 42),
       "line 2, column E `smucv`: smucv is \"1\\x008\", not a whole number"},
      {"terminal escape in a zone name", kHeader + "\"\x1b[2J\nB\",20,30,20,18,12,45,63,42,51,8,52,10\n" +
       "\"\x1b[2J\nB\",20,30,20,18,12,45,63,42,51,8,52,10\n",
       "line 4, column A `zone`: duplicate zone \"\\x1b[2J\\x0aB\" (first on line 2): give each zone its own name"},
      {"empty count", kHeader + "north,20,30,,18,12,45,63,42,51,8,52,10\n", "line 2, column D `smc`: smc is empty"},
      {"not a whole number", kHeader + "north,20,30,20,18.5,12,45,63,42,51,8,52,10\n",
       "line 2, column E `smucv`: smucv is \"18.5\", not a whole number"},
      {"negative", kHeader + "north,20,30,20,18,-12,45,63,42,51,8,52,10\n", "line 2, column F `smucuv`: smucuv is negative (-12)"},
      {"too large", kHeader + "north,20,30,20,18,12,45,63,42,2147483648,8,52,10\n",
       "line 2, column J `k1`: k1 is 2147483648, too large for a count (at most 2147483647)"},
      {"k without m", kHeader + "north,20,30,20,18,12,45,63,42,51,8,52,\n", "line 2, column L `k2`: k2 without m2"},
      {"gap in the surveys", kHeader + "north,20,30,20,18,12,45,63,42,,,52,10\n",
       "line 2, column L `k2`: survey 2 is filled in but survey 1 is empty: number the surveys from 1 without gaps"},
      {"gap in the header",
       "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k2,m2\nn,1,1,1,0,0,1,1,1,1,1\n",
       "line 1, column J `k2`: column \"k2\" without \"k1\": street surveys are numbered from 1 without gaps",
       "line 1, column K `m2`: column \"m2\" without \"m1\": street surveys are numbered from 1 without gaps"},
      {"more than five surveys",
       "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2,k3,m3,k4,m4,k5,m5,k6,m6\n"
       "n,1,1,1,0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n",
       "line 1, column T `k6`: column \"k6\": at most five street surveys (k1..k5, m1..m5)",
       "line 1, column U `m6`: column \"m6\": at most five street surveys (k1..k5, m1..m5)"},
      {"duplicate zone", kHeader + kGoodRow + kGoodRow, "line 3, column A `zone`: duplicate zone \"north\" (first on line 2): give each zone its own name"},
      {"marked count beyond the marked dogs", kHeader + "north,20,30,20,18,13,45,63,42,51,8,52,10\n",
       "line 2, column D `smc`: the compound survey found 51 marked dogs (smc + smucv + smucuv) but only 50 dogs "
       "are marked (marked_confined + marked_unconfined)"},
      {"street marked count beyond the unconfined marked dogs",
       kHeader + "north,20,30,20,18,12,45,63,42,51,31,52,10\n",
       "line 2, column K `m1`: m1 = 31 marked dogs counted on the street but only 30 marked dogs are unconfined "
       "(marked_unconfined)"},
      {"marked dogs on the street without unconfined marked dogs",
       kHeader + "north,20,0,20,0,0,45,63,42,51,0,52,2\n",
       "line 2, column M `m2`: m2 = 2 marked dogs counted on the street but only 0 marked dogs are unconfined "
       "(marked_unconfined)"},
      {"unclosed quote", kHeader + "\"north,20,30,20,18,12,45,63,42,51,8,52,10\n",
       "line 2, column A `zone`: quoted field is never closed"},
  };
  for (const BrokenFile& c : cases) {
    const std::string path = temp_file("broken.csv", c.text);
    for (const char* command : {"check", "fit"}) {
      const CommandResult r = run_dogpop({command, path});
      EXPECT_EQ(r.status, 2) << c.what;
      std::string want = path + ": " + c.error + "\n";
      if (!c.also.empty()) want += path + ": " + c.also + "\n";
      EXPECT_EQ(r.err, want) << c.what;
      EXPECT_EQ(r.out, "") << c.what;
    }
  }
}

TEST(BadInput, SeveralDefectsGiveOneLineEach) {
  const std::string path = temp_file(
      "several.csv", kHeader + "north,20,x,20,18,12,45,63,42,51,8,52,10\n" + "south,1,2,3\n");
  const CommandResult r = run_dogpop({"check", path});
  EXPECT_EQ(r.status, 2);
  std::string want =
      path + ": line 2, column C `marked_unconfined`: marked_unconfined is \"x\", not a whole number\n";
  const std::pair<const char*, const char*> missing[] = {
      {"E", "smucv"}, {"F", "smucuv"}, {"G", "sumc"}, {"H", "sumucv"}, {"I", "sumucuv"}};
  for (const auto& [letter, name] : missing) {
    want += path + ": line 3, column " + letter + " `" + name + "`: " + name +
            " is missing (the row ends after 4 fields)\n";
  }
  EXPECT_EQ(r.err, want);
}

TEST(BadInput, UsageErrorsExitWithTwo) {
  const std::string good = temp_file("good.csv", kHeader + kGoodRow);
  const std::vector<std::vector<std::string>> usages = {
      {}, {"fit"}, {"frobnicate", good}, {"fit", good, "--jobs", "0"},
      {"fit", good, "--json", "--csv"}, {"fit", good, "--fix", "CUM"},
      {"fit", good, "--fix", "CUM=100"}, {"fit", "/nonexistent/file.csv"}, {"check", "/tmp"},
      {"fit", good, "--settings", "/nonexistent/s.toml"}, {"fit", good, "--fix", "TDOG=10"}};
  for (const auto& args : usages) {
    const CommandResult r = run_dogpop(args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]) << " " << (args.size() > 2 ? args[2] : "");
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(r.out, "");
  }
  const CommandResult fixed = run_dogpop({"fit", good, "--fix", "TDOG=10"});
  EXPECT_EQ(fixed.err, good + ": line 2: zone \"north\": TDOG fixed at 10 is below the 200 compound "
                              "dogs the zone's marked dogs and compound survey already account for\n");
}

// Numbers in options are decimal, as the file's counts are: hexadecimal is
// refused rather than read as another number, and 1e3 for a whole number
// is refused with the digits to write.
TEST(BadInput, NumbersInOptionsAreDecimalOnly) {
  const std::string good = temp_file("decimal.csv", kHeader + kGoodRow);
  const std::string design = DOGPOP_EXAMPLES "/plan_design.toml";
  const std::string whole = "\" is not a whole number written in decimal digits";
  const std::string real = "\" is not a decimal number (such as 12, 0.9 or 1.5e3)";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"plan", design, "--replicates", "0x10"}, "--replicates: \"0x10" + whole},
      {{"plan", design, "--replicates", "1e3"}, "--replicates: \"1e3" + whole + " (write 1000)"},
      {{"plan", design, "--jobs", "0b11"}, "--jobs: \"0b11" + whole},
      {{"fit", good, "--jobs", "0x3"}, "--jobs: \"0x3" + whole},
      {{"fit", good, "--replicates", "0x400"}, "--replicates: \"0x400" + whole},
      {{"fit", good, "--coverage-target", "0x1p6"}, "--coverage-target: \"0x1p6" + real},
      {{"fit", good, "--level", "0x1.ep-1"}, "--level: \"0x1.ep-1" + real},
      {{"fit", good, "--level", "nan"}, "--level: \"nan" + real},
      {{"fit", good, "--fix", "CUM=0x1e"}, "dogpop: --fix CUM=0x1e: \"0x1e" + real},
  };
  for (const auto& [args, line] : cases) {
    const CommandResult r = run_dogpop(args);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), line);
  }
}

TEST(Command, HelpAndVersionAsUsersExpect) {
  const CommandResult help = run_dogpop({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("fit"), std::string::npos);
  EXPECT_NE(help.out.find("check"), std::string::npos);
  const CommandResult fit_help = run_dogpop({"fit", "--help"});
  EXPECT_EQ(fit_help.status, 0);
  EXPECT_NE(fit_help.out.find("--jobs"), std::string::npos);
  const CommandResult version = run_dogpop({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("dogpop ") + DOGPOP_VERSION + "\n");
}

TEST(Command, InputIsNeverModified) {
  const std::string text = "\xEF\xBB\xBF" + kHeader + kGoodRow;
  const std::string path = temp_file("untouched.csv", text);
  run_dogpop({"fit", path, "--no-intervals"});
  run_dogpop({"check", path});
  EXPECT_EQ(read_file(path), text);
}

}  // namespace
}  // namespace dogpop_cli_test
