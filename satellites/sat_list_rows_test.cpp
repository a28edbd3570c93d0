#include "satellites/sat_list_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "foundation/printf_text.h"

namespace {

// The UTC date of a time by the standard library's civil calendar.
std::string ChronoDate(double seconds) {
  using namespace std::chrono;
  const auto t = sys_seconds(std::chrono::seconds(static_cast<long long>(std::floor(seconds))));
  const year_month_day ymd(floor<days>(t));
  return PrintfText("%i-%02u-%02u", static_cast<int>(ymd.year()),
                    static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

TEST(SatListRowsTest, EpochDatesAreUtcDays) {
  const struct {
    double seconds;
    const char* date;
  } cases[] = {
      {0.0, "1970-01-01"},          {-1.0, "1969-12-31"},          {951782399.0, "2000-02-28"},
      {951782400.0, "2000-02-29"},  {1709251199.5, "2024-02-29"},  {1735689599.999, "2024-12-31"},
      {4102444800.0, "2100-01-01"}, {-2208988800.0, "1900-01-01"},
  };
  for (const auto& c : cases) EXPECT_EQ(SatEpochDateText(c.seconds), c.date) << c.seconds;
  // Every 7.3 days from 1900 to 2100, at varying times of day.
  for (double t = -2208988800.0; t < 4102444800.0; t += 7.3 * 86400.0 + 977.25)
    ASSERT_EQ(SatEpochDateText(t), ChronoDate(t)) << t;
}

TEST(SatListRowsTest, OffsetsNamesAndNumbers) {
  const struct {
    double offset;
    const char* text;
  } offsets[] = {{-12.34, "L 12.3"}, {0.0, "E 0.0"}, {-0.04, "L 0.0"}, {7.96, "E 8.0"}};
  for (const auto& c : offsets) EXPECT_EQ(SatTimeOffsetText(c.offset), c.text) << c.offset;

  const struct {
    const char* name;
    const char* shown;
  } names[] = {{"ISS\r\n", "ISS"},   {"ISS\n", "ISS"},     {"ISS\r", "ISS"}, {"ISS\n\n", "ISS\n"},
               {"ISS\r\r", "ISS\r"}, {"ISS\n\r", "ISS\n"}, {"", ""}};
  for (const auto& c : names) EXPECT_EQ(SatNameWithoutLineEnd(c.name), c.shown);

  SatEntry e;
  e.rowIndex = 4;
  e.tleCatalogNumber = "25544";
  e.tleIntlDesignator = "98067A";
  e.tleEpoch = 1709251199.5;
  e.designation = "ISS (ZARYA)\r\n";
  e.tleEccentricity = 0.0004;
  e.tleInclination = 51.64;
  e.tleRaan = 123.456789;
  e.tleMeanMotion = 15.5;
  e.tleAltitude = 417.126;
  e.tleShadow = 1;
  EXPECT_EQ(MakeSatListRowTexts(e),
            (SatListRowTexts{"5", "25544", "98067A", "2024-02-29", "ISS (ZARYA)", "0.000400",
                             "51.640000", "123.456789", "15.500000", "417.13", "1"}));
  e.name = "25544";
  e.trackSpeed = 12.346;
  e.trackPA = 90.04;
  e.matchSpeed = 11.994;
  e.matchPA = 271.26;
  e.matchDistance = 1.23456;
  e.matchTimeOffset = -12.34;
  EXPECT_EQ(MakeSatTopMatchRowTexts(e),
            (SatTopMatchRowTexts{"5", "12.35", "90.0", "11.99", "271.3", "25544", "ISS (ZARYA)\r\n",
                                 "1.235", "L 12.3"}));
}

// Every column of both lists compares by its own field; texts byte by byte.
TEST(SatListRowsTest, ColumnsCompareTheirFields) {
  SatEntry low, high;
  low.rowIndex = 1, high.rowIndex = 2;
  low.tleCatalogNumber = "9", high.tleCatalogNumber = "\xE9";  // bytes above 127 sort last
  low.tleIntlDesignator = "98067A", high.tleIntlDesignator = "98067B";
  low.tleEpoch = 86400.0 * 3 + 10.0, high.tleEpoch = 86400.0 * 3 + 20.0;  // the same day
  low.designation = "AB", high.designation = "Ab";
  low.tleEccentricity = 0.1, high.tleEccentricity = 0.2;
  low.tleInclination = 10, high.tleInclination = 20;
  low.tleRaan = 1, high.tleRaan = 2;
  low.tleMeanMotion = 14, high.tleMeanMotion = 15;
  low.tleAltitude = 400, high.tleAltitude = 500;
  low.tleShadow = 0, high.tleShadow = 1;
  for (int c = 0; c < kSatListColumns; ++c) {
    EXPECT_LT(CompareSatListRows(low, high, c), 0) << c;
    EXPECT_GT(CompareSatListRows(high, low, c), 0) << c;
    EXPECT_EQ(CompareSatListRows(high, high, c), 0) << c;
  }
  SatEntry a, b;
  a.rowIndex = 0, b.rowIndex = 3;
  a.trackSpeed = 1, b.trackSpeed = 2;
  a.trackPA = 10, b.trackPA = 350;
  a.matchSpeed = 1.5, b.matchSpeed = 1.6;
  a.matchPA = 5, b.matchPA = 6;
  a.name = "100", b.name = "99";
  a.designation = "B", b.designation = "a";
  a.matchDistance = 0.5, b.matchDistance = 0.6;
  a.matchTimeOffset = -20, b.matchTimeOffset = 5;  // by value, not by size
  for (int c = 0; c < kSatTopMatchColumns; ++c) {
    EXPECT_LT(CompareSatTopMatchRows(a, b, c), 0) << c;
    EXPECT_GT(CompareSatTopMatchRows(b, a, c), 0) << c;
    EXPECT_EQ(CompareSatTopMatchRows(a, a, c), 0) << c;
  }
}

}  // namespace
