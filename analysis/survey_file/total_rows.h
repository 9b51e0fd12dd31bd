// Spreadsheets end a table of zones with a row of its sums. Fitted as one
// more zone it doubles every campaign total, so the reader leaves such a row
// out (and says so) unless asked to keep it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

// Whether a zone's name says the row totals the others: "TOTAL", "Sum",
// "All zones", "Grand total:", and the same in French, Spanish and
// Portuguese ("Somme", "Suma", "Total geral"...), whatever the case.
bool names_a_total(const std::string& zone_name);

// The index of the row whose every count (the marked dogs and the six
// compound survey counts) is the sum of the other rows' counts, or -1. Two
// zones cannot make a total and a zone of them, so it takes three rows.
long row_of_sums(const std::vector<const dogpop_zone*>& zones);

// The same over rows that come one at a time, holding no row: a row that is
// the others' sum holds the largest of every count, so the first row equal
// to the counts' running maxima is the only one that can be.
class RowOfSums {
 public:
  // Takes the next row; true when it is now the one row that can be the sum.
  bool add(const dogpop_zone& zone);
  // The row's number among those added (from 0), or -1.
  long row() const;

 private:
  static constexpr size_t kCounts = 8;
  std::array<std::int64_t, kCounts> sums_{}, largest_{};
  size_t rows_ = 0;
  long candidate_ = -1;  // the first row equal to largest_, if any
};

}  // namespace dogpop_analysis
