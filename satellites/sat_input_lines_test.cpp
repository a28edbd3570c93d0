#include "satellites/sat_input_lines.h"

#include <gtest/gtest.h>

#include "satellites/iod_test_text.h"
#include "satellites/tle_test_lines.h"

namespace {

TEST(SatInputLinesTest, ClassifiesStationLinesByTheirWords) {
  struct Case {
    std::string line;
    bool recognised, station;
    const char* id;
  } cases[] = {
      {iod_test::StationLine("0001", 28.123456, -81.654321, 12), true, true, "0001"},
      {"0001 FL 28 -81 12 A. Observer", false, false, ""},
      {"01 FL 28.123456 -81.654321 12 Name", false, false, ""},
      {"# No ID  Latitude    Longitude  Elev  Observer", true, false, ""},
      {"1234 X 28.1 -81.2", true, true, "1234"},
      {"1234 X 28.1", false, false, ""},
      {"1234 X --28.1 -81.2", true, true, "1234"},
      {"1234 X +28.1 -81.2", false, false, ""},
      {"1234 X .5 -81.2", false, false, ""},
      {"1234 X 28.1.2 -81.2", false, false, ""},
      {"1234 X 28. -81.2", true, true, "1234"},
      {"1234 X 28.1 -81.2W", false, false, ""},
      {"0 ISS (ZARYA) 12.5 13.5", false, false, ""},
      {sat_test::Line1({}), false, false, ""},
      {sat_test::Line2({}), false, false, ""},
      {iod_test::Line(iod_test::At(1, 2, 3.5), 10.0, 20.0), false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SatInputLine kind = ClassifySatInputLine(c.line);
    EXPECT_EQ(kind.recognised, c.recognised);
    EXPECT_EQ(kind.isStationLine, c.station);
    EXPECT_EQ(kind.stationId, c.id);
  }
}

TEST(SatInputLinesTest, SplitsAtBlanksUpToTheLineEnd) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitBlankWords("  a  bc d\r\ne f"), (Words{"a", "bc", "d"}));
  EXPECT_EQ(SplitBlankWords("a\tb c"), (Words{"a\tb", "c"}));
  EXPECT_EQ(SplitBlankWords("   "), Words{});
  EXPECT_EQ(SplitBlankWords("a " + std::string(4000, 'x') + " b"),
            (Words{"a", std::string(4000, 'x'), "b"}));
  EXPECT_EQ(SplitBlankWords("a " + std::string(4001, 'x') + " b"), Words{"a"});
}

TEST(SatInputLinesTest, ExtractsTheLastCompletePair) {
  sat_test::TleFields first, second;
  second.catalog = 43013;
  const std::string a1 = sat_test::Line1(first), a2 = sat_test::Line2(first);
  const std::string b1 = sat_test::Line1(second), b2 = sat_test::Line2(second);

  auto pair = ExtractTlePair("0 FIRST\r\n" + a1 + "\r\n" + a2 + "\r\n0 SECOND\n" + b1 + "\n" + b2);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->line1, b1);
  EXPECT_EQ(pair->line2, b2);

  pair = ExtractTlePair("text\n" + a1 + "\r\nmore text\n" + a2 + "\r\n");
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->line1, a1);
  EXPECT_EQ(pair->line2, a2);

  EXPECT_FALSE(ExtractTlePair(a2 + "\n" + a1 + "\n" + a2 + "\n"));
  EXPECT_FALSE(ExtractTlePair(a1 + "\n"));
  EXPECT_FALSE(ExtractTlePair(""));
}

}  // namespace
