// Text laid out in columns for a terminal, padded by the columns each piece
// of text takes there (dogpop_text/hidden_characters.h's display_width), not
// by its bytes: a currency such as "€" takes one column and three bytes, and
// every column after it still lines up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dogpop_text {

// `text` brought to `width` columns with spaces in front (right-aligned:
// numbers line up on their last digit) or behind; as it is if wider.
std::string align_right(std::string_view text, size_t width);
std::string align_left(std::string_view text, size_t width);

// A table: each column headed by up to three lines and as wide as its
// widest entry, two spaces apart, right-aligned unless it holds words; no
// line ends in blanks.
struct TextColumn {
  std::vector<std::string> title;  // top line first
  std::vector<std::string> cells;  // one per row
  bool words = false;              // left-aligned
};
std::string text_table(const std::vector<TextColumn>& columns);

}  // namespace dogpop_text
