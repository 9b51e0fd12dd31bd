// What the reader makes of the bytes of a survey file before any check:
// UTF-8 or else Windows-1252, and positions counted without wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "analysis/survey_file/column_names.h"
#include "dogpop_text/csv_reader.h"
#include "analysis/survey_file/survey_file.h"
#include "dogpop_text/text_encoding.h"
#include "analysis/survey_file/total_rows.h"
#include "survey_file_cases.h"

namespace dogpop_analysis {
namespace {

TEST(Utf8, FirstInvalidByteIsFound) {
  const std::pair<std::string, size_t> cases[] = {
      {"plain ASCII", 11},
      {"M\xC3\xBCnster \xE2\x82\xAC \xF0\x9F\x90\x95", 17},  // ü, €, a dog
      {"M\xFCnster", 1},                                   // Windows-1252 ü
      {"ab\xC3", 2},                                       // cut short
      {"\xC0\xAF", 0},                                     // overlong '/'
      {"\xE0\x80\xAF", 0},                                 // overlong, three bytes
      {"x\xED\xA0\x80", 1},                                // a surrogate
      {"\xF4\x90\x80\x80", 0},                             // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\x80", 0},                                         // a lone continuation byte
      {"\xE2\x82x", 0},                                    // continuation missing
      {std::string("nul \0 is text", 13), 13},
  };
  for (const auto& [text, offset] : cases) EXPECT_EQ(first_invalid_utf8(text), offset) << text;
}

TEST(Utf16, TextsCrossBothWaysAndWhatCannotBeReadIsMarked) {
  // {UTF-16, its UTF-8}: ASCII, two- and three-byte characters, a pair of
  // surrogates for a dog; then what has no character, as U+FFFD.
  const std::pair<std::u16string, std::string> whole[] = {
      {u"zone", "zone"},
      {u"M\u00fcnster \u20ac", "M\xC3\xBCnster \xE2\x82\xAC"},
      {u"\U0001F415 dog", "\xF0\x9F\x90\x95 dog"},
      {std::u16string(u"nul \0 is text", 13), std::string("nul \0 is text", 13)},
  };
  for (const auto& [wide, narrow] : whole) {
    EXPECT_EQ(utf16_to_utf8(wide), narrow);
    EXPECT_EQ(utf8_to_utf16(narrow), wide);
  }
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(utf16_to_utf8(std::u16string(1, u'\xD83D') + u"x"), replacement + "x");  // high alone
  EXPECT_EQ(utf16_to_utf8(u"x" + std::u16string(1, u'\xDC15')), "x" + replacement);  // low alone
  EXPECT_EQ(utf8_to_utf16("M\xFCnster"), u"M\ufffdnster");  // not UTF-8
}

TEST(Windows1252, EveryByteBecomesItsCharacter) {
  EXPECT_EQ(windows1252_to_utf8("M\xFCnster"), "M\xC3\xBCnster");
  EXPECT_EQ(windows1252_to_utf8("\x80 \x9F \xA0 \xFF"), "\xE2\x82\xAC \xC5\xB8 \xC2\xA0 \xC3\xBF");
  EXPECT_EQ(windows1252_to_utf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_TRUE(is_valid_utf8(windows1252_to_utf8(all)));
}

TEST(Windows1252, NamesTheFirstLineThatNeededIt) {
  EXPECT_EQ(survey_text_as_utf8("a\nZo\xC3\xAB\n").converted_from_line, 0);
  const SurveyText t = survey_text_as_utf8("a\r\nb\rc\nM\xFCnster\n\xFF\n");
  EXPECT_EQ(t.converted_from_line, 4);
  EXPECT_EQ(t.utf8, "a\r\nb\rc\nM\xC3\xBCnster\n\xC3\xBF\n");
  EXPECT_EQ(survey_text_as_utf8("\xEF\xBB\xBFzone\nM\xFCnster\n").utf8, "\xEF\xBB\xBFzone\nM\xC3\xBCnster\n");
}

TEST(SurveyFile, ANameThatIsNotUtf8IsReadAsWindows1252) {
  const SurveyFile f = parse_survey_file(
      "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n"
      "\xFF,20,30,20,18,12,45,63,42\n");
  ASSERT_EQ(f.problems.size(), 0u);
  ASSERT_EQ(f.zones.size(), 1u);
  EXPECT_EQ(f.zones[0].name, "\xC3\xBF");
  EXPECT_EQ(f.windows1252_from_line, 2);
  EXPECT_EQ(encoding_note("f.csv", f), "f.csv: line 2 is not UTF-8: the file is read as Windows-1252");
}

TEST(SpreadsheetColumns, LettersAndTheNameMeant) {
  const std::pair<std::int64_t, const char*> letters[] = {
      {1, "A"}, {6, "F"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
  for (const auto& [column, want] : letters) EXPECT_EQ(column_letters(column), want) << column;
  const std::vector<std::string> known = {"smc", "smucv", "sumucv", "k1", "m1"};
  const std::pair<const char*, std::vector<std::string>> slips[] = {
      {"xyzcv", {}},                   // three slips in five letters
      {"smuvc", {"smucv"}},            // two letters swapped
      {"sumcv", {"smucv", "sumucv"}},  // as near to both
      {"k2", {"k1"}}, {"x9", {}},      // short names allow one slip
      {"smc", {"smc"}},
      // Slips at the start, two swaps, and a long cell, never compared.
      {"xxsmucv", {"smucv"}}, {"usmcuv", {"smucv", "sumucv"}}, {"msucv", {"smucv"}},
      {"smcuvz", {"smucv"}}, {"smucvxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", {}}};
  for (const auto& [name, want] : slips) EXPECT_EQ(nearest_names(name, known), want) << name;
}

TEST(TotalRows, TheNamesAndTheSums) {
  for (const char* name : {"TOTAL", "Total:", " totals ", "Grand Total", "SUM", "All", "all zones",
                           "TOTAL GÉNÉRAL", "Somme", "Suma", "Total geral", "Todas as zonas"}) {
    EXPECT_TRUE(names_a_total(name)) << name;
  }
  for (const char* name : {"All Saints", "Totalville", "Summit", "North", ""}) {
    EXPECT_FALSE(names_a_total(name)) << name;
  }
  dogpop_zone a{}, b{}, sum{}, zero{};
  a.marked_confined = 3, a.smc = 1, b.marked_confined = 2, b.sumc = 4;
  sum.marked_confined = 5, sum.smc = 1, sum.sumc = 4;
  EXPECT_EQ(row_of_sums({&a, &b, &sum}), 2);
  EXPECT_EQ(row_of_sums({&sum, &a, &b}), 0);
  EXPECT_EQ(row_of_sums({&a, &sum}), -1);         // two rows make no total
  EXPECT_EQ(row_of_sums({&a, &b, &a}), -1);
  EXPECT_EQ(row_of_sums({&zero, &zero, &zero}), -1);  // nothing counted is no total
  // Read a row at a time: a row as large as the sum before a larger one
  // came, one of two equal rows, or the sum among rows of nothing.
  EXPECT_EQ(row_of_sums({&a, &sum, &b}), 1);
  EXPECT_EQ(row_of_sums({&sum, &a, &zero, &b}), 0);
  EXPECT_EQ(row_of_sums({&a, &a, &sum, &b}), -1);
  EXPECT_EQ(row_of_sums({&zero, &a, &a}), 1);  // a + 0 = a: the first a
}

TEST(TextCounts, LinesAndColumnsAre64Bit) {
  static_assert(std::is_same_v<decltype(CsvField::line), std::int64_t>);
  static_assert(std::is_same_v<decltype(CsvField::column), std::int64_t>);
  static_assert(std::is_same_v<decltype(CsvRow::line), std::int64_t>);
  static_assert(std::is_same_v<decltype(FileProblem::line), std::int64_t>);
  static_assert(std::is_same_v<decltype(FileProblem::column), std::int64_t>);
  static_assert(std::is_same_v<decltype(SurveyZone::line), std::int64_t>);

  // A reader that starts where a 32-bit counter would be about to wrap.
  CsvReader reader("ab,c\r\nd,\"e\nf\",g\n", {INT_MAX, INT_MAX - 1});
  CsvRow row;
  CsvError error;
  ASSERT_EQ(reader.next(&row, &error), CsvReader::Step::kRow);
  EXPECT_EQ(row.line, INT_MAX);
  EXPECT_EQ(row.fields[1].column, std::int64_t{INT_MAX} + 2);
  ASSERT_EQ(reader.next(&row, &error), CsvReader::Step::kRow);
  EXPECT_EQ(row.line, std::int64_t{INT_MAX} + 1);
  EXPECT_EQ(row.fields[2].line, std::int64_t{INT_MAX} + 2);  // after the quoted line break
  EXPECT_EQ(reader.next(&row, &error), CsvReader::Step::kEnd);
  EXPECT_EQ(reader.position().line, std::int64_t{INT_MAX} + 3);

  EXPECT_EQ(format_problem("f.csv", {std::int64_t{1} << 40, std::int64_t{1} << 33, "k9", "m"}),
            "f.csv: line 1099511627776, column AATYHWUR `k9`: m");
}

// Read on demand, every shared case gives the problems and notes of the
// file read whole, and the same zones again one at a time.
TEST(SurveyZones, ReadOnDemandEverySharedCaseGivesWhatTheWholeFileGives) {
  for (const dogpop_survey_cases::SurveyCase& c : dogpop_survey_cases::survey_cases()) {
    for (bool keep_total_rows : {false, true}) {
      SurveyRead whole, on_demand, from_memory;
      read_survey_path(c.path, &whole, {keep_total_rows, false});
      read_survey_path(c.path, &on_demand, {keep_total_rows, true});
      read_survey_memory(dogpop_survey_cases::read_bytes(c.path), c.path, &from_memory,
                         {keep_total_rows, true});
      for (const SurveyRead* read : {&on_demand, &from_memory}) {
        EXPECT_EQ(read->problem_texts, whole.problem_texts) << c.name;
        EXPECT_EQ(read->notes, whole.notes) << c.name;
        EXPECT_EQ(read->file.zone_count, whole.file.zones.size()) << c.name;
        EXPECT_TRUE(read->file.zones.empty()) << c.name;
        SurveyZones zones(*read);
        SurveyZone z;
        for (const SurveyZone& want : whole.file.zones) {
          ASSERT_TRUE(zones.next(&z)) << c.name;
          EXPECT_EQ(std::tie(z.name, z.line), std::tie(want.name, want.line)) << c.name;
          EXPECT_EQ(std::memcmp(&z.counts, &want.counts, sizeof z.counts), 0) << c.name;
          EXPECT_EQ(std::memcmp(&z.own, &want.own, sizeof z.own), 0) << c.name;
        }
        EXPECT_FALSE(zones.next(&z)) << c.name;
        EXPECT_FALSE(zones.changed()) << c.name;
      }
    }
  }
}

// A name met again thousands of rows on is a duplicate named with both lines,
// however many names the table holds by then.
TEST(SurveyZones, ADuplicateFarDownIsNamedWithItsFirstLine) {
  std::string text = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n";
  for (int i = 0; i < 5000; ++i) text += "z" + std::to_string(i) + ",20,30,20,18,12,45,63,42\n";
  text += "z17,20,30,20,18,12,45,63,42\n";
  const SurveyFile f = parse_survey_file(text);
  ASSERT_EQ(f.problems.size(), 1u);
  EXPECT_EQ(f.problems[0].line, 5002);
  EXPECT_EQ(f.problems[0].message,
            "duplicate zone \"z17\" (first on line 19): give each zone its own name");
}

// A file longer than the pieces it is read in: a character split between
// two pieces is one character, and a Windows-1252 byte far down makes the
// whole file Windows-1252, as when it is read whole.
TEST(SurveyZones, AFileReadInPiecesReadsAsTheWholeFile) {
  constexpr size_t kPiece = size_t{1} << 16;  // the reader's piece of a file
  for (const std::string letter : {"\xC3\xAB", "\xEB"}) {  // ë in UTF-8, in Windows-1252
    std::string text = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n";
    const std::string counts = ",20,30,20,18,12,45,63,42\n";
    for (int i = 0; text.size() + 40 < kPiece; ++i) text += "z" + std::to_string(i) + counts;
    text += std::string(kPiece - 1 - text.size(), 'x') + letter + "l" + counts;
    for (int i = 0; i < 100; ++i) text += "y" + std::to_string(i) + counts;
    const std::string path = ::testing::TempDir() + "pieces.csv";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    SurveyRead whole, on_demand;
    read_survey_memory(text, path, &whole);
    read_survey_path(path, &on_demand, {false, true});
    ASSERT_TRUE(whole.problem_texts.empty());
    EXPECT_EQ(on_demand.problem_texts, whole.problem_texts);
    EXPECT_EQ(on_demand.file.windows1252_from_line, whole.file.windows1252_from_line);
    EXPECT_EQ(whole.file.windows1252_from_line == 0, letter.size() == 2);
    SurveyZones zones(on_demand);
    SurveyZone z;
    for (const SurveyZone& want : whole.file.zones) {
      ASSERT_TRUE(zones.next(&z));
      EXPECT_EQ(std::tie(z.name, z.line), std::tie(want.name, want.line));
    }
    EXPECT_FALSE(zones.next(&z));
    EXPECT_FALSE(zones.changed());
  }
}

}  // namespace
}  // namespace dogpop_analysis
