// The survey-file reader through the C interface: every shared case read from
// its path and from the same bytes in memory gives the zones or problems
// expected, and the handle keeps what it hands out until it is released.
#include "dogpop_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "survey_file_cases.h"

namespace {

using namespace dogpop_survey_cases;

void expect_case(const SurveyCase& c, const dogpop_survey_file* file, const std::string& name) {
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dogpop_survey_windows1252_line(file), c.windows1252_line) << c.name;
  const std::string note = dogpop_survey_encoding_note(file);
  EXPECT_EQ(note, c.windows1252_line == 0 ? std::string()
                                          : name + ": line " + std::to_string(c.windows1252_line) +
                                                " is not UTF-8: the file is read as Windows-1252");
  EXPECT_EQ(dogpop_survey_notes(file), notes_text(c, name)) << c.name;
  EXPECT_EQ(dogpop_survey_left_out_count(file), c.notes.size()) << c.name;
  ASSERT_EQ(dogpop_survey_zone_count(file), c.zones.size()) << c.name;
  for (size_t i = 0; i < c.zones.size(); ++i) {
    dogpop_survey_zone z;
    ASSERT_EQ(dogpop_survey_zone_at(file, i, &z), 0);
    EXPECT_EQ(z.line, c.zones[i].line) << c.name;
    EXPECT_EQ(std::string(z.name, z.name_size), c.zones[i].name) << c.name;
    EXPECT_EQ(counts_text(z.counts), c.zones[i].counts) << c.name;
    EXPECT_EQ(street_text(z.counts), c.zones[i].street) << c.name;
  }
  ASSERT_EQ(dogpop_survey_problem_count(file), c.problems.size()) << c.name;
  for (size_t i = 0; i < c.problems.size(); ++i) {
    dogpop_file_problem p;
    ASSERT_EQ(dogpop_survey_problem_at(file, i, &p), 0);
    const ExpectedProblem& want = c.problems[i];
    EXPECT_EQ(p.line, want.line) << c.name;
    EXPECT_EQ(p.column, want.column) << c.name;
    EXPECT_EQ(std::string(p.message, p.message_size), want.message) << c.name;
    EXPECT_EQ(std::string(p.text, p.text_size), name + ": " + want.where + ": " + want.message);
  }
}

TEST(SurveyFileReader, EverySharedCaseFromItsPathAndFromMemory) {
  const std::vector<SurveyCase> cases = survey_cases();
  ASSERT_GE(cases.size(), 10u);
  for (const SurveyCase& c : cases) {
    dogpop_survey_file* from_path = dogpop_read_survey_file(c.path.c_str());
    expect_case(c, from_path, c.path);
    dogpop_survey_file_free(from_path);
    const std::string bytes = read_bytes(c.path);
    dogpop_survey_file* from_memory = dogpop_read_survey_text(bytes.data(), bytes.size(), "upload.csv");
    expect_case(c, from_memory, "upload.csv");
    dogpop_survey_file_free(from_memory);
  }
}

TEST(SurveyFileReader, RowsOfTotalsAreFittedWhenAskedFor) {
  for (const char* name : {"good_total_row", "good_row_of_sums"}) {
    const std::string path = std::string(DOGPOP_SURVEY_FILES) + "/" + name + ".csv";
    dogpop_survey_file* left_out = dogpop_read_survey_file(path.c_str());
    dogpop_survey_file* kept = dogpop_read_survey_file_with(path.c_str(), DOGPOP_SURVEY_KEEP_TOTAL_ROWS);
    EXPECT_EQ(dogpop_survey_zone_count(kept), dogpop_survey_zone_count(left_out) + 1) << name;
    EXPECT_EQ(dogpop_survey_left_out_count(kept), 0u) << name;
    EXPECT_STREQ(dogpop_survey_notes(kept), "") << name;
    dogpop_survey_file_free(kept);
    dogpop_survey_file_free(left_out);
  }
}

TEST(SurveyFileReader, WholeFileRefusalsAndTheHandlesEdges) {
  dogpop_survey_file* missing = dogpop_read_survey_file("/nonexistent/zones.csv");
  dogpop_file_problem p;
  ASSERT_EQ(dogpop_survey_problem_count(missing), 1u);
  ASSERT_EQ(dogpop_survey_problem_at(missing, 0, &p), 0);
  EXPECT_EQ(p.line, 0);
  EXPECT_STREQ(p.text, "cannot read /nonexistent/zones.csv: No such file or directory");
  EXPECT_EQ(dogpop_survey_problem_at(missing, 1, &p), 1);
  EXPECT_EQ(p.text, nullptr);
  dogpop_survey_zone z;
  EXPECT_EQ(dogpop_survey_zone_at(missing, 0, &z), 1);
  dogpop_survey_file_free(missing);

  // Text in memory meets the file's limits; NULL text is an empty file.
  const std::string long_line(DOGPOP_SURVEY_FILE_MAX_LINE_BYTES + 1, 'x');
  dogpop_survey_file* too_long = dogpop_read_survey_text(long_line.data(), long_line.size(), nullptr);
  ASSERT_EQ(dogpop_survey_problem_at(too_long, 0, &p), 0);
  EXPECT_STREQ(p.text, "cannot read input: line 1 is longer than 1 MiB, the most one line may hold");
  dogpop_survey_file_free(too_long);
  dogpop_survey_file* empty = dogpop_read_survey_text(nullptr, 0, "e.csv");
  ASSERT_EQ(dogpop_survey_problem_at(empty, 0, &p), 0);
  EXPECT_STREQ(p.text, "e.csv: line 1: the file is empty: expected a header row naming the columns");
  dogpop_survey_file_free(empty);

  EXPECT_EQ(dogpop_survey_zone_count(nullptr), 0u);
  EXPECT_STREQ(dogpop_survey_encoding_note(nullptr), "");
  dogpop_survey_file_free(nullptr);
}

}  // namespace

