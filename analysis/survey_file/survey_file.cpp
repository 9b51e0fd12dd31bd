#include "analysis/survey_file/survey_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "dogpop_text/bounded_file_read.h"
#include "dogpop_text/csv_reader.h"
#include "dogpop_text/text_encoding.h"
#include "analysis/survey_file/column_names.h"
#include "analysis/survey_file/survey_source.h"
#include "analysis/survey_file/zone_name_lines.h"
#include "analysis/survey_file/total_rows.h"
#include "analysis/survey_file/workbook_bytes.h"
#include "analysis/survey_file/zone_settings_columns.h"
#include "analysis/input_checks.h"
#include "analysis/zone_data.h"

namespace dogpop_analysis {
namespace {

// The nine columns every file has, in the order of the library's data block.
const char* const kRequired[] = {"zone", "marked_confined", "marked_unconfined", "smc", "smucv",
                                 "smucuv", "sumc", "sumucv", "sumucuv"};
enum RequiredColumn { kZone, kMarkedConfined, kMarkedUnconfined, kSmc, kSmucv, kSmucuv, kSumc,
                      kSumucv, kSumucuv, kRequiredCount };

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "k3" -> ('k', 3); anything else -> nullopt.
std::optional<std::pair<char, int>> survey_column(const std::string& name) {
  if (name.size() < 2 || (name[0] != 'k' && name[0] != 'm')) return std::nullopt;
  int number = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    if (number > 1000) return std::make_pair(name[0], 1001);
    number = number * 10 + (name[i] - '0');
  }
  return std::make_pair(name[0], number);
}

struct Header {
  int required[kRequiredCount];              // field index, -1 when absent
  int k[kMaxSurveys + 1], m[kMaxSurveys + 1];  // by survey number 1..5, -1 absent
  int own[kZoneSettingColumns];              // the zone's own settings, -1 absent
  std::vector<bool> ignored;                 // nameless columns
};

enum class CountStatus { kOk, kEmpty, kNotWhole, kNegative, kTooLarge };

CountStatus parse_count(const std::string& raw, int* value) {
  const std::string s = trimmed(raw);
  if (s.empty()) return CountStatus::kEmpty;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return CountStatus::kNotWhole;
  std::int64_t v = 0;
  bool big = false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return CountStatus::kNotWhole;
    if (!big) v = v * 10 + (s[i] - '0');
    if (v > INT_MAX) big = true;
  }
  if (negative && v > 0) return CountStatus::kNegative;
  if (big) return CountStatus::kTooLarge;
  *value = static_cast<int>(v);
  return CountStatus::kOk;
}

