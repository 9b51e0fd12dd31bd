// Spreadsheets end a table of zones with a row of its sums. Fitted as one
// more zone it doubles every campaign total, so the reader leaves such a row
// out (and says so) unless asked to keep it.
#pragma once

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

}  // namespace dogpop_analysis
