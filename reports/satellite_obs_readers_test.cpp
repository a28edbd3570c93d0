#include "reports/satellite_obs_readers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/precession.h"
#include "foundation/time_conversions.h"
#include "tests/test_support.h"

namespace {

// Positions from 0; blank elsewhere.
struct Positions {
  std::string text;
  Positions& At(std::size_t position, std::string_view field) {
    if (text.size() < position + field.size()) text.resize(position + field.size(), ' ');
    text.replace(position, field.size(), field);
    return *this;
  }
};

std::string WriteLines(const varnu::test::TempDir& dir, const std::vector<std::string>& lines) {
  const std::string path = (dir.path() / "satellite.txt").string();
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << "\r\n";
  return path;
}

double Degrees(double h, double m, double s) {
  return (h + m / 60 + s / 3600) * 15;
}
double Arc(double d, double m, double s) {
  return d + m / 60 + s / 3600;
}

TEST(SatelliteObsTest, PieceLettersOfInternationalDesignations) {
  const std::pair<int, std::string> cases[] = {
      {1, "98 067A  "},   {26, "98 067Z  "}, {27, "98 067AA "}, {702, "98 067ZZ "},
      {703, "98 067AAA"}, {0, "98 067   "},  {-3, "98 067   "}};
  for (const auto& [piece, expected] : cases)
    EXPECT_EQ(InternationalDesignation("98", "067", piece), expected) << piece;
}

// Station header: code, blank, two-digit year and month, blank, epoch code at position 19.
std::string RdeHeader(std::string_view yearMonth, char epoch) {
  return Positions{}.At(0, "2701").At(5, yearMonth).At(10, "000000000").At(19, {&epoch, 1}).text;
}

// Object 98 067 piece 1 at 18:45:30.25, 12 30 45 -05 10 20, magnitudes in 31-34 and 35-38.
std::string RdeObservation(std::string_view magnitudes) {
  return Positions{}
      .At(0, "9806701")
      .At(8, "184530.25")
      .At(18, "123045-051020")
      .At(31, magnitudes)
      .text;
}

TEST(SatelliteObsTest, RdeLinesTakeTheirDateFromHeaderAndDayLine) {
  varnu::test::TempDir dir;
  const std::string path = WriteLines(
      dir, {RdeObservation("12.313.5"), RdeHeader("2401", '5'), "14", RdeObservation("12.313.5"),
            RdeObservation("12.3    "), RdeObservation("    13.5"), RdeHeader("2401", '4'),
            RdeObservation("12.313.5")});
  ObsLineList list;
  ASSERT_TRUE(ReadRdeObsFile(path, list));
  // The observation before the first header is not taken.
  ASSERT_EQ(list.size(), 4u);
  const ObsLine& first = list[0];
  EXPECT_EQ(first.provID, "98 067A  ");
  EXPECT_EQ(first.station, "2701");
  EXPECT_EQ(first.time, MakeTime64Utc(2024, 1, 14, 18, 45, 30));
  EXPECT_DOUBLE_EQ(first.seconds, 30.25);
  EXPECT_NEAR(first.ra, Degrees(12, 30, 45), 1e-9);
  EXPECT_NEAR(first.dec, -Arc(5, 10, 20), 1e-9);
  EXPECT_DOUBLE_EQ(first.magnitude, 12.9);
  EXPECT_DOUBLE_EQ(list[1].magnitude, 12.3);
  EXPECT_DOUBLE_EQ(list[2].magnitude, 13.5);
  const SkyPoint j2000 = PrecessB1950ToJ2000({Degrees(12, 30, 45), -Arc(5, 10, 20)});
  EXPECT_NEAR(list[3].ra, j2000.ra, 1e-9);
  EXPECT_NEAR(list[3].dec, j2000.dec, 1e-9);
  EXPECT_GT(std::abs(list[3].ra - first.ra), 0.1);
  EXPECT_FALSE(ReadRdeObsFile((dir.path() / "none").string(), list));
}

std::string UkLine(char format, std::string_view fraction = "2500") {
  return Positions{}
      .At(0, "98067012701240114184530")
      .At(23, fraction)
      .At(27, "17 00")
      .At(33, {&format, 1})
      .At(34, "12304567-0510201")
      .At(50, "0000")
      .At(54, "5")
      .At(68, "123135")
      .text;
}

TEST(SatelliteObsTest, UkLinesByAngleFormat) {
  struct Case {
    char format;
    double ra, dec;
  };
  const Case cases[] = {
      {'1', Degrees(12, 30, 45.67), -Arc(5, 10, 20.1)},
      {'2', Degrees(12, 30, 60 * 0.4567), -Arc(5, 10, 60 * 0.201)},
      {'3', Degrees(12, 30, 60 * 0.4567), -Arc(5, 6, (60 * 0.10201 - 6) * 60)},
  };
  varnu::test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ObsLineList list;
    ASSERT_TRUE(ReadUkObsFile(WriteLines(dir, {UkLine(c.format)}), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].provID, "98 067A  ");
    EXPECT_EQ(list[0].station, "2701");
    EXPECT_EQ(list[0].time, MakeTime64Utc(2024, 1, 14, 18, 45, 30));
    EXPECT_DOUBLE_EQ(list[0].seconds, 30.25);
    EXPECT_NEAR(list[0].ra, c.ra, 1e-9);
    EXPECT_NEAR(list[0].dec, c.dec, 1e-9);
    EXPECT_DOUBLE_EQ(list[0].magnitude, 12.9);
  }
  ObsLineList list;
  ASSERT_TRUE(ReadUkObsFile(
      WriteLines(dir, {UkLine('4'), UkLine('1').substr(0, 49), UkLine('1', "9990")}), list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_DOUBLE_EQ(list[0].seconds, 30.999);
}

}  // namespace
