// How a spreadsheet user finds a column: by its letter ("F", "AA") and by
// the name in its header cell, and, for a name misspelt, the one meant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dogpop_analysis {

// Column 1 is "A", 26 "Z", 27 "AA", as spreadsheets letter them.
std::string column_letters(std::int64_t column);

// Of `known`, the names closest to `name` when close enough to be a slip of
// the keyboard (a letter wrong, missing, extra or two swapped, or two such
// slips in a longer name), in `known`'s order: more than one when they are
// equally close, none when none is.
std::vector<std::string> nearest_names(const std::string& name,
                                       const std::vector<std::string>& known);

}  // namespace dogpop_analysis
