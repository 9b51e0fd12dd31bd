// A workbook saved as .xlsx, .ods or .xls is not text: read as CSV it gives
// a screen of nonsense problems. Its first bytes say what it is, so the
// reader can say so and ask for CSV instead.
#pragma once

#include <string>
#include <string_view>

namespace dogpop_analysis {

// "an Excel workbook (.xlsx)" and the like when `bytes` begin as a
// spreadsheet's own file format does, "" otherwise.
std::string workbook_kind(std::string_view bytes);

// Whether bytes starting so may be a workbook: workbook_kind needs them all.
bool starts_like_workbook(std::string_view start);

}  // namespace dogpop_analysis
