#include "imagemodel/fits_card.h"

#include <gtest/gtest.h>

namespace {

std::string Padded(std::string text) {
  text.resize(kFitsValueSize, ' ');
  return text;
}

TEST(FitsValueFormat, KindsAndComments) {
  struct Case {
    FitsValue value;
    std::string comment;
    std::string expected;
  };
  const Case cases[] = {
      {FitsValue::String("O'Neil"), "", "= 'O''Neil'"},
      {FitsValue::String("'quoted'"), "", "= 'quoted'"},
      {FitsValue::String("it''s"), "", "= 'it''s'"},
      {FitsValue::String("R"), "filter", "= 'R' /filter"},
      {FitsValue::Real(1.5), "", "=       1.500000000000"},
      {FitsValue::Integer(-42), "n", "=                  -42 /n"},
      {FitsValue::Logical(false), "", "=                    F"},
      {FitsValue::Logical(true), "", "=                    T"},
      {FitsValue::Raw("anything / kept"), "dropped", "anything / kept"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFitsValue(c.value, c.comment), Padded(c.expected));
  // A real ends in card column 30, that is value column 22.
  EXPECT_EQ(FormatFitsValue(FitsValue::Real(1.5), "").find_last_not_of(' '), 21u);
  const std::string longComment(100, 'c');
  const std::string cut = FormatFitsValue(FitsValue::Integer(1), longComment);
  EXPECT_EQ(cut.size(), kFitsValueSize);
  EXPECT_EQ(cut.back(), 'c');
}

TEST(FitsValueText, CleanersAndTrim) {
  const std::pair<std::string, std::string> parsed[] = {
      {"= 'Luminance '   / filter", "Luminance"},
      {"= 'a/b'", "a"},
      {"= 'O''Neil'", "O''Neil"},
      {"=   'x'  ", "x"},
      {"= 123  / count", "123"},
      {"", ""},
  };
  for (const auto& [columns, expected] : parsed) EXPECT_EQ(ParseFitsValue(columns), expected);

  EXPECT_EQ(CleanNumericValue("= '2023-01-15 03:04:05' / start"), "2023-01-1503:04:05");
  EXPECT_EQ(CleanNumericValue("= '15/01/23'"), "15");
  EXPECT_EQ(TrimBlanks("  a b \r\n"), "a b");
}

TEST(FitsKeywordOrder, RanksTrimmedExactNames) {
  EXPECT_EQ(FitsKeywordOrder("SIMPLE  "), 0);
  EXPECT_EQ(FitsKeywordOrder("NAXIS2"), 5);
  EXPECT_EQ(FitsKeywordOrder("COMMENT "), 201);
  EXPECT_EQ(FitsKeywordOrder("naxis2"), 100);
  EXPECT_EQ(FitsKeywordOrder("OTHER"), 100);
}

TEST(FitsKeywordMatch, CaseInsensitiveOnEightColumns) {
  const FitsCard card{"NAXIS1  ", "= 3"};
  EXPECT_TRUE(FitsKeywordMatches(card, PadFitsKeyword("naxis1")));
  EXPECT_FALSE(FitsKeywordMatches(card, PadFitsKeyword("NAXIS")));
  EXPECT_TRUE(FitsKeywordMatches({"ABCDEFGH", ""}, PadFitsKeyword("abcdefghij")));
}

}  // namespace
