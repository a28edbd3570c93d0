#include "imagemodel/horizons_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/paths.h"
#include "tests/moon_at_site_oracle.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

constexpr double kT0 = 1705262400.0;  // 2024-01-14 20:00:00 UTC

TEST(HorizonsDate, RowsThatStartWithADate) {
  struct Case {
    const char* row;
    double seconds;  // < 0: refused
  } cases[] = {
      {" 2024-Jan-14 20:00:00.250, , , 10.5", kT0 + 0.25},
      {" 2024-Jan-14 20:00, , , 10.5, -5.25", kT0},
      {" 2024-Jan-14 20:00,*,m, 10.5, -5.25", kT0},
      {" 2024-Jan-14 20:01", kT0 + 60.0},
      {" 2024-Jan-14 20:00:07, , , 10.5", kT0 + 7.0},
      {" 2024-Jan-14 20:00:07.1234,C, , 10.5", kT0 + 7.1234},
      {" 2024-Jan-14 20:00:07.x00, , ,", kT0 + 7.0},
      {" 2024-Feb-01 00:00:00.000,", kT0 + 17 * 86400.0 + 4 * 3600.0},
      {" 2024-jan-14 20:00:00.000, , ,", -1},
      {" 2024-JAN-14 20:00:00.000, , ,", -1},
      {" 1599-Jan-14 20:00:00.000, , ,", -1},
      {" 3001-Jan-14 20:00:00.000, , ,", -1},
      {" 2024-Jan-32 20:00:00.000, , ,", -1},
      {" 2024-Jan-00 20:00:00.000, , ,", -1},
      {"$$SOE", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    const std::optional<double> t = ParseHorizonsDate(c.row);
    if (c.seconds < 0) {
      EXPECT_FALSE(t) << c.row;
    } else {
      ASSERT_TRUE(t) << c.row;
      EXPECT_NEAR(*t, c.seconds, 1e-4) << c.row;
    }
  }
}

TEST(HorizonsRow, FieldsGoToTheirSlots) {
  const std::string row =
      " 2024-Jan-14 20:00:00.000, , ,  10.5, -5.25, 123.4, 45.6, 17.2, 3.1, 99.9, 1.5, -2.1, "
      "0.8, 11.2, 250.1, 260.2, 30.5, 100.1, 2.2, 1.75, 95.5, 7.7,";
  EphemerisPoint p;
  ParseHorizonsEphemerisRow(row, p, kT0, 0.0, 0.0);
  struct Slot {
    std::size_t slot;
    double value;
  } slots[] = {{kEphRa, 10.5},
               {kEphDec, -5.25},
               {kEphAzimuth, 123.4},
               {kEphAltitude, 45.6},
               {kEphMagnitude, 17.2},
               {kEphSunDistance, 1.5},
               {kEphEarthDistance, 0.8},
               {5, 250.1},
               {6, 260.2},
               {7, 30.5},
               {8, 100.1},
               {9, 2.2},
               {kEphRate, 1.75},
               {kEphPositionAngle, 95.5}};
  for (const Slot& s : slots) EXPECT_DOUBLE_EQ(p.values[s.slot], s.value) << s.slot;
  EXPECT_EQ(p.values[kEphTime], 0.0);  // the caller's
}

TEST(HorizonsRow, SunAndMoonSeenFromTheSite) {
  const std::string row = " 2024-Mar-20 12:00, , , 1, 2,";
  const double equinoxNoon = 1710936000.0;  // 2024-03-20 12:00 UTC
  EphemerisPoint noon, midnight;
  ParseHorizonsEphemerisRow(row, noon, equinoxNoon, 0.0, 0.0);
  ParseHorizonsEphemerisRow(row, midnight, equinoxNoon - 12 * 3600.0, 0.0, 0.0);
  EXPECT_GT(noon.values[15], 85.0);
  EXPECT_LT(midnight.values[15], -85.0);
  // Half a day of longitude turns noon into midnight.
  EphemerisPoint antipode;
  ParseHorizonsEphemerisRow(row, antipode, equinoxNoon, 0.0, 180.0);
  EXPECT_LT(antipode.values[15], -85.0);
  // At full moon (2024-01-25 17:54 UTC) the Moon stands opposite the Sun.
  EphemerisPoint full;
  ParseHorizonsEphemerisRow(row, full, 1706205240.0, 20.0, 10.0);
  EXPECT_LT(std::fabs(full.values[15] + full.values[17]), 10.0);
  EXPECT_LT(std::fabs(std::fabs(full.values[16] - full.values[18]) - 180.0), 15.0);
}

// The Moon of a row is seen from the site, not the Earth's centre (a degree higher there).
TEST(HorizonsRow, MoonSeenFromTheSiteAsSkyfieldSeesIt) {
  const double time = 1745611200.0;  // 2025-04-25 20:00 UTC
  const varnu::test::MoonSighting at{2440587.5 + time / 86400.0, -30.2, -70.7};
  const auto expected = varnu::test::MoonFromSites({at});
  if (!expected) GTEST_SKIP() << "python3 with skyfield and erfa is not installed";
  const varnu::test::MoonAltAz& e = expected->front();
  ASSERT_GT(e.geocentricAltitude - e.altitude, 0.7);
  EphemerisPoint p;
  ParseHorizonsEphemerisRow(" 2025-Apr-25 20:00, , , 1, 2,", p, time, at.latitude, at.longitude);
  EXPECT_NEAR(p.values[17], e.altitude, 0.25);
  EXPECT_NEAR(std::remainder(p.values[18] - e.azimuth, 360.0) * std::cos(e.altitude * M_PI / 180),
              0.0, 0.25);
}

TEST(HorizonsTargetLine, DesignationAndName) {
  struct Case {
    const char* line;
    const char* designation;
    const char* name;
  } cases[] = {
      {"Target body name: 29P/Schwassmann-Wachmann 1     {source: JPL#K242/3}", "29P",
       "Schwassmann-Wachmann 1"},
      {"Target body name: 73P-B/Schwassmann-Wachmann 3   {source: JPL#21}", "73P-B",
       "Schwassmann-Wachmann 3"},
      {"Target body name: 1P/Halley", "1P", "Halley"},
      {"Target body name: ATLAS (C/2019 Y4)              {source: JPL#8}", "C/2019 Y4", "ATLAS"},
      {"Target body name: 433 Eros (A898 PA)             {source: JPL#659}", "433 Eros (A898 PA)",
       ""},
      {"Target body name: 123456789P/Long", "123456789P/Long", ""},
  };
  for (const Case& c : cases) {
    const auto t = ParseTargetBodyName(c.line);
    ASSERT_TRUE(t) << c.line;
    EXPECT_EQ(t->designation, c.designation) << c.line;
    EXPECT_EQ(t->name, c.name) << c.line;
  }
  EXPECT_FALSE(ParseTargetBodyName("Center body name: Earth (399)"));
}

TEST(HorizonsStoredTarget, WrittenAsThreeLinesAndReadBack) {
  ScopedDataDir data;
  EXPECT_FALSE(LoadStoredCometName());
  ASSERT_TRUE(SaveStoredCometName("C/2019 Y4", "ATLAS"));
  const std::vector<unsigned char> bytes = ReadFileBytes(data.path() / "stored_comet_name.txt");
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t first = text.find("\r\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.substr(first), "\r\nC/2019 Y4\r\nATLAS\r\n");
  const auto t = LoadStoredCometName();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->designation, "C/2019 Y4");
  EXPECT_EQ(t->name, "ATLAS");
}

}  // namespace
