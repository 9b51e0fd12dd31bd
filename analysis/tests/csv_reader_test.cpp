#include "dogpop_text/csv_reader.h"

#include <gtest/gtest.h>

#include <tuple>

namespace dogpop_analysis {
namespace {

CsvTable read_ok(std::string_view text) {
  CsvTable t;
  CsvError e;
  EXPECT_TRUE(read_csv(text, &t, &e)) << e.line << ":" << e.column << " " << e.message;
  return t;
}

std::vector<std::vector<std::string>> texts(const CsvTable& t) {
  std::vector<std::vector<std::string>> out;
  for (const CsvRow& r : t.rows) {
    out.emplace_back();
    for (const CsvField& f : r.fields) out.back().push_back(f.text);
  }
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReader, LineEndsAndByteOrderMarkGiveTheSameRows) {
  const Rows want = {{"zone", "smc"}, {"a", "1"}, {"b", "2"}};
  for (const char* text : {"zone,smc\na,1\nb,2\n", "zone,smc\r\na,1\r\nb,2\r\n",
                           "\xEF\xBB\xBFzone,smc\r\na,1\r\nb,2", "zone,smc\ra,1\rb,2\r",
                           "zone,smc\n\na,1\n,\n\nb,2\n\n"}) {
    EXPECT_EQ(texts(read_ok(text)), want) << text;
  }
}

TEST(CsvReader, QuotedFieldsKeepSeparatorsQuotesAndLineBreaks) {
  const CsvTable t = read_ok("zone,note\n\"North, upper\",\"said \"\"hi\"\"\"\n\"two\r\nlines\",\"\"\n");
  EXPECT_EQ(texts(t), (Rows{{"zone", "note"}, {"North, upper", "said \"hi\""}, {"two\nlines", ""}}));
}

TEST(CsvReader, SemicolonSeparatorIsTakenFromTheHeader) {
  const CsvTable t = read_ok("zone;smc;k1\n\"a;b\";1,5;2\n");
  EXPECT_EQ(t.separator, ';');
  EXPECT_EQ(texts(t), (Rows{{"zone", "smc", "k1"}, {"a;b", "1,5", "2"}}));
}

TEST(CsvReader, FieldsKnowTheirLineAndCharacterColumn) {
  // The byte-order mark takes no column; "Zoë" is three characters, four bytes.
  const CsvTable t = read_ok("\xEF\xBB\xBFzone,smc\r\n\"Zo\xC3\xAB\",12\r\n\"a\nb\",7\n");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].fields[1].column, 6);
  EXPECT_EQ(t.rows[1].fields[1].line, 2);
  EXPECT_EQ(t.rows[1].fields[1].column, 7);
  EXPECT_EQ(t.rows[2].line, 3);
  EXPECT_EQ(t.rows[2].fields[1].line, 4);  // after the quoted line break
  EXPECT_EQ(t.rows[2].fields[1].column, 4);
}

TEST(CsvReader, MalformedQuotesArePointedAt) {
  struct Case {
    const char* text;
    int line, column;
    const char* message;
  } cases[] = {
      {"zone,smc\na,\"12\n", 2, 3, "quoted field is never closed"},
      {"zone,smc\n\"a\"x,1\n", 2, 4,
       "unexpected character after a closing quote (expected ',' or the end of the line)"},
      {"zone,smc\nab\"c,1\n", 2, 3,
       "quote inside an unquoted field (quote the whole field and double the quote)"},
  };
  for (const Case& c : cases) {
    CsvTable t;
    CsvError e;
    EXPECT_FALSE(read_csv(c.text, &t, &e)) << c.text;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.column, c.column) << c.text;
    EXPECT_EQ(e.message, c.message);
  }
}

TEST(CsvReader, EmptyTextHasNoRows) {
  EXPECT_TRUE(read_ok("").rows.empty());
  EXPECT_TRUE(read_ok("\xEF\xBB\xBF\r\n\n").rows.empty());
}


// Text that comes in pieces gives the rows, places and errors of the same
// text held whole, wherever the pieces split it: inside a quote, a CRLF, a
// character of several bytes or the byte-order mark.
TEST(CsvReader, TextInPiecesReadsAsTheWholeText) {
  const char* texts[] = {
      "\xEF\xBB\xBFzone;smc\r\nM\xC3\xBCnster;1\r\n\"two\r\nlines\";\"a \"\"q\"\"\"\r\n\r\nb;2",
      "zone,smc\ra,1\rb,2\r", "zone,smc\n\"never closed\n", "zone,smc\na\"b,1\n", "", "x"};
  for (const char* text : texts) {
    for (size_t piece : {1, 2, 3, 7, 64}) {
      CsvReader whole(text);
      const std::string_view all(text);
      size_t at = 0;
      CsvReader pieces([&](std::string* more) {
        if (at >= all.size()) return false;
        more->append(all.substr(at, piece));
        at += piece;
        return true;
      });
      EXPECT_EQ(pieces.separator(), whole.separator()) << text;
      CsvRow a, b;
      CsvError ea, eb;
      CsvReader::Step sa, sb;
      do {
        sa = whole.next(&a, &ea);
        sb = pieces.next(&b, &eb);
        ASSERT_EQ(sb, sa) << text << " in pieces of " << piece;
        if (sa == CsvReader::Step::kError) {
          EXPECT_EQ(std::tie(eb.line, eb.column, eb.field, eb.message),
                    std::tie(ea.line, ea.column, ea.field, ea.message));
        }
        if (sa != CsvReader::Step::kRow) break;
        ASSERT_EQ(b.fields.size(), a.fields.size()) << text;
        EXPECT_EQ(b.line, a.line);
        for (size_t f = 0; f < a.fields.size(); ++f) {
          EXPECT_EQ(std::tie(b.fields[f].text, b.fields[f].line, b.fields[f].column),
                    std::tie(a.fields[f].text, a.fields[f].line, a.fields[f].column))
              << text << " in pieces of " << piece;
        }
      } while (true);
    }
  }
}

}  // namespace
}  // namespace dogpop_analysis