// 4770000 -> "4,770,000".
std::string with_thousands(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The names a column may have that `header` lacks: those a misspelt name
// may mean (a name the header has is not meant).
std::vector<std::string> names_not_in(const std::vector<std::string>& header) {
  std::vector<std::string> known(std::begin(kRequired), std::end(kRequired));
  for (int s = 1; s <= kMaxSurveys; ++s) {
    known.push_back("k" + std::to_string(s));
    known.push_back("m" + std::to_string(s));
  }
  for (int c = 0; c < kZoneSettingColumns; ++c) known.push_back(zone_setting_column_name(c));
  std::vector<std::string> sorted(header);
  std::sort(sorted.begin(), sorted.end());
  known.erase(std::remove_if(known.begin(), known.end(),
                             [&](const std::string& k) {
                               return std::binary_search(sorted.begin(), sorted.end(), k);
                             }),
              known.end());
  return known;
}

// " (did you mean ...?)" for a name the header does not know, of `known`.
std::string nearest_known_column(const std::string& name, const std::vector<std::string>& known) {
  const std::vector<std::string> nearest = nearest_names(name, known);
  std::string out;
  for (size_t i = 0; i < nearest.size(); ++i) {
    out += (i == 0 ? " (did you mean \"" : i + 1 == nearest.size() ? " or \"" : ", \"") +
           nearest[i] + "\"";
  }
  return out.empty() ? "" : out + "?)";
}

class Parser {
 public:
  // `checking`: a first reading, which finds every problem (duplicate
  // names too); else a reading again of a text found without problems,
  // for its zones.
  Parser(const SurveyReadOptions& options, const SurveySource& source, bool checking)
      : options_(options), source_(source), checking_(checking) {}

  // A first reading: the problems, or the zone count and the rows left out,
  // with every zone too when `keep_zones`.
  SurveyFile check(bool keep_zones) {
    if (begin()) {
      RowOfSums sums;
      SurveyZone z;
      std::uint64_t zone_rows = 0, data_rows = 0;
      for (Next n; (n = next_row(&z)) != Next::kEnd;) {
        ++data_rows;
        if (n != Next::kZone) continue;
        ++zone_rows;
        if (keep_zones && !any_problem()) out_.zones.push_back(z);
        if (!any_problem() && sums.add(z.counts)) sum_candidate_ = {z.line, z.name, false};
      }
      if (step_ == CsvReader::Step::kEnd && data_rows == 0) {
        problem(header_line_ + 1, -1, "no zones: the file has a header row but no data rows");
      } else if (step_ == CsvReader::Step::kEnd && zone_rows == 0 && !any_problem() &&
                 !out_.rows_left_out.empty()) {
        problem(out_.rows_left_out.front().line, -1,
                "no zones: every data row is named as a total of the others (keep total rows "
                "to fit them as zones)");
      }
      finish(sums.row() >= 0 && !options_.keep_total_rows, zone_rows);
    }
    return std::move(out_);
  }

  // A reading again: the zones one at a time. False at the end, or when the
  // text no longer reads as it did (changed() then says so).
  bool next_zone(SurveyZone* z, std::int64_t skipped_line) {
    if (!begun_) {
      begun_ = true;
      if (!begin()) return false;
    }
    for (Next n; (n = next_row(z)) != Next::kEnd;) {
      if (any_problem()) return false;
      if (n == Next::kZone && z->line != skipped_line) return true;
    }
    return false;
  }
  bool changed() const {
    return any_problem() || step_ == CsvReader::Step::kError ||
           (reading_ && step_ == CsvReader::Step::kEnd && reading_->changed());
  }

 private:
  static constexpr size_t kKeptProblems = DOGPOP_SURVEY_FILE_KEPT_PROBLEMS;
  enum class Next { kZone, kNoZone, kEnd };

  // Opens the reading and reads the header row; false when no row follows.
  bool begin() {
    if (!source_.workbook().empty()) {
      problem(1, -1, "the file is " + source_.workbook() + ", not CSV: open it in its spreadsheet " +
                         "and save it as CSV (\"CSV UTF-8\" where offered), then read that file");
      return false;
    }
    out_.windows1252_from_line = source_.windows1252_from_line();
    reading_ = source_.read();
    if (const std::string* whole = reading_->whole()) {
      reader_ = std::make_unique<CsvReader>(*whole);
    } else {
      reader_ = std::make_unique<CsvReader>(
          [reading = reading_.get()](std::string* text) { return reading->more(text); });
    }
    out_.separator = reader_->separator();
    step_ = reader_->next(&row_, &csv_error_);
    if (step_ == CsvReader::Step::kEnd) {
      problem(1, -1, "the file is empty: expected a header row naming the columns");
      return false;
    }
    if (step_ == CsvReader::Step::kRow) {
      read_header(row_);
      header_line_ = row_.line;
    } else {
      broken_quote();
    }
    return step_ == CsvReader::Step::kRow;
  }

  // The next row: a zone read without problems, a row that gives none, or
  // the end of the text.
  Next next_row(SurveyZone* z) {
    if (step_ != CsvReader::Step::kRow) return Next::kEnd;
    step_ = reader_->next(&row_, &csv_error_);
    if (step_ == CsvReader::Step::kError) broken_quote();
    if (step_ != CsvReader::Step::kRow) return Next::kEnd;
    return read_zone(row_, z) ? Next::kZone : Next::kNoZone;
  }

  // A broken quote shifts every field after it: nothing else is reported.
  void broken_quote() {
    out_.problems.clear();
    left_out_ = 0;
    problem(csv_error_.line, csv_error_.field, csv_error_.message);
  }

  void finish(bool row_of_sums, std::uint64_t zone_rows) {
    if (left_out_ > 0) {
      out_.problems.push_back({first_left_out_.line, first_left_out_.column, first_left_out_.header,
                               "and " + with_thousands(left_out_) + " more problems (the first " +
                                   std::to_string(kKeptProblems) + " are shown)"});
    }
    if (!out_.problems.empty()) {
      out_.zones.clear();
      out_.rows_left_out.clear();
      return;
    }
    out_.zone_count = static_cast<size_t>(zone_rows);
    if (!row_of_sums) return;
    // The row of sums is left out, in its place among the rows named totals.
    const LeftOutRow& row = sum_candidate_;
    auto at = std::find_if(out_.rows_left_out.begin(), out_.rows_left_out.end(),
                           [&](const LeftOutRow& l) { return l.line > row.line; });
    out_.rows_left_out.insert(at, row);
    out_.sums_line = row.line;
    --out_.zone_count;
    out_.zones.erase(std::remove_if(out_.zones.begin(), out_.zones.end(),
                                    [&](const SurveyZone& z) { return z.line == row.line; }),
                     out_.zones.end());
  }

  // A problem in field `index` (from 0) of its row, or in the whole line when
  // `index` is negative. Past the kept ones a problem is only counted.
  void problem(TextCount line, TextCount index, std::string message) {
    FileProblem p{line, index < 0 ? 0 : index + 1, "", std::move(message)};
    if (index >= 0 && index < static_cast<TextCount>(spelled_.size())) p.header = spelled_[index];
    if (out_.problems.size() < kKeptProblems) {
      out_.problems.push_back(std::move(p));
      return;
    }
    if (left_out_++ == 0) first_left_out_ = {p.line, p.column, p.header, {}};
  }

  bool any_problem() const { return !out_.problems.empty(); }
  std::uint64_t problems_found() const { return out_.problems.size() + left_out_; }

  void read_header(const CsvRow& row) {
    std::fill(std::begin(h_.required), std::end(h_.required), -1);
    std::fill(std::begin(h_.k), std::end(h_.k), -1);
    std::fill(std::begin(h_.m), std::end(h_.m), -1);
    std::fill(std::begin(h_.own), std::end(h_.own), -1);
    h_.ignored.assign(row.fields.size(), false);
    // What each column means ("k1" for k01 and K1 alike), and where it first was.
    std::map<std::string, size_t> seen;
    std::vector<std::string> meant;
    bool meant_found = false;
    for (size_t i = 0; i < row.fields.size(); ++i) {
      const CsvField& f = row.fields[i];
      spelled_.push_back(trimmed(f.text));
      names_.push_back(lower(spelled_.back()));
      const std::string& name = names_.back();
      if (name.empty()) {
        h_.ignored[i] = true;  // a stray separator; its values must stay empty
        continue;
      }
      const auto s = survey_column(name);
      const std::string meaning =
          s && s->second >= 1 && s->second <= kMaxSurveys ? s->first + std::to_string(s->second)
                                                          : name;
      if (auto first = seen.find(meaning); first != seen.end()) {
        const CsvField& earlier = row.fields[first->second];
        const std::string spelled = trimmed(f.text), spelled_before = trimmed(earlier.text);
        const std::string where = column_letters(static_cast<TextCount>(first->second) + 1);
        problem(f.line, i,
                spelled == spelled_before
                    ? "column \"" + name + "\" appears twice (first in column " + where + ")"
                    : "column \"" + spelled + "\" means the same as column \"" + spelled_before +
                          "\" (column " + where + "): keep one of them");
        continue;
      }
      seen[meaning] = i;
      const auto* req = std::find(std::begin(kRequired), std::end(kRequired), name);
      if (req != std::end(kRequired)) {
        h_.required[req - std::begin(kRequired)] = static_cast<int>(i);
      } else if (const int own = zone_setting_column(name); own >= 0) {
        h_.own[own] = static_cast<int>(i);
      } else if (s && s->second >= 1) {
        if (s->second > kMaxSurveys) {
          problem(f.line, i, "column \"" + name +
                                 "\": at most five street surveys (k1..k5, m1..m5)");
        } else {
          (s->first == 'k' ? h_.k : h_.m)[s->second] = static_cast<int>(i);
        }
      } else {
        if (!meant_found) {  // once a header: the names an unknown one may mean
          std::vector<std::string> header;
          for (const CsvField& each : row.fields) header.push_back(lower(trimmed(each.text)));
          meant = names_not_in(header);
          meant_found = true;
        }
        problem(f.line, i, "unknown column \"" + name + "\"" + nearest_known_column(name, meant));
      }
    }
    const TextCount line = row.line;
    for (int c = 0; c < kRequiredCount; ++c) {
      if (h_.required[c] < 0) {
        problem(line, -1, std::string("missing column \"") + kRequired[c] + "\"");
      }
    }
    for (int s = 1; s <= kMaxSurveys; ++s) {
      for (int pass = 0; pass < 2; ++pass) {
        const int* have = pass == 0 ? h_.k : h_.m;
        const int* other = pass == 0 ? h_.m : h_.k;
        const char a = pass == 0 ? 'k' : 'm', b = pass == 0 ? 'm' : 'k';
        if (have[s] < 0) continue;
        const CsvField& f = row.fields[have[s]];
        const std::string n = std::to_string(s);
        if (other[s] < 0) {
          problem(f.line, have[s], std::string("column \"") + a + n + "\" has no matching \"" +
                                        b + n + "\"");
        }
        if (s > 1 && have[s - 1] < 0) {
          problem(f.line, have[s], std::string("column \"") + a + n + "\" without \"" + a +
                                        std::to_string(s - 1) +
                                        "\": street surveys are numbered from 1 without gaps");
        }
      }
    }
  }

  // The field under header column `index`, or an empty one just past the row's
  // end when a spreadsheet left trailing cells out.
  CsvField field(const CsvRow& row, int index) const {
    if (index < static_cast<int>(row.fields.size())) return row.fields[index];
    CsvField missing;
    missing.line = row.line;
    const CsvField& last = row.fields.back();
    missing.column = last.column + static_cast<TextCount>(last.text.size()) + 1;
    return missing;
  }

  // Reads the count in column `index`; reports and returns false if it is not one.
  bool count(const CsvRow& row, int index, int* value) {
    if (index < 0) return false;
    const CsvField f = field(row, index);
    const std::string& name = names_[index];
    const CountStatus status = parse_count(f.text, value);
    if (status != CountStatus::kOk && out_.problems.size() >= kKeptProblems) {
      problem(f.line, index, {});  // past the kept ones: counted, never worded
      return false;
    }
    switch (status) {
      case CountStatus::kOk:
        return true;
      case CountStatus::kEmpty:
        if (index >= static_cast<int>(row.fields.size())) {
          problem(f.line, index, name + " is missing (the row ends after " +
                                        std::to_string(row.fields.size()) + " fields)");
        } else {
          problem(f.line, index, name + " is empty");
        }
        break;
      case CountStatus::kNotWhole:
        problem(f.line, index, name + " is \"" + trimmed(f.text) + "\", not a whole number");
        break;
      case CountStatus::kNegative:
        problem(f.line, index, name + " is negative (" + trimmed(f.text) + ")");
        break;
      case CountStatus::kTooLarge:
        problem(f.line, index,
                name + " is " + trimmed(f.text) + ", too large for a count (at most 2147483647)");
        break;
    }
    return false;
  }

  bool filled(const CsvRow& row, int index) const {
    return index >= 0 && !trimmed(field(row, index).text).empty();
  }

  // Reads the row's zone into *z: true when it has no problem.
  bool read_zone(const CsvRow& row, SurveyZone* zone) {
    if (!options_.keep_total_rows && h_.required[kZone] >= 0) {
      // Whatever its cells hold (sums, blanks, formulas' errors), it is no zone.
      const std::string name = trimmed(field(row, h_.required[kZone]).text);
      if (names_a_total(name)) {
        if (checking_) out_.rows_left_out.push_back({row.line, name, true});
        return false;
      }
    }
    const std::uint64_t before = problems_found();
    if (row.fields.size() > names_.size()) {
      for (size_t i = names_.size(); i < row.fields.size(); ++i) {
        if (trimmed(row.fields[i].text).empty()) continue;
        problem(row.fields[i].line, static_cast<TextCount>(i),
                "value beyond the last column (the header names " +
                    std::to_string(names_.size()) + " columns)");
        break;
      }
    }
    for (size_t i = 0; i < h_.ignored.size(); ++i) {
      if (h_.ignored[i] && filled(row, static_cast<int>(i))) {
        const CsvField f = field(row, static_cast<int>(i));
        problem(f.line, static_cast<TextCount>(i), "value in a column without a name in the header row");
      }
    }
    SurveyZone& z = *zone;
    z = SurveyZone{};
    z.line = row.line;
    bool ok = true;
    if (h_.required[kZone] >= 0) {
      const CsvField f = field(row, h_.required[kZone]);
      z.name = trimmed(f.text);
      if (z.name.empty()) {
        problem(f.line, h_.required[kZone], "zone name is empty");
        ok = false;
      } else if (const std::int64_t first = checking_ ? zone_lines_.first_line(z.name, row.line) : 0) {
        problem(f.line, h_.required[kZone],
                "duplicate zone \"" + z.name + "\" (first on line " + std::to_string(first) +
                    "): give each zone its own name");
        ok = false;
      }
    }
    dogpop_zone& read = z.counts;
    int* counts[] = {nullptr, &read.marked_confined, &read.marked_unconfined, &read.smc,
                     &read.smucv, &read.smucuv, &read.sumc, &read.sumucv, &read.sumucuv};
    for (int c = 1; c < kRequiredCount; ++c) ok = count(row, h_.required[c], counts[c]) && ok;

    // The surveys filled in are 1..ISURV; each needs both of its counts.
    int last_empty = 0;
    for (int s = 1; s <= kMaxSurveys; ++s) {
      const bool has_k = filled(row, h_.k[s]), has_m = filled(row, h_.m[s]);
      const std::string n = std::to_string(s);
      if (!has_k && !has_m) {
        if (last_empty == 0) last_empty = s;
        continue;
      }
      const int index = has_k ? h_.k[s] : h_.m[s];
      const CsvField f = field(row, index);
      if (has_k != has_m) {
        problem(f.line, index, has_k ? "k" + n + " without m" + n : "m" + n + " without k" + n);
        ok = false;
      }
      // (A gap in the header's own numbering is reported there, once.)
      if (last_empty != 0 && h_.k[last_empty] >= 0 && h_.m[last_empty] >= 0) {
        problem(f.line, index, "survey " + n + " is filled in but survey " +
                                      std::to_string(last_empty) +
                                      " is empty: number the surveys from 1 without gaps");
        ok = false;
        last_empty = 0;
      }
      if (has_k && has_m) {
        ok = count(row, h_.k[s], &read.k[s - 1]) && ok;
        ok = count(row, h_.m[s], &read.m[s - 1]) && ok;
      }
      read.surveys = s;
    }
    for (int c = 0; c < kZoneSettingColumns; ++c) {
      if (!filled(row, h_.own[c])) continue;  // empty: the run's setting
      const CsvField f = field(row, h_.own[c]);
      const std::string why = read_zone_setting(c, trimmed(f.text), &z.own);
      if (!why.empty()) problem(f.line, h_.own[c], names_[h_.own[c]] + ": " + why);
    }
    if (ok && problems_found() == before) check_relations(row, z);
    return problems_found() == before;
  }

  // What the model needs of the counts beyond each being a count, as the
  // checks of a zone's counts find it, each problem shown at the column it names.
  void check_relations(const CsvRow& row, const SurveyZone& z) {
    for (const Problem& p : check_zone(z.counts)) {
      int index = -1;
      if (p.survey > 0) {
        index = (p.field[0] == 'k' ? h_.k : h_.m)[p.survey];
      } else {
        const auto* req = std::find_if(std::begin(kRequired), std::end(kRequired),
                                       [&](const char* name) { return p.field == name; });
        if (req != std::end(kRequired)) index = h_.required[req - std::begin(kRequired)];
      }
      problem(index >= 0 ? field(row, index).line : row.line, index, p.message);
    }
  }

  SurveyReadOptions options_;
  const SurveySource& source_;
  const bool checking_;
  std::unique_ptr<SurveySource::Reading> reading_;
  std::unique_ptr<CsvReader> reader_;
  CsvRow row_;
  CsvError csv_error_;
  CsvReader::Step step_ = CsvReader::Step::kEnd;
  bool begun_ = false;
  TextCount header_line_ = 0;
  LeftOutRow sum_candidate_;  // the zone that may be the others' sum
  SurveyFile out_;
  Header h_{};
  std::vector<std::string> names_;    // the header's names, as matched
  std::vector<std::string> spelled_;  // and as written
  ZoneNameLines zone_lines_;
  std::uint64_t left_out_ = 0;     // problems past the kept ones
  FileProblem first_left_out_;
};

}  // namespace

