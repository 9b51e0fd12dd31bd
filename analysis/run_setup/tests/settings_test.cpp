/*
 * Checks how a user's settings reach a UserSettings, either from single --fix options or from a
 * TOML text, and how the result is then judged. Both readers return an empty string on success and
 * otherwise the full message, compared here word for word, so rewording a message means changing
 * it here too. The readers judge names, number syntax and repeated tables; check_settings judges
 * whether a parameter's values make sense and agree with each other.
 */
#include "dogpop_run_setup/settings_file.h"

#include <gtest/gtest.h>

namespace dogpop_cli {
namespace {

TEST(FixOption, HoldsTheNamedParameterWhateverItsCase) {
  UserSettings s;
  EXPECT_EQ(apply_fix_option("cum=30", &s), "");
  // Options add up: this call must leave the CUM value of the one before in place.
  EXPECT_EQ(apply_fix_option("SDOG=0", &s), "");
  EXPECT_EQ(s.parameter[kCum].fixed, 30.0);
  EXPECT_EQ(s.parameter[kSdog].fixed, 0.0);
  EXPECT_EQ(check_settings(s), "");
}

TEST(FixOption, ExplainsWhatIsWrong) {
  // A message repeats the option as typed, so the blank before the colon in the "CUM=30 " case is
  // the option's own. Hexadecimal, "inf" and trailing characters, which strtod would take in whole
  // or in part, are refused. 1e999 is well formed but beyond a double's range, hence its separate
  // message.
  const std::pair<const char*, const char*> cases[] = {
      {"CUM", "--fix CUM: expected PARAMETER=VALUE, for example --fix CUM=30"},
      {"DOGS=3", "--fix DOGS=3: unknown parameter \"DOGS\" (one of TDOG, SDOG, CUM, CM, UOV, PSEEN)"},
      {"CM=lots", "--fix CM=lots: \"lots\" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"CUM=0x1e", "--fix CUM=0x1e: \"0x1e\" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"CUM=inf", "--fix CUM=inf: \"inf\" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"CUM=30x", "--fix CUM=30x: \"30x\" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"CUM=30 ", "--fix CUM=30 : \"30 \" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"TDOG=1e999", "--fix TDOG=1e999: \"1e999\" is too large"},
  };
  for (const auto& [option, message] : cases) {
    UserSettings s;
    EXPECT_EQ(apply_fix_option(option, &s), message);
  }
}

TEST(SettingsFile, ReadsValuesPerParameter) {
  UserSettings s;
  ASSERT_EQ(apply_settings_toml("[CUM]\nfixed = 30\n[tdog]\nstart = 400\nlower = 250\nupper = 5e3\n",
                                "s.toml", &s),
            "");
  EXPECT_EQ(s.parameter[kCum].fixed, 30.0);
  EXPECT_EQ(s.parameter[kTdog].start, 400.0);
  EXPECT_EQ(s.parameter[kTdog].lower, 250.0);
  EXPECT_EQ(s.parameter[kTdog].upper, 5000.0);
  EXPECT_EQ(check_settings(s), "");
}

TEST(SettingsFile, NamesTheLineOfWhatIsWrong) {
  // Positions are line:column, both counted from 1. An unknown setting is reported at its value
  // (column 8 in "fixd = 30"), a repeated table at the name inside the brackets. 9007199254740993
  // is 2^53 + 1, the first whole number a double cannot hold.
  const std::pair<const char*, const char*> cases[] = {
      {"[CUM]\nfixd = 30\n", "s.toml:2:8: unknown setting \"fixd\" for CUM (fixed, start, lower or upper)"},
      {"[DOGS]\nfixed = 1\n", "s.toml:1:1: unknown parameter \"DOGS\" (one of TDOG, SDOG, CUM, CM, UOV, PSEEN; or intervals, seed, mark_retention, marked_sighting_ratio, model)"},
      {"[CM]\nfixed = \"x\"\n", "s.toml:2:9: CM.fixed must be a number"},
      {"[CM]\nfixed = 0x1e\n", "s.toml:2:9: CM.fixed must be written in decimal digits"},
      {"seed = 0o17\n", "s.toml:1:8: seed must be written in decimal digits"},
      {"seed = 9007199254740993\n", "s.toml:1:8: seed must be a whole number from 0 to 2^53"},
      {"mark_retention = \"most\"\n", "s.toml:1:18: mark_retention must be a number"},
      {"[CUM]\nfixed = 30\n[TDOG]\nstart = 400\n[cum]\nfixed = 40\n",
       "s.toml:5:2: [cum] sets CUM again (as [CUM] on line 1): keep one of them"},
      {"[cum]\nfixed = 30\n[CuM]\nlower = 5\n",
       "s.toml:3:2: [CuM] sets CUM again (as [cum] on line 1): keep one of them"},
  };
  for (const auto& [text, message] : cases) {
    UserSettings s;
    EXPECT_EQ(apply_settings_toml(text, "s.toml", &s), message);
  }
  UserSettings s;
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the syntax error's wording open.
  EXPECT_NE(apply_settings_toml("[CM\nfixed = 1\n", "s.toml", &s).rfind("s.toml:1:", 0), std::string::npos);
}

TEST(CheckSettings, RefusesMeaninglessValues) {
  // The values are given in the order fixed, start, lower, upper.
  auto with = [](int p, ParameterSetting v) {
    UserSettings s;
    s.parameter[p] = v;
    return check_settings(s);
  };
  // The range excludes its ends, so exactly 100 is refused.
  EXPECT_EQ(with(kCm, {100.0, {}, {}, {}}),
            "CM fixed value 100 is outside the meaningful range (strictly between 0 and 100 percent)");
  EXPECT_EQ(with(kTdog, {0.0, {}, {}, {}}),
            "TDOG fixed value 0 is outside the meaningful range (above 0 dogs)");
  EXPECT_EQ(with(kSdog, {{}, {}, 50.0, 40.0}), "SDOG: lower bound 50 is not below upper bound 40");
  EXPECT_EQ(with(kUov, {{}, 80.0, 10.0, 60.0}), "UOV start value 80 is outside its bounds");
  // No street dogs is a meaningful population, whereas TDOG must be above 0.
  EXPECT_EQ(with(kSdog, {0.0, {}, {}, {}}), "");
}

}  // namespace
}  // namespace dogpop_cli
