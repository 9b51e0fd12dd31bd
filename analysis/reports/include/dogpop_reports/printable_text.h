// Text from a survey file shown to a person: a zone name or a field quoted in
// an error line must not move the cursor, start a new line that looks like
// one of ours, send escape sequences to the terminal, or turn the words
// around it backwards.
#pragma once

#include <string>
#include <string_view>

namespace dogpop_cli {

// `text` with every control character shown as an escape: C0 controls, NUL
// and DEL as \x00 .. \x1f and \x7f, the C1 controls U+0080..U+009F as
// \u0080 .. \u009f, the invisible format characters (the bidirectional
// overrides, embeddings, isolates and marks such as U+202E, zero-width
// characters, the line and paragraph separators, U+FEFF) as \u202e and the
// like, and any byte that is not part of valid UTF-8 as \xNN. Everything
// else, backslashes included, stays as it is.
std::string escape_control_characters(std::string_view text);

}  // namespace dogpop_cli
