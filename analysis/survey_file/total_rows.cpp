/*
 * Recognises a row that totals the others, by its name or by its counts. RowOfSums takes the rows
 * one at a time and holds only a sum and a maximum for each count, so no zone need be kept. A row
 * of sums holds every maximum, and each maximum is half its column's sum, being equal to all the
 * other rows together.
 */
#include "analysis/survey_file/total_rows.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dogpop_analysis {
namespace {

// Names, lower case with every run of punctuation and blanks made one blank.
constexpr std::string_view kTotalNames[] = {
    // English
    "total", "totals", "grand total", "sub total", "subtotal", "sum", "sums", "sum total", "all",
    "all zones", "overall",
    // French
    "totaux", "total général", "somme", "tous", "toutes", "toutes zones", "toutes les zones",
    "ensemble",
    // Spanish
    "total general", "suma", "todos", "todas", "todas las zonas",
    // Portuguese
    "soma", "total geral", "todas as zonas"};

// " Grand-Total:" becomes "grand total". Bytes from 0x80 up count as letters, so UTF-8 characters
// are not split.
std::string normalised(const std::string& name) {
  std::string out;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool letter = u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') ||
                        (u >= 'A' && u <= 'Z');
    if (letter) {
      out += (u >= 'A' && u <= 'Z') ? static_cast<char>(u - 'A' + 'a') : c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  // Accented capitals written by a spreadsheet's upper-case format.
  for (size_t at; (at = out.find("\xC3\x89")) != std::string::npos;) out.replace(at, 2, "\xC3\xA9");
  return out;
}

std::array<std::int64_t, 8> counts_of(const dogpop_zone& z) {
  return {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc, z.sumucv,
          z.sumucuv};
}

}  // namespace

bool names_a_total(const std::string& zone_name) {
  const std::string n = normalised(zone_name);
  for (std::string_view total : kTotalNames) {
    if (n == total) return true;
  }
  return false;
}

// Returns true when this row becomes the candidate; a later row that raises any maximum can still
// unseat it, while one that merely ties does not.
bool RowOfSums::add(const dogpop_zone& zone) {
  const auto c = counts_of(zone);
  bool raised = false, equal = true;
  for (size_t i = 0; i < kCounts; ++i) {
    sums_[i] += c[i];
    if (c[i] > largest_[i]) {
      largest_[i] = c[i];
      raised = true;
    }
    equal = equal && c[i] == largest_[i];
  }
  // A raised maximum leaves every earlier row below it in that count.
  if (raised) candidate_ = -1;
  const bool now = equal && candidate_ < 0;
  if (now) candidate_ = static_cast<long>(rows_);
  ++rows_;
  return now;
}

long RowOfSums::row() const {
  constexpr size_t kFewestRows = 3;
  // With two rows, equal counts would pass: 4 and 4 sum to 8, twice the maximum.
  if (rows_ < kFewestRows || candidate_ < 0) return -1;
  bool total = false;
  for (size_t i = 0; i < kCounts; ++i) {
    // Counts 3, 5 and 8 sum to 16, twice 8, so the 8 fits. Columns of zeros pass too, hence the
    // demand for one count above zero.
    if (2 * largest_[i] != sums_[i]) return -1;
    total = total || largest_[i] > 0;
  }
  return total ? candidate_ : -1;
}

long row_of_sums(const std::vector<const dogpop_zone*>& zones) {
  RowOfSums rows;
  for (const dogpop_zone* z : zones) rows.add(*z);
  return rows.row();
}

}  // namespace dogpop_analysis
