/*
 * Lays out a table in two passes: the first finds each column's width and the number of title and
 * cell lines, the second builds the text line by line from them. The table and the public
 * alignment functions share one padding helper, so both measure text the same way.
 */
#include "dogpop_text/text_table.h"

#include <algorithm>
#include <functional>

#include "dogpop_text/hidden_characters.h"

namespace dogpop_text {
namespace {

constexpr std::string_view kColumnGap = "  ";

std::string aligned(std::string_view text, size_t width, bool right) {
  const size_t shown = dogpop_analysis::display_width(text);
  // Compared before subtracting because size_t would wrap: text 7 columns wide in a width of 3
  // must get no fill, not an enormous one.
  const std::string fill(shown >= width ? 0 : width - shown, ' ');
  return right ? fill + std::string(text) : std::string(text) + fill;
}

}  // namespace

std::string align_right(std::string_view text, size_t width) { return aligned(text, width, true); }
std::string align_left(std::string_view text, size_t width) { return aligned(text, width, false); }

std::string text_table(const std::vector<TextColumn>& columns) {
  std::vector<size_t> width;
  size_t title_lines = 0, rows = 0;
  for (const TextColumn& c : columns) {
    size_t w = 0;
    for (const std::string& t : c.title) w = std::max(w, dogpop_analysis::display_width(t));
    for (const std::string& t : c.cells) w = std::max(w, dogpop_analysis::display_width(t));
    width.push_back(w);
    title_lines = std::max(title_lines, c.title.size());
    rows = std::max(rows, c.cells.size());
  }
  auto line = [&](const std::function<std::string(const TextColumn&)>& text) {
    std::string out;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i) out += kColumnGap;
      out += aligned(text(columns[i]), width[i], !columns[i].words);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::string out;
  for (size_t l = 0; l < title_lines; ++l) {
    out += line([&](const TextColumn& c) { return l < c.title.size() ? c.title[l] : ""; });
  }
  for (size_t r = 0; r < rows; ++r) {
    // A column with fewer cells still yields a blank of its full width, which keeps later columns
    // in place.
    out += line([&](const TextColumn& c) { return r < c.cells.size() ? c.cells[r] : ""; });
  }
  return out;
}

}  // namespace dogpop_text
