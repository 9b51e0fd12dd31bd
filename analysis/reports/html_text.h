// Text as it goes into an HTML or SVG document: every string from outside
// (zone names, file names, notes) is escaped, numbers are written the same
// way everywhere.
#pragma once

#include <string>
#include <string_view>

namespace dogpop_cli::report {

// &, <, >, " and ' as character references: safe in element text and in
// attribute values quoted either way.
// Control and invisible format characters (a NUL, an escape, U+202E) are
// shown escaped, as the text table shows them (\\x1b, \\u202e): they would
// otherwise be dropped, sent to the reader raw, or turn the page's own
// words around.
std::string escape_html(std::string_view text);

// User text as an element's content: escaped and isolated in <bdi>, so a
// name written right to left keeps to itself and leaves the words around it alone.
std::string user_text(std::string_view text);

// `value` with `decimals` digits after the point; a minus sign as U+2212, as
// typeset text has it.
std::string fixed_text(double value, int decimals);

// Every digit a double holds (it reads back to the same double), for
// attributes that programs read.
std::string exact_text(double value);

}  // namespace dogpop_cli::report
