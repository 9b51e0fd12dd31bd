// Design files of `dogpop plan`: a good one read whole, and every kind of
// defect named with its file, line and what is wrong.
#include "dogpop_run_setup/design_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace dogpop_cli {
namespace {

const std::string kPopulation =
    "[population]\nTDOG = 600\nSDOG = 100\nmarked_percent = 60\nCUM = 40\nCM = 30\nUOV = 60\n"
    "PSEEN = 50\n";  // lines 1-8
// Four survey counts by three shares make 12 designs. With 100000 replicates that is 1200000 fits,
// the number in the expected message about too many.
const std::string kDesign =
    "[design]\nstreet_surveys = [1, 2, 3, 5]\ncompound_survey_percent = [10, 20, 40]\n";  // 9-11

// `key = value` in place of line `line` (1-based) of the good file's first 11 lines.
std::string with_line(int line, const std::string& replacement) {
  const std::string good = kPopulation + kDesign;
  std::string out;
  size_t start = 0;
  for (int n = 1; start < good.size(); ++n) {
    const size_t end = good.find('\n', start);
    out += (n == line ? replacement : good.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out;
}

// The [simulation] values differ from the defaults (200 against 500 replicates, seed 9 against 1,
// same against anew), so a key skipped in reading would show.
TEST(PlanDesign, AGoodFileReadWhole) {
  PlanDesign d;
  ASSERT_EQ(read_plan_design(kPopulation + kDesign +
                                 "[simulation]\nreplicates = 200\nseed = 9\nroaming = \"same\"\n"
                                 "[target]\ntotal_dogs_width_percent = 30\n"
                                 "[cost]\nstreet_survey = 12\ncompound_survey_percent = 8\n"
                                 "currency = \"KSh\"\n",
                             "d.toml", &d),
            "");
  EXPECT_EQ(d.population.tdog, 600);
  EXPECT_EQ(d.population.sdog, 100);
  EXPECT_EQ(d.population.marked_percent, 60);
  EXPECT_EQ(d.population.cum, 40);
  EXPECT_EQ(d.population.cm, 30);
  EXPECT_EQ(d.population.uov, 60);
  EXPECT_EQ(d.population.pseen, 50);
  EXPECT_EQ(d.street_surveys, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(d.compound_survey_percent, (std::vector<double>{10, 20, 40}));
  EXPECT_EQ(d.replicates, 200);
  EXPECT_EQ(d.seed, 9u);
  EXPECT_EQ(d.roaming, DOGPOP_ROAMING_SAME);
  // ASSERT rather than EXPECT: the next line dereferences the optional, so an empty one must end
  // the test here.
  ASSERT_TRUE(d.target_width_percent);
  EXPECT_EQ(*d.target_width_percent, 30);
  ASSERT_TRUE(d.costs);
  EXPECT_EQ(d.costs->street_survey, 12);
  EXPECT_EQ(d.costs->compound_survey_percent, 8);
  EXPECT_EQ(d.costs->currency, "KSh");
  // Looked at before the second read, which fills the same d and sets this field.
  EXPECT_FALSE(d.dogs_per_compound);
  ASSERT_EQ(read_plan_design(with_line(8, "PSEEN = 50\ndogs_per_compound = 2.5"), "d.toml", &d), "");
  EXPECT_EQ(*d.dogs_per_compound, 2.5);
}

// With [simulation], [target] and [cost] left out, this pins what a plan gets unasked: 500
// replicates, seed 1 and roaming anew, with no target and no costs.
TEST(PlanDesign, OptionalTablesTakeDefaultsAndOneValueIsAListOfOne) {
  PlanDesign d;
  ASSERT_EQ(read_plan_design(kPopulation + "[design]\nstreet_surveys = 3\ncompound_survey_percent = 20.5\n",
                             "d.toml", &d),
            "");
  EXPECT_EQ(d.street_surveys, (std::vector<int>{3}));
  EXPECT_EQ(d.compound_survey_percent, (std::vector<double>{20.5}));
  EXPECT_EQ(d.replicates, 500);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.roaming, DOGPOP_ROAMING_ANEW);
  EXPECT_FALSE(d.target_width_percent);
  EXPECT_FALSE(d.costs);
}

// One defective file and the message it must give. The message is compared in full, so a change in
// its wording, its limits or its list of keys has to be made in the table too.
struct BadDesign {
  const char* what;
  std::string text;
  std::string error;  // after "d.toml:"
};

// "0.5, 1, 1.5, ..." : n distinct shares.
std::string shares(int n) {
  std::string out;
  // i / 2 is a whole division and an odd i adds ".5": 1, 2, 3 give 0.5, 1, 1.5. shares(101) ends
  // at 50.5, within the allowed percentages, so its count alone is at fault. shares(99) with one
  // more 0.5 makes exactly 100 entries, which keeps within the count and leaves the repeat, first
  // against last, to be found.
  for (int i = 1; i <= n; ++i) out += (i > 1 ? ", " : "") + std::to_string(i / 2) + (i % 2 ? ".5" : "");
  return out;
}

TEST(PlanDesign, EveryDefectGetsItsLineAndAPlainMessage) {
  const std::string good = kPopulation + kDesign;
  const BadDesign cases[] = {
      {"not TOML", good + "[simulation\n", "12: Error while parsing table header: expected ']', saw '\\n'"},
      {"unknown table", good + "[survey]\nx = 1\n",
       "12: unknown key \"survey\" (the tables are [population], [design], [simulation], [target] "
       "and [cost])"},
      {"a table given as a value", "population = 3\n" + kDesign,
       "1: population must be a table: [population]"},
      {"unknown key", with_line(3, "SDOGS = 100"),
       "3: unknown key \"SDOGS\" in [population] (TDOG, SDOG, marked_percent, CUM, CM, UOV, "
       "PSEEN, pseen_spread, dogs_per_compound)"},
      {"a spread of detection past 100 %", with_line(8, "PSEEN = 50\npseen_spread = 120"),
       "9: pseen_spread must be a percentage from 0 to 100, not 120"},
      {"a model without its name", good + "[simulation]\nmodel = \"each\"\n",
       "13: model must be \"base\", \"survey-detection\" or \"auto\""},
      {"unknown simulation key", good + "[simulation]\nreplicate = 5\n",
       "13: unknown key \"replicate\" in [simulation] (replicates, seed, roaming, intervals, model)"},
      {"no population", kDesign,
       "1: no [population] table: what a zone is expected to hold (TDOG, SDOG, ...)"},
      {"no design", kPopulation,
       "1: no [design] table: the candidate street_surveys and compound_survey_percent"},
      {"missing key", with_line(8, ""), "1: [population] needs PSEEN"},
      {"percentage above 100", with_line(5, "CUM = 140"),
       "5: CUM must be a percentage from 0 to 100, not 140"},
      {"negative percentage", with_line(7, "UOV = -5"),
       "7: UOV must be a percentage from 0 to 100, not -5"},
      {"percentage as text", with_line(6, "CM = \"30\""), "6: CM must be a percentage from 0 to 100"},
      {"fractional dogs", with_line(2, "TDOG = 600.5"),
       "2: TDOG must be a whole number of dogs from 1 to 1000000"},
      {"no compound dogs", with_line(2, "TDOG = 0"),
       "2: TDOG must be a whole number of dogs from 1 to 1000000, not 0"},
      {"marked dogs that round to none", with_line(4, "marked_percent = 0.05"),
       "4: marked_percent = 0.05 of 600 compound dogs rounds to no marked dog: the estimates rest "
       "on marked dogs, at least one is needed"},
      {"no street survey", with_line(10, "street_surveys = [0, 2]"),
       "10: street_surveys must be whole numbers of street surveys from 1 to 5, not 0"},
      {"six street surveys", with_line(10, "street_surveys = [2, 6]"),
       "10: street_surveys must be whole numbers of street surveys from 1 to 5, not 6"},
      {"no designs listed", with_line(10, "street_surveys = []"),
       "10: street_surveys is empty: give at least one value"},
      {"a design listed twice", with_line(11, "compound_survey_percent = [10, 20, 10]"),
       "11: compound_survey_percent lists 10 twice"},
      {"compound survey of nobody", with_line(11, "compound_survey_percent = [0, 20]"),
       "11: compound_survey_percent must be percentages above 0 and at most 100 (the share of "
       "compound dogs the compound survey sees), not 0"},
      {"compound survey above 100", with_line(11, "compound_survey_percent = [20, 120]"),
       "11: compound_survey_percent must be percentages above 0 and at most 100 (the share of "
       "compound dogs the compound survey sees), not 120"},
      {"no replicates", good + "[simulation]\nreplicates = 0\n",
       "13: replicates must be a whole number of replicates from 1 to 100000, not 0"},
      {"negative seed", good + "[simulation]\nseed = -1\n", "13: seed must be a decimal whole number from 0 to 2^53"},
      {"replicates in hexadecimal", good + "[simulation]\nreplicates = 0x10\n",
       "13: replicates must be written in decimal digits (not hexadecimal, octal or binary)"},
      {"TDOG in octal", with_line(2, "TDOG = 0o1130"),
       "2: TDOG must be written in decimal digits (not hexadecimal, octal or binary)"},
      {"a seed in binary", good + "[simulation]\nseed = 0b101\n",
       "13: seed must be written in decimal digits (not hexadecimal, octal or binary)"},
      {"seed past 2^53", good + "[simulation]\nseed = 9007199254740993\n", "13: seed must be a decimal whole number from 0 to 2^53"},
      {"unknown roaming", good + "[simulation]\nroaming = \"sometimes\"\n",
       "13: roaming must be \"anew\" (every day each unconfined dog is out afresh) or \"same\" "
       "(the same dogs are out every day)"},
      {"target of nothing", good + "[target]\ntotal_dogs_width_percent = 0\n",
       "13: total_dogs_width_percent must be a percentage of the true total above 0, not 0"},
      {"negative cost", good + "[cost]\nstreet_survey = -12\n",
       "13: street_survey must be a cost of 0 or more, not -12"},
      {"no dogs per compound", with_line(8, "PSEEN = 50\ndogs_per_compound = 0"),
       "9: dogs_per_compound must be a number of dogs from 0.01 to TDOG (600), not 0"},
      {"a hundred compounds a dog", with_line(8, "PSEEN = 50\ndogs_per_compound = 5e-324"),
       "9: dogs_per_compound must be a number of dogs from 0.01 to TDOG (600), not 4.94066e-324"},
      {"one compound keeping every dog and more", with_line(8, "PSEEN = 50\ndogs_per_compound = 601"),
       "9: dogs_per_compound must be a number of dogs from 0.01 to TDOG (600), not 601"},
      {"dogs past any number", with_line(8, "PSEEN = 50\ndogs_per_compound = 1e308"),
       "9: dogs_per_compound must be a number of dogs from 0.01 to TDOG (600), not 1e+308"},
      {"a currency that is no name", good + "[cost]\ncurrency = 3\n",
       "13: currency must be a short name such as \"USD\" or \"days\" (1 to 16 bytes, no control "
       "or invisible characters)"},
      {"a currency that turns the text around", good + "[cost]\ncurrency = \"\u202eDSU\"\n",
       "13: currency must be a short name such as \"USD\" or \"days\" (1 to 16 bytes, no control "
       "or invisible characters)"},
      {"a currency with a line separator", good + "[cost]\ncurrency = \"US\u2028D\"\n",
       "13: currency must be a short name such as \"USD\" or \"days\" (1 to 16 bytes, no control "
       "or invisible characters)"},
      {"a currency with a paragraph separator", good + "[cost]\ncurrency = \"\\u2029USD\"\n",
       "13: currency must be a short name such as \"USD\" or \"days\" (1 to 16 bytes, no control "
       "or invisible characters)"},
      {"a currency with a line break", good + "[cost]\ncurrency = \"US\\nD\"\n",
       "13: currency must be a short name such as \"USD\" or \"days\" (1 to 16 bytes, no control "
       "or invisible characters)"},
      {"a currency a spreadsheet runs", good + "[cost]\ncurrency = \"=1+1\"\n",
       "13: currency must not start with =, +, - or @"},
      {"too many fits", good + "[simulation]\nreplicates = 100000\n",
       "9: 12 designs x 100000 replicates = 1200000 fits, more than the 1000000 a plan may run; "
       "give fewer designs or replicates"},
      {"too many shares", with_line(11, "compound_survey_percent = [" + shares(101) + "]"),
       "11: compound_survey_percent lists 101 shares, more than the 100 a plan compares"},
      {"a design listed twice in a long list",
       with_line(11, "compound_survey_percent = [" + shares(99) + ", 0.5]"),
       "11: compound_survey_percent lists 0.5 twice"},
  };
  for (const BadDesign& c : cases) {
    PlanDesign d;
    // EXPECT lets the loop go on after a mismatch, so c.what is needed to tell which case failed.
    EXPECT_EQ(read_plan_design(c.text, "d.toml", &d), "d.toml:" + c.error) << c.what;
  }
}

// A design written back from its entries reads as the file did: each entry
// the same value (a number's spelling, a string's text, a table inside a
// value), and a file refused for an entry is refused for it again.
TEST(DesignValues, EntriesWrittenBackReadAsTheFile) {
  // `line` must be found as a whole line of the text written back. `problem` is only the beginning
  // of the message, and an empty one means that the file is accepted.
  struct Case {
    const char* what;
    std::string text;
    std::string line;  // one entry's line as written back
    std::string problem;  // of the file and its written-back text alike, past "FILE:LINE: "
  };
  const std::string good = kPopulation + kDesign;
  // 0.1 is written back with 17 significant digits, enough for a double to be read back the same.
  // 0x10 has to keep its spelling: turned into 16 it would pass the check that refused the file.
  const Case cases[] = {
      {"detection varying by survey", with_line(8, "PSEEN = 50\npseen_spread = 12.5"),
       "pseen_spread = 12.5", ""},
      {"intervals and model in a literal string",
       good + "[simulation]\nintervals = 'calibrated'\nmodel = \"survey-detection\"\n",
       "intervals = 'calibrated'", ""},
      {"a number of the fewest digits", with_line(8, "PSEEN = 50\npseen_spread = 0.1"),
       "pseen_spread = 0.10000000000000001", ""},
      {"a whole number in hexadecimal", with_line(8, "PSEEN = 50\npseen_spread = 0x10"),
       "pseen_spread = 0x10", "pseen_spread must be written in decimal digits"},
      {"a quoted key", good + "[simulation]\n\"re plicates\" = 3\n", "'re plicates' = 3",
       "unknown key \"re plicates\" in [simulation]"},
      {"a table inside a value", good + "[simulation]\nmodel = {name = \"auto\", x = [1]}\n",
       "model = { name = 'auto', x = [ 1 ] }", "model must be"},
      {"a key at the top", "replicates = 3\n" + good, "replicates = 3", "unknown key \"replicates\""},
  };
  // The two texts are read under different file names and may differ in line numbers, so only what
  // follows the first ": " is compared: "d.toml:9: pseen_spread must" gives "pseen_spread must".
  // An empty problem has no such mark and stays empty.
  const auto past_line = [](const std::string& problem) {
    const size_t at = problem.find(": ");
    return at == std::string::npos ? problem : problem.substr(at + 2);
  };
  for (const Case& c : cases) {
    DesignValues values;
    // This reading must accept even files that read_plan_design refuses below, such as one with an
    // unknown key; without entries there is nothing to write back, so a failure ends the test.
    ASSERT_EQ(read_design_values(c.text, "d.toml", &values), "") << c.what;
    const std::string back = design_text(values);
    DesignValues again;
    ASSERT_EQ(read_design_values(back, "back.toml", &again), "") << c.what << "\n" << back;
    std::vector<std::string> lines, lines_again;
    for (const DesignValue& v : values) lines.push_back(v.key + ": " + v.line);
    for (const DesignValue& v : again) lines_again.push_back(v.key + ": " + v.line);
    EXPECT_EQ(lines_again, lines) << c.what;
    // The newlines on both sides make c.line match a whole line, not part of one; the one put
    // ahead of `back` covers an entry on the first line.
    EXPECT_NE(("\n" + back).find("\n" + c.line + "\n"), std::string::npos) << c.what << "\n" << back;
    PlanDesign d, d_again;
    const std::string problem = past_line(read_plan_design(c.text, "d.toml", &d));
    EXPECT_EQ(past_line(read_plan_design(back, "back.toml", &d_again)), problem) << c.what;
    EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << c.what;
    // With an empty c.problem the comparison above is of two empty strings and holds for any
    // message, so this one is what requires the file to be accepted.
    EXPECT_EQ(problem.empty(), c.problem.empty()) << c.what;
    // Equal messages do not show equal values, so fields that the cases set are compared too, and
    // exactly: 0.1 must come back as the same double.
    EXPECT_EQ(d_again.population.pseen_spread, d.population.pseen_spread) << c.what;
    EXPECT_EQ(d_again.intervals, d.intervals) << c.what;
    EXPECT_EQ(d_again.model, d.model) << c.what;
  }
}

}  // namespace
}  // namespace dogpop_cli

namespace dogpop_cli {
namespace {

// --seed: decimal digits in 0 .. 2^53, the range every front end carries
// exactly (R's and JavaScript's numbers are doubles), and nothing else,
// never clamped or read as octal or hexadecimal.
TEST(PlanSeed, DecimalWholeNumbersInRangeOnly) {
  // 2^53 is the last seed accepted, and 2^53 + 1 is the first whole number a double cannot hold.
  // 2^64 - 1 still fits a uint64_t while 10^20 does not, so one tries the range and the other the
  // overflow. "0" is accepted but "010" is not, as a leading zero could be read as octal.
  const struct {
    const char* text;
    std::optional<std::uint64_t> seed;
  } cases[] = {
      {"0", 0},
      {"11", 11},
      {"9007199254740992", 9007199254740992ULL},   // 2^53
      {"9007199254740993", std::nullopt},         // 2^53 + 1
      {"9223372036854775807", std::nullopt},      // 2^63 - 1
      {"18446744073709551615", std::nullopt},  // 2^64 - 1
      {"100000000000000000000", std::nullopt}, // 10^20
      {"010", std::nullopt},
      {"0x10", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1e3", std::nullopt},
      {" 1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    // A value that no case expects: a refused text must leave the seed as it was, which
    // value_or(12345) below checks.
    std::uint64_t seed = 12345;
    const std::string problem = parse_seed(c.text, &seed);
    EXPECT_EQ(problem.empty(), c.seed.has_value()) << c.text << ": " << problem;
    EXPECT_EQ(seed, c.seed.value_or(12345)) << c.text;
    if (!c.seed) {
      EXPECT_LT(problem.size(), 80u) << c.text;
    }
  }
}

}  // namespace
}  // namespace dogpop_cli