// The optional columns that give one zone settings of its own: each cell read
// or refused as the run's own --fix, --mark-retention and
// --marked-sighting-ratio are, an empty one leaving the run's setting.
TEST(SurveyFileReader, AZonesOwnSettingsColumns) {
  const std::string head = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,";
  const std::string counts = "A,20,30,8,6,4,10,7,5,";
  struct Case {
    std::string column, cell;
    int parameter;  // the fixed parameter read, -1 for none; -2 mark retention, -3 the ratio
    double value;
    std::string problem;  // "" when the cell is read
  };
  const Case cases[] = {
      {"fix_CUM", "30", DOGPOP_CUM, 30, ""},
      {"FIX_pseen", " 12.5 ", DOGPOP_PSEEN, 12.5, ""},
      {"fix_TDOG", "1.5e2", DOGPOP_TDOG, 150, ""},
      {"mark_retention", "85", -2, 85, ""},
      {"Marked_Sighting_Ratio", "1.2", -3, 1.2, ""},
      {"fix_CUM", "", -1, 0, ""},
      {"mark_retention", "  ", -1, 0, ""},
      {"fix_CUM", "150", -1, 0, "fix_cum: CUM fixed value 150 is outside the meaningful range (strictly between 0 and 100 percent)"},
      {"fix_UOV", "thirty", -1, 0, "fix_uov: \"thirty\" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"fix_SDOG", "0x10", -1, 0, "fix_sdog: \"0x10\" is not a decimal number (such as 12, 0.9 or 1.5e3)"},
      {"fix_CM", "1e999", -1, 0, "fix_cm: \"1e999\" is too large"},
      {"mark_retention", "120", -1, 0, "mark_retention: mark retention 120 is outside 50 to 100 percent of marks still recognised"},
      {"marked_sighting_ratio", "0", -1, 0, "marked_sighting_ratio: the marked sighting ratio 0 is outside 0.1 to 10"},
  };
  for (const Case& c : cases) {
    const std::string text = head + c.column + "\n" + counts + c.cell + "\n";
    dogpop_survey_file* file = dogpop_read_survey_text(text.data(), text.size(), "zones.csv");
    ASSERT_NE(file, nullptr);
    if (!c.problem.empty()) {
      ASSERT_EQ(dogpop_survey_problem_count(file), 1u) << c.column << "=" << c.cell;
      dogpop_file_problem p;
      dogpop_survey_problem_at(file, 0, &p);
      EXPECT_EQ(p.line, 2);
      // The zone's own column is the last of the header's: its spreadsheet column.
      EXPECT_EQ(p.column, static_cast<std::int64_t>(std::count(head.begin(), head.end(), ',')) + 1)
          << c.column;
      EXPECT_EQ(std::string(p.message, p.message_size), c.problem);
    } else {
      ASSERT_EQ(dogpop_survey_problem_count(file), 0u) << c.column << "=" << c.cell;
      dogpop_survey_zone z;
      ASSERT_EQ(dogpop_survey_zone_at(file, 0, &z), 0);
      dogpop_settings run;
      dogpop_default_settings(&run);
      run.parameter[DOGPOP_CUM].has_fixed = 1;  // the run's --fix CUM=40
      run.parameter[DOGPOP_CUM].fixed = 40;
      const dogpop_settings before = run;
      EXPECT_EQ(dogpop_apply_zone_settings(&z.own, &run), c.parameter == -1 ? 0 : 1) << c.column;
      for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
        const bool own = p == c.parameter;
        EXPECT_EQ(z.own.has_fixed[p], own ? 1 : 0) << c.column;
        EXPECT_EQ(run.parameter[p].has_fixed, own ? 1 : before.parameter[p].has_fixed);
        EXPECT_EQ(run.parameter[p].fixed, own ? c.value : before.parameter[p].fixed);
      }
      EXPECT_EQ(run.mark_retention, c.parameter == -2 ? c.value : before.mark_retention);
      EXPECT_EQ(run.marked_sighting_ratio, c.parameter == -3 ? c.value : before.marked_sighting_ratio);
    }
    dogpop_survey_file_free(file);
  }
}
