// The characters no text from a user may show raw: controls that move the
// cursor or talk to the terminal, and the invisible format characters that
// draw nothing yet change what is shown around them (the bidirectional
// controls reverse text, the line and paragraph separators break lines, the
// zero-width ones hide a difference between two names). One predicate for
// every reader that refuses them and every report that escapes them.
#pragma once

#include <cstddef>
#include <string_view>

namespace dogpop_analysis {

// C0 controls and DEL, the C1 controls U+0080..U+009F, and the invisible
// format characters: U+061C, U+180E, U+200B..U+200F, U+2028..U+202E,
// U+2060..U+2064, U+2066..U+206F, U+FEFF and U+FFF9..U+FFFB.
bool is_hidden_character(char32_t code_point);

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 if
// there is none (an invalid byte, or `text` empty).
size_t utf8_sequence_length(std::string_view text);

// The code point of the well-formed sequence of `length` bytes at the start of `text`.
char32_t utf8_code_point(std::string_view text, size_t length);

// The columns `text` (UTF-8) takes on a terminal: one a character, none for
// combining marks and the hidden characters, two for the wide East Asian
// ones; a byte that is not UTF-8 takes one, as it is shown escaped.
size_t display_width(std::string_view text);

// Some character of UTF-8 `text` is hidden (bytes that are not UTF-8 are
// not characters, and not counted here).
bool has_hidden_character(std::string_view text);

}  // namespace dogpop_analysis
