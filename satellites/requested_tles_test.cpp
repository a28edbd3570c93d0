#include "satellites/requested_tles.h"

#include <gtest/gtest.h>

#include <sstream>

#include "satellites/tle_test_lines.h"

namespace {

std::string Padded(std::string line, std::size_t withEnd) {
  line.resize(withEnd - 1, ' ');
  return line + "\n";
}

TEST(RequestedTlesTest, ReadsSetsNamesAndCatalogTexts) {
  sat_test::TleFields second;
  second.catalog = 123;
  std::string l1b = sat_test::Line1(second);
  l1b.replace(2, 2, "  ");  // "  123U": blanks keep the check digit
  const std::string l1a = sat_test::Line1({}), l2a = sat_test::Line2({});
  const std::string text = "0 ISS ZARYA\r\n" + l1a + "\r\n" + l2a + "\r\n" +
                           "A NAME OF MORE THAN THIRTY-ONE CHARACTERS\n" + l1b + "\n" +
                           sat_test::Line2(second) + "\n";
  std::istringstream in(text);
  const std::vector<RequestedTle> tles = ReadRequestedTles(in);
  ASSERT_EQ(tles.size(), 2u);
  EXPECT_EQ(tles[0].nameLine, "0 ISS ZARYA\r\n");
  EXPECT_EQ(tles[0].name, "ISS ZARYA\r\n");
  EXPECT_EQ(tles[0].line1, l1a + "\r\n");
  EXPECT_EQ(tles[0].line2, l2a + "\r\n");
  EXPECT_EQ(tles[0].catalog, "25544U");
  EXPECT_EQ(tles[1].name, "A NAME OF MORE THAN THIRTY-ONE ");
  EXPECT_EQ(tles[1].catalog, "00123U");
}

TEST(RequestedTlesTest, LinesOfOneHundredCharactersAreSkipped) {
  const std::string l1 = sat_test::Line1({}), l2 = sat_test::Line2({});
  const struct {
    const char* what;
    std::size_t length;  // line end included
    std::size_t expected;
  } cases[] = {{"99 with the line end", 99, 1},
               {"100 with the line end", 100, 0},
               {"longer than a read", 5000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in("NAME\n" + Padded(l1, c.length) + Padded(l2, c.length));
    EXPECT_EQ(ReadRequestedTles(in).size(), c.expected);
  }
  // A skipped line does not move the window: the name line stays two accepted lines back.
  std::istringstream in("0 SAT\n" + std::string(150, 'x') + "\n" + l1 + "\n" + l2 + "\n");
  const auto tles = ReadRequestedTles(in);
  ASSERT_EQ(tles.size(), 1u);
  EXPECT_EQ(tles[0].name, "SAT\n");
}

}  // namespace