SurveyFile parse_survey_file(std::string text, const SurveyReadOptions& options) {
  const auto source = memory_source(std::move(text), "input");
  return Parser(options, *source, true).check(true);
}

std::string encoding_note(const std::string& file, const SurveyFile& survey) {
  if (survey.windows1252_from_line == 0) return "";
  return file + ": line " + std::to_string(survey.windows1252_from_line) +
         " is not UTF-8: the file is read as Windows-1252";
}

std::string format_problem(const std::string& file, const FileProblem& p) {
  std::string where = file + ": line " + std::to_string(p.line);
  if (p.column > 0) where += ", column " + column_letters(p.column);
  if (!p.header.empty()) where += " `" + p.header + "`";
  return where + ": " + p.message;
}

std::string left_out_note(const std::string& file, const LeftOutRow& row) {
  return file + ": line " + std::to_string(row.line) + ": zone \"" + row.name +
         "\" is left out as a total of the other zones: " +
         (row.by_name ? "its name says so" : "its counts are their sums") +
         " (keep total rows to fit it as a zone)";
}

SurveyRead::SurveyRead() = default;
SurveyRead::~SurveyRead() = default;

class SurveyZones::Reading {
 public:
  Reading(const SurveyRead& read)
      : read_(read), parser_(read.options, *read.source, false) {}
  bool next(SurveyZone* zone) {
    if (!parser_.next_zone(zone, read_.file.sums_line)) {
      changed_ = parser_.changed();
      return false;
    }
    return true;
  }
  bool changed() const { return changed_; }

