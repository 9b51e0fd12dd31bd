// A line or paragraph separator (U+2028, U+2029) is treated like a
// right-to-left override (U+202E) in every text field of every input: where
// the one is refused so are the others, with the same message, and where a
// name may hold one (a zone's) every report shows it escaped alike.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_command.h"

namespace dogpop_cli_test {
namespace {

const std::string kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2";
const std::string kCounts = ",20,30,20,18,12,45,63,42,51,8,52,10\n";

std::string example_design() {
  std::ifstream in(std::string(DOGPOP_EXAMPLES) + "/plan_design.toml");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each character as UTF-8 and as the reports escape it.
struct Hidden {
  const char* utf8;
  const char* escaped;
};
constexpr Hidden kHidden[] = {
    {"\u202E", "\\u202e"}, {"\u2028", "\\u2028"}, {"\u2029", "\\u2029"}};

// Where a character goes, and what the command makes of it: its exit status
// and a line its output holds, with @ standing for the escaped character.
struct Field {
  const char* what;
  std::string (*file)(const std::string& hidden);  // the input's text
  const char* name;                                 // the input's file name
  std::vector<std::string> (*args)(const std::string& path);
  int status;
  std::string expected;  // in standard output when status is 0, else in standard error
};

std::vector<std::string> fit_table(const std::string& p) { return {"fit", p, "--no-intervals", "-j", "1"}; }
std::vector<std::string> check(const std::string& p) { return {"check", p}; }
std::vector<std::string> fit_with_settings(const std::string& p) {
  return {"fit", std::string(DOGPOP_EXAMPLES) + "/survey_zones.csv", "--settings", p, "--no-intervals"};
}
std::vector<std::string> plan(const std::string& p) { return {"plan", p, "--replicates", "2", "-j", "1"}; }

std::string replaced(std::string s, const std::string& escaped) {
  const size_t at = s.find('@');
  if (at != std::string::npos) s.replace(at, 1, escaped);
  return s;
}

TEST(HiddenCharactersInInputs, SeparatorsAreTreatedAsTheOverrideIs) {
  const Field fields[] = {
      {"a zone's name: fitted, shown escaped",
       [](const std::string& h) { return kHeader + "\nNo" + h + "rth" + kCounts; }, "name.csv",
       fit_table, 0, "Zone \"No@rth\""},
      {"a survey file's column name: refused",
       [](const std::string& h) { return kHeader + "x" + h + "\nNorth" + kCounts; }, "header.csv", check,
       2, "unknown column \"m2x@\""},
      {"a settings file's key: refused",
       [](const std::string& h) { return "[CUM]\nfixed = 30\n\"no" + h + "te\" = 1\n"; }, "key.toml",
       fit_with_settings, 2, "unknown setting \"no@te\""},
      {"a settings file's text value: refused",
       [](const std::string& h) { return "intervals = \"pro" + h + "file\"\n"; }, "value.toml",
       fit_with_settings, 2, "intervals must be \"profile\" or \"calibrated\""},
      {"a design file's currency: refused",
       [](const std::string& h) {
         std::string d = example_design();
         d.replace(d.find("\"USD\""), 5, "\"US" + h + "D\"");
         return d;
       },
       "currency.toml", plan, 2, "no control or invisible characters"},
  };
  for (const Field& f : fields) {
    for (const Hidden& h : kHidden) {
      const std::string path = temp_file(f.name, f.file(h.utf8));
      const CommandResult r = run_dogpop(f.args(path));
      const std::string where = std::string(f.what) + ", " + h.escaped;
      EXPECT_EQ(r.status, f.status) << where << ": " << r.err;
      const std::string& shown = f.status == 0 ? r.out : r.err;
      EXPECT_NE(shown.find(replaced(f.expected, h.escaped)), std::string::npos) << where << ":\n" << shown;
      EXPECT_EQ(shown.find(h.utf8), std::string::npos) << where << ": shown raw";
    }
  }
}

}  // namespace
}  // namespace dogpop_cli_test
