// The spreadsheet entry points hand over what the fit run gives, in the
// slots the VBA module reads: each number the same bit for bit as
// dogpop_analyse_zone's for the zone, texts as UTF-16 both ways whole, and
// a refusal in the reader's words.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dogpop_spreadsheet.h"

namespace {

std::u16string utf16(const std::string& ascii_or_escaped) {
  std::u16string out;
  for (char c : ascii_or_escaped) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

const uint16_t* units(const std::u16string& s) {
  return reinterpret_cast<const uint16_t*>(s.data());
}

dogpop_sheet* fit(const std::u16string& text, double target = 0, double level = 0) {
  const std::u16string name = u"Survey";
  return dogpop_sheet_fit(units(text), static_cast<int32_t>(text.size()), units(name),
                          static_cast<int32_t>(name.size()), 0, target, level);
}

// The module's loop: a first guess, then room for the whole text.
template <typename Ask>
std::u16string answer(Ask ask, int32_t first_guess) {
  std::vector<uint16_t> buffer(static_cast<size_t>(first_guess));
  int32_t length = ask(buffer.data(), first_guess);
  if (length > first_guess) {
    buffer.resize(static_cast<size_t>(length));
    EXPECT_EQ(ask(buffer.data(), length), length);
  }
  return std::u16string(buffer.begin(), buffer.begin() + length);
}

const std::string kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2,k3,"
    "m3\n";
const std::vector<std::string> kRows = {"North,88,143,27,23,26,14,27,22,64,28,50,29,57,42",
                                        "Riverside,72,84,29,9,19,10,6,17,25,14,18,12,10,16",
                                        // One street survey, a small compound survey.
                                        "Hill,83,34,32,2,9,15,2,10,9,5,,,,"};

dogpop_zone zone_of(const std::string& row) {
  std::vector<int> v;
  size_t start = row.find(',') + 1;
  while (start <= row.size()) {
    const size_t end = std::min(row.find(',', start), row.size());
    v.push_back(end > start ? std::stoi(row.substr(start, end - start)) : -1);
    start = end + 1;
  }
  dogpop_zone z{};
  z.marked_confined = v[0];
  z.marked_unconfined = v[1];
  z.smc = v[2], z.smucv = v[3], z.smucuv = v[4], z.sumc = v[5], z.sumucv = v[6], z.sumucuv = v[7];
  for (size_t s = 0; 8 + 2 * s < v.size() && v[8 + 2 * s] >= 0; ++s) {
    z.k[s] = v[8 + 2 * s];
    z.m[s] = v[9 + 2 * s];
    z.surveys = static_cast<int>(s) + 1;
  }
  return z;
}

TEST(SpreadsheetInterface, EachCellIsTheZoneAnalysisNumberInItsSlot) {
  std::string text = kHeader;
  for (const std::string& row : kRows) text += row + "\n";
  // A coverage target and level of the caller's, as FitSurvey passes them.
  const double target = 50, level = 0.9;
  dogpop_sheet* sheet = fit(utf16(text), target, level);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(dogpop_sheet_problem_count(sheet), 0);
  ASSERT_EQ(dogpop_sheet_zone_count(sheet), static_cast<int32_t>(kRows.size()));
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  settings.coverage_target = target;
  settings.level = level;
  for (int32_t z = 0; z < dogpop_sheet_zone_count(sheet); ++z) {
    SCOPED_TRACE(kRows[static_cast<size_t>(z)]);
    const dogpop_zone counts = zone_of(kRows[static_cast<size_t>(z)]);
    dogpop_result r;
    ASSERT_EQ(dogpop_analyse_zone(&counts, &settings, &r, nullptr), 0);
    EXPECT_EQ(dogpop_sheet_zone_line(sheet, z), z + 2);
    // Every slot: which part of which quantity, and whether there is one.
    struct Slot {
      int quantity, part;
      bool has;
      double value;
    };
    std::vector<Slot> slots;
    for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
      const dogpop_parameter_result& pr = r.parameter[p];
      slots.push_back({p, DOGPOP_SHEET_ESTIMATE, pr.role != DOGPOP_NOT_IDENTIFIED, pr.value});
      slots.push_back({p, DOGPOP_SHEET_SE, pr.has_se != 0, pr.se});
      slots.push_back({p, DOGPOP_SHEET_LOWER, pr.interval.found != 0, pr.interval.lower});
      slots.push_back({p, DOGPOP_SHEET_UPPER, pr.interval.found != 0, pr.interval.upper});
    }
    for (int d = 0; d < DOGPOP_DERIVED_COUNT; ++d) {
      const dogpop_derived_result& dr = r.derived[d];
      const int q = DOGPOP_PARAMETER_COUNT + d;
      slots.push_back({q, DOGPOP_SHEET_ESTIMATE, dr.has_value != 0, dr.value});
      slots.push_back({q, DOGPOP_SHEET_SE, false, 0});
      slots.push_back({q, DOGPOP_SHEET_LOWER, dr.interval.found != 0, dr.interval.lower});
      slots.push_back({q, DOGPOP_SHEET_UPPER, dr.interval.found != 0, dr.interval.upper});
    }
    for (const Slot& s : slots) {
      double v = -1;
      ASSERT_EQ(dogpop_sheet_value(sheet, z, s.quantity, s.part, &v), s.has ? 1 : 0)
          << "quantity " << s.quantity << " part " << s.part;
      if (s.has) {
        EXPECT_EQ(v, s.value) << "quantity " << s.quantity << " part " << s.part;
      }
    }
    const auto text_of = [&](int which) {
      return answer(
          [&](uint16_t* b, int32_t n) { return dogpop_sheet_zone_text(sheet, z, which, b, n); }, 8);
    };
    EXPECT_EQ(text_of(DOGPOP_SHEET_VERDICT), utf16(dogpop_verdict_text(r.coverage_verdict)));
    EXPECT_EQ(text_of(DOGPOP_SHEET_STATUS), utf16(r.status));
  }
  // Past the ends: nothing, and the value left as it was.
  double untouched = 7;
  const int32_t bad_slots[][3] = {{-1, 0, 0}, {3, 0, 0}, {0, -1, 0},
                                  {0, 11, 0}, {0, 0, 4}, {0, 0, -1}};
  for (const auto& b : bad_slots) {
    EXPECT_EQ(dogpop_sheet_value(sheet, b[0], b[1], b[2], &untouched), 0);
  }
  EXPECT_EQ(untouched, 7);
  dogpop_sheet_free(sheet);
}

TEST(SpreadsheetInterface, NamesComeBackWholeThroughShortBuffers) {
  // U+00E3 and a dog face outside the Basic Multilingual Plane, two UTF-16
  // units: what ByVal String would have lost to the Windows code page.
  const std::u16string name = u"S\u00e3o Bento \U0001F415";
  std::u16string text =
      utf16(kHeader) + name + utf16(kRows[0].substr(kRows[0].find(','))) + u"\r\n";
  dogpop_sheet* sheet = fit(text);
  ASSERT_EQ(dogpop_sheet_problem_count(sheet), 0);
  ASSERT_EQ(dogpop_sheet_zone_count(sheet), 1);
  for (int32_t guess : {1, 5, 12, 13, 256}) {
    SCOPED_TRACE(guess);
    EXPECT_EQ(answer(
                  [&](uint16_t* b, int32_t n) {
                    return dogpop_sheet_zone_text(sheet, 0, DOGPOP_SHEET_ZONE_NAME, b, n);
                  },
                  guess),
              name);
  }
  // No buffer at all: the length alone, as a caller sizing one asks.
  EXPECT_EQ(dogpop_sheet_zone_text(sheet, 0, DOGPOP_SHEET_ZONE_NAME, nullptr, 0),
            static_cast<int32_t>(name.size()));
  dogpop_sheet_free(sheet);
}

TEST(SpreadsheetInterface, ARefusedSheetSaysWhyInTheReadersWordsAndFitsNothing) {
  struct Case {
    const char* what;
    std::string text;
    double level;
    std::string first_problem;
  };
  const std::vector<Case> cases = {
      {"a count that is not one", kHeader + "North,88,x,27,23,26,14,27,22,64,28,50,29,57,42\n", 0,
       "Survey: line 2, column C `marked_unconfined`: marked_unconfined is \"x\", not a whole "
       "number"},
      {"a duplicate zone", kHeader + kRows[0] + "\n" + kRows[0] + "\n", 0,
       "Survey: line 3, column A `zone`: duplicate zone \"North\" (first on line 2): give each "
       "zone its own name"},
      {"a level outside its range", kHeader + kRows[0] + "\n", 0.3, "Survey: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dogpop_sheet* sheet = fit(utf16(c.text), 0, c.level);
    ASSERT_GE(dogpop_sheet_problem_count(sheet), 1);
    EXPECT_EQ(dogpop_sheet_zone_count(sheet), 0);
    const std::u16string first =
        answer([&](uint16_t* b, int32_t n) { return dogpop_sheet_problem(sheet, 0, b, n); }, 16);
    EXPECT_EQ(first.substr(0, c.first_problem.size()), utf16(c.first_problem));
    dogpop_sheet_free(sheet);
  }
}

TEST(SpreadsheetInterface, QuantitiesAreNamedAndShownAsTheReportsShowThem) {
  for (int32_t q = 0; q < DOGPOP_SHEET_QUANTITY_COUNT; ++q) {
    const dogpop_quantity* want = q < DOGPOP_PARAMETER_COUNT
                                      ? dogpop_parameter_quantity(q)
                                      : dogpop_derived_quantity(q - DOGPOP_PARAMETER_COUNT);
    EXPECT_EQ(dogpop_sheet_quantity_decimals(q), want->decimals);
    EXPECT_EQ(
        answer([&](uint16_t* b,
                   int32_t n) { return dogpop_sheet_quantity_text(q, DOGPOP_SHEET_NAME, b, n); },
               4),
        utf16(want->name));
  }
  EXPECT_EQ(dogpop_sheet_quantity_decimals(DOGPOP_SHEET_QUANTITY_COUNT), -1);
  EXPECT_EQ(dogpop_sheet_interface_version(), DOGPOP_SHEET_INTERFACE_VERSION);
}

}  // namespace
