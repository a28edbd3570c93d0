#include "satellites/tle_compare_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TleCompareRowsTest, CoordinatesInHoursAndSignedDegrees) {
  const struct {
    double ra, dec;
    const char* text;
  } cases[] = {
      {-15.0, -0.5, "(23 00 00.00, -00 30 00.0)"},
      {0.0, 0.0, "(00 00 00.00, +00 00 00.0)"},
      {359.99999999, 89.99999999, "(00 00 00.00, +90 00 00.0)"},
      {187.5, -45.25, "(12 30 00.00, -45 15 00.0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(TleCompareCoordText(c.ra, c.dec), c.text);
}

TEST(TleCompareRowsTest, RowColumns) {
  TleCompareRow row;
  row.time1 = 1704110400.0 + 0.75;  // 2024-01-01 12:00:00.75 UTC
  row.elapsed = 450.0;
  row.ra1 = 15.0;
  row.dec1 = 10.0;
  row.ra2 = 30.0;
  row.dec2 = -10.0;
  row.separation = 3633.0;
  row.distance = 12.34;
  const auto t = TleCompareRowTexts(row, 4);
  EXPECT_EQ(t[0], "5");
  EXPECT_EQ(t[1], "2024-01-01T12:00:00");
  EXPECT_EQ(t[2], "7.5");
  EXPECT_EQ(t[3], "(01 00 00.00, +10 00 00.0)");
  EXPECT_EQ(t[4], "(02 00 00.00, -10 00 00.0)");
  EXPECT_EQ(t[5], "60.5");
  EXPECT_EQ(t[6], "12.3");
}

TEST(TleCompareRowsTest, SummaryWording) {
  TleCompareSummary s;
  EXPECT_EQ(TleCompareSummaryText(s),
            "24-hour comparison not available (may need a longer duration; try 72 hours)");
  s.found = true;
  s.timeDifference = -90.0;
  s.separation = 30.0;
  s.sameTimeSeparation = 600.0;
  s.rate1 = 1.25;
  s.pa1 = 45.0;
  s.rate2 = 2.0;
  s.pa2 = 90.0;
  EXPECT_EQ(TleCompareSummaryText(s),
            "@24-hour: Coord2 is 1.5 min early; dist=[0.50] arcmin (M1=[1.2@45.0] "
            "M2=[2.0@90.0]); dist@sametime=[10.00] arcmin");
  s.timeDifference = 0.0;
  EXPECT_EQ(TleCompareSummaryText(s).substr(0, 33), "@24-hour: Coord2 is 0.0 min late;");
}

}  // namespace
