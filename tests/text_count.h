// How often a piece of text stands in a report: the tests of the pages and
// tables count charts, rows and warnings this way.
#pragma once

#include <cstddef>
#include <string>

namespace dogpop_test {

// Overlapping occurrences count too ("aa" stands twice in "aaa").
inline std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace dogpop_test
