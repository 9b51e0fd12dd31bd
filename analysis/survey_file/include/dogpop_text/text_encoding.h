// Survey files come from spreadsheets and survey apps. Most write UTF-8; a
// spreadsheet saving "CSV" in the Windows code page writes Windows-1252,
// where every byte stands for a character. A file that is not valid UTF-8
// is therefore read as Windows-1252, so that everything after the reader
// (names in reports, error lines) is UTF-8 whatever the file was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dogpop_analysis {

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (no overlong forms, surrogates or code points past U+10FFFF), or
// text.size() when the whole text is valid.
size_t first_invalid_utf8(std::string_view text);

inline bool is_valid_utf8(std::string_view text) { return first_invalid_utf8(text) == text.size(); }

// Each byte read as Windows-1252 and written as UTF-8. The five bytes that
// code page leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) become the control
// characters of the same number, as browsers read them.
std::string windows1252_to_utf8(std::string_view text);

// The 1-based physical line (LF, CRLF or CR ends a line) of byte `offset`.
std::int64_t line_of_offset(std::string_view text, size_t offset);

// Windows hands texts over as UTF-16 (a spreadsheet macro's strings, say):
// to UTF-8 and back. A lone surrogate, or a byte that is not UTF-8, becomes
// U+FFFD, the character that says something could not be read.
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);

struct SurveyText {
  std::string utf8;                    // the text as UTF-8
  std::int64_t converted_from_line = 0;  // 0 when it was UTF-8 already, else
                                         // the first line that was not
};

// `text` as it is when it is UTF-8, else converted from Windows-1252.
SurveyText survey_text_as_utf8(std::string text);

}  // namespace dogpop_analysis
