// Text from a survey file shown to a person: control characters escaped
// wherever a person reads them.
#include <gtest/gtest.h>

#include "dogpop_reports/printable_text.h"

namespace dogpop_cli {
namespace {

TEST(PrintableText, ControlCharactersAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string("a\0b", 3), "a\\x00b"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"tab\there", "tab\\x09here"},
      {"csi \xC2\x9B" "2J", "csi \\u009b2J"},        // the one-character escape sequence start
      {"M\xC3\xBCnster \xC2\xA0\xE2\x82\xAC", "M\xC3\xBCnster \xC2\xA0\xE2\x82\xAC"},
      {"stray \xFF byte", "stray \\xff byte"},
      {"back\\slash", "back\\slash"},
      // Invisible format characters: they would turn the words around them backwards.
      {"Kibera \xE2\x80\xAE" "52-21", "Kibera \\u202e52-21"},        // right-to-left override
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},            // an isolate and its end
      {"mark \xE2\x80\x8F \xD8\x9C", "mark \\u200f \\u061c"},        // right-to-left marks
      {"one\xE2\x80\xA8two", "one\\u2028two"},                       // a line separator
      {"zero\xE2\x80\x8Bwidth \xEF\xBB\xBF", "zero\\u200bwidth \\ufeff"},
      {"\xD8\xA7\xD9\x84\xD9\x82\xD8\xAF\xD8\xB3", "\xD8\xA7\xD9\x84\xD9\x82\xD8\xAF\xD8\xB3"},  // Arabic letters stay
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(escape_control_characters(text), shown);
}

}  // namespace
}  // namespace dogpop_cli