 private:
  const SurveyRead& read_;
  Parser parser_;
  bool changed_ = false;
};

SurveyZones::SurveyZones(const SurveyRead& read) : read_(read) {
  if (read.source && read.file.problems.empty()) reading_ = std::make_unique<Reading>(read);
}

SurveyZones::~SurveyZones() = default;

bool SurveyZones::next(SurveyZone* zone) {
  if (!read_.source || !read_.file.problems.empty()) {
    if (at_ >= read_.file.zones.size()) return false;
    *zone = read_.file.zones[at_++];
    return true;
  }
  if (at_ >= read_.file.zone_count || !reading_->next(zone)) {
    // Every zone counted, and the text at its end: else it changed.
    SurveyZone past;
    changed_ = reading_->changed() || at_ < read_.file.zone_count || reading_->next(&past);
    return false;
  }
  ++at_;
  return true;
}

std::string SurveyZones::changed_problem() const {
  return read_.name + ": the file changed while it was read: read it again";
}

namespace {

// A problem with the whole file: it could not be read, so it has no line.
void refuse_whole(std::string message, SurveyRead* out) {
  out->file.problems.push_back({0, 0, "", message});
  out->problem_texts.push_back(std::move(message));
}

void read_source(std::unique_ptr<SurveySource> source, SurveyRead* out,
                 const SurveyReadOptions& options, bool keep_zones) {
  out->options = options;
  if (!source->problem().empty()) {
    refuse_whole(source->problem(), out);
    return;
  }
  out->file = Parser(options, *source, true).check(keep_zones);
  out->problem_texts.reserve(out->file.problems.size());
  for (const FileProblem& p : out->file.problems) {
    out->problem_texts.push_back(format_problem(out->name, p));
  }
  out->encoding_note = encoding_note(out->name, out->file);
  out->notes = out->encoding_note;
  for (const LeftOutRow& row : out->file.rows_left_out) {
    if (!out->notes.empty()) out->notes += '\n';
    out->notes += left_out_note(out->name, row);
  }
  // The zones come again from the text, one at a time.
  if (!keep_zones && out->file.problems.empty()) out->source = std::move(source);
}

}  // namespace

void read_survey_path(const std::string& path, SurveyRead* out,
                      const SurveyReadOptions& options) {
  out->name = path;
  read_source(file_source(path), out, options, !options.zones_on_demand);
}

void read_survey_memory(std::string_view text, const std::string& name, SurveyRead* out,
                        const SurveyReadOptions& options) {
  out->name = name;
  read_source(memory_source(std::string(text), name), out, options, !options.zones_on_demand);
}

}  // namespace dogpop_analysis
