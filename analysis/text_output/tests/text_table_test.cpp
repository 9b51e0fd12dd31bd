// Text tables line up by the columns a terminal shows.
#include "dogpop_text/text_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dogpop_text/hidden_characters.h"

namespace dogpop_text {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(TextTable, ColumnsLineUpByDisplayWidth) {
  // Costs in currencies whose signs take one column and three bytes (€, ₹),
  // one column and two (£), or none but a letter (USD), and a wide one (円).
  const std::vector<std::string> costs = {"1200 USD", "950 €", "40 ₹", "7 £", "300 円"};
  const std::vector<TextColumn> columns = {
      {{"design"}, {"a", "bb", "c", "dd", "e"}, true},
      {{"cost"}, costs, false},
      {{"surveys"}, {"1", "2", "3", "4", "5"}, false},
  };
  const std::vector<std::string> lines = lines_of(text_table(columns));
  ASSERT_EQ(lines.size(), 6u);
  // Every line's last column ends in the same terminal column.
  for (const std::string& l : lines) {
    EXPECT_EQ(dogpop_analysis::display_width(l), dogpop_analysis::display_width(lines[0])) << l;
  }
  EXPECT_EQ(lines[0], "design      cost  surveys");
  EXPECT_EQ(lines[2], "bb         950 €        2");
  EXPECT_EQ(lines[5], "e         300 円        5");
}

// A title's lines start at the top: a column headed by one line leaves the
// lines below it blank, and a blank end of a line is cut.
TEST(TextTable, TitlesOfSeveralLinesAndNoTrailingBlanks) {
  const std::vector<TextColumn> columns = {
      {{"street", "surveys"}, {"1", "12"}, false},
      {{"verdict"}, {"yes", "no"}, true},
  };
  EXPECT_EQ(text_table(columns),
            " street  verdict\n"
            "surveys\n"
            "      1  yes\n"
            "     12  no\n");
}

TEST(TextTable, AlignedByColumnsNotBytes) {
  EXPECT_EQ(align_right("€", 3), "  €");
  EXPECT_EQ(align_left("€", 3), "€  ");
  EXPECT_EQ(align_right("e\u0301", 2), " e\u0301");  // a combining accent takes no column
  EXPECT_EQ(align_right("toolong", 3), "toolong");
}

}  // namespace
}  // namespace dogpop_text
