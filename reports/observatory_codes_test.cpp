#include "reports/observatory_codes.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace {

constexpr double kPolarRadius = 0.9966471416431749;

// The geodetic place of the same parallax constants by ERFA's own geocentric-to-geodetic
// transform on an ellipsoid of equatorial radius 1 (heights then in equatorial radii).
GeodeticPlace ErfaPlace(double rhoCos, double rhoSin) {
  double xyz[3] = {rhoCos, 0.0, rhoSin};
  double elong = 0, phi = 0, height = 0;
  EXPECT_EQ(eraGc2gde(1.0, 1.0 - kPolarRadius, xyz, &elong, &phi, &height), 0);
  return {phi * 180.0 / M_PI, height * 6378140.0};
}

// The published list's layout: code in columns 1-3, longitude 5-13, rho cos 14-21, rho sin
// 22-30, the name from column 31; space-based and roving codes leave the three numbers blank.
const std::string kListHead =
    "<pre>\r\n"
    "Code  Long.   cos      sin    Name\r\n"
    "000   0.0000 0.62411 +0.77873 Greenwich\r\n"
    "413 149.0642 0.85563 -0.51621 Siding Spring Observatory\r\n"
    "250                           Hubble Space Telescope\r\n"
    "X01 359.9000 0.62411 +0.77873 Near Greenwich, to the west\r\n"
    "568 204.5278 0.94171 +0.33725 Mauna Kea\r\n";

struct Expected {
  const char* code;
  const char* name;
  double longitude, rhoCos, rhoSin;
};
const std::vector<Expected> kStations = {
    {"000", "Greenwich", 0.0, 0.62411, 0.77873},
    {"413", "Siding Spring Observatory", 149.0642, 0.85563, -0.51621},
    {"250", "Hubble Space Telescope", 0.0, 0.0, 0.0},
    {"X01", "Near Greenwich, to the west", -0.1, 0.62411, 0.77873},
    {"568", "Mauna Kea", -155.4722, 0.94171, 0.33725},
    {"Y02", "Last Station", 10.0, 0.7, 0.7},
};

TEST(ObservatoryCodesTest, ListReadsToItsStations) {
  const struct {
    const char* name;
    std::string tail;
  } tails[] = {
      {"closing markup",
       "Y02  10.0000 0.70000 +0.70000 Last Station\r\n</pre>\r\n</body></html>\r\n"},
      {"last line without an end", "Y02  10.0000 0.70000 +0.70000 Last Station"},
      {"line feeds only", "Y02  10.0000 0.70000 +0.70000 Last Station\n</pre>\n"},
  };
  varnu::test::TempDir dir;
  for (const auto& tail : tails) {
    SCOPED_TRACE(tail.name);
    const auto path = dir.path() / "ObsCodes.html";
    std::ofstream(path, std::ios::binary) << kListHead << tail.tail;
    ObsCodeList list(1);  // emptied first
    ASSERT_TRUE(ReadObsCodesFile(path.string(), list));
    ASSERT_EQ(list.size(), kStations.size());
    EXPECT_EQ(CountObsCodes(path.string()), static_cast<int>(kStations.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Expected& want = kStations[i];
      const ObsCodeEntry& got = list[i];
      SCOPED_TRACE(want.code);
      EXPECT_EQ(got.code, want.code);
      EXPECT_EQ(got.name, want.name);
      EXPECT_NEAR(got.longitude, want.longitude, 1e-9);
      EXPECT_DOUBLE_EQ(got.rhoCos, want.rhoCos);
      EXPECT_DOUBLE_EQ(got.rhoSin, want.rhoSin);
      const GeodeticPlace oracle = want.rhoCos == 0 && want.rhoSin == 0
                                       ? GeodeticPlace{}
                                       : ErfaPlace(want.rhoCos, want.rhoSin);
      EXPECT_NEAR(got.latitude, oracle.latitude, 1e-7);
      EXPECT_NEAR(got.height, oracle.height, 1e-3);
    }
  }
}

TEST(ObservatoryCodesTest, GreenwichLiesNearFiftyOneAndAHalfNorth) {
  ObsCodeList list;
  ParseObsCodeLine("000   0.0000 0.62411 +0.77873 Greenwich", list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list[0].latitude, 51.48, 0.01);
  EXPECT_NEAR(list[0].height, 0.0, 100.0);
}

TEST(ObservatoryCodesTest, LinesThatGiveNoStation) {
  const char* lines[] = {
      "",
      "0001",
      "Code  Long.   cos      sin    Name",
      "0   0.0000 0.62411 +0.77873 One-character code",
      "    0.0000 0.62411 +0.77873 No code",
      "000   0.0000 0.62411 +0.77873 G",
      "000   0.0000 0.62411 +0.77873 ",
      "000   0.0000 0.62411 +0.77873",
      "</pre>",
  };
  for (const char* line : lines) {
    ObsCodeList list;
    ParseObsCodeLine(line, list);
    EXPECT_TRUE(list.empty()) << "'" << line << "'";
  }
}

TEST(ObservatoryCodesTest, FieldsAreCutAndBounded) {
  ObsCodeList list;
  ParseObsCodeLine("0A  180.0000 0.50000 -0.50000   Name with blanks  \r\n", list);
  ParseObsCodeLine("N9   90.0000 0.5     0.5      " + std::string(300, 'n'), list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].code, "0A");
  EXPECT_EQ(list[0].name, "  Name with blanks  ");
  EXPECT_DOUBLE_EQ(list[0].longitude, -180.0);
  EXPECT_LT(list[0].latitude, 0.0);
  EXPECT_EQ(list[1].name, std::string(255, 'n'));
}

// The parallax constants of a geodetic place: the point at height h on the ellipsoid's normal.
std::pair<double, double> ParallaxOf(GeodeticPlace place) {
  const double phi = place.latitude * M_PI / 180.0;
  const double h = place.height / 6378140.0;
  const double b2 = kPolarRadius * kPolarRadius;
  const double n =
      1.0 / std::sqrt(std::cos(phi) * std::cos(phi) + b2 * std::sin(phi) * std::sin(phi));
  return {(n + h) * std::cos(phi), (b2 * n + h) * std::sin(phi)};
}

TEST(ObservatoryCodesTest, ParallaxToGeodeticMatchesErfa) {
  const struct {
    double rhoCos, rhoSin;
    bool unique;  // false deep inside the Earth, where several normals pass through the point
  } cases[] = {
      {0.62411, 0.77873, true}, {0.85563, -0.51621, true}, {0.99999, 0.00100, true},
      {0.10000, 0.99600, true}, {1.00100, 0.0, true},      {0.00100, 0.00100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rhoCos << " " << c.rhoSin);
    const GeodeticPlace got = GeodeticFromParallax(c.rhoCos, c.rhoSin);
    const auto [rhoCos, rhoSin] = ParallaxOf(got);
    EXPECT_NEAR(rhoCos, c.rhoCos, 1e-12);
    EXPECT_NEAR(rhoSin, c.rhoSin, 1e-12);
    if (!c.unique) continue;
    const GeodeticPlace want = ErfaPlace(c.rhoCos, c.rhoSin);
    EXPECT_NEAR(got.latitude, want.latitude, 1e-7);
    EXPECT_NEAR(got.height, want.height, 1e-3);
  }
}

TEST(ObservatoryCodesTest, StationsOffTheOrdinaryPlace) {
  // On the axis, and behind the axis (a negative rho cos mirrors the latitude).
  const GeodeticPlace pole = GeodeticFromParallax(0.0, -0.99665);
  EXPECT_DOUBLE_EQ(pole.latitude, -90.0);
  EXPECT_NEAR(pole.height, (0.99665 - kPolarRadius) * 6378140.0, 1e-6);
  const GeodeticPlace ahead = GeodeticFromParallax(0.62411, 0.77873);
  const GeodeticPlace behind = GeodeticFromParallax(-0.62411, 0.77873);
  EXPECT_NEAR(behind.latitude, 180.0 - ahead.latitude, 1e-12);
  EXPECT_NEAR(behind.height, ahead.height, 1e-9);
}

TEST(ObservatoryCodesTest, FilesThatAreNoList) {
  varnu::test::TempDir dir;
  const auto other = dir.path() / "notes.txt";
  std::ofstream(other) << "Some notes\nnot a list\n";
  ObsCodeList list;
  EXPECT_TRUE(ReadObsCodesFile(other.string(), list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(CountObsCodes(other.string()), 0);
  EXPECT_FALSE(ReadObsCodesFile((dir.path() / "missing.html").string(), list));
  EXPECT_EQ(CountObsCodes((dir.path() / "missing.html").string()), 0);
}

TEST(ObservatoryCodesTest, LongLinesAreReadInPieces) {
  // A line longer than the longest line continues as a line of its own.
  varnu::test::TempDir dir;
  const auto path = dir.path() / "ObsCodes.html";
  const std::string first = "000   0.0000 0.62411 +0.77873 Greenwich";
  const std::string rest = "001   0.1542 0.62992 +0.77411 Crowborough\n";
  std::ofstream(path, std::ios::binary)
      << first << std::string(kObsCodesLineBytes - first.size(), ' ') << rest;
  ObsCodeList list;
  ASSERT_TRUE(ReadObsCodesFile(path.string(), list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].code, "001");
  EXPECT_EQ(list[1].name, "Crowborough");
}

TEST(ObservatoryCodesTest, FindTakesTheFirstExactCode) {
  const ObsCodeList list = {
      {.name = "A", .code = "568"}, {.name = "B", .code = "568"}, {.name = "C", .code = "G96"}};
  const struct {
    const char* code;
    const char* name;  // nullptr: not found
  } cases[] = {{"568", "A"}, {"G96", "C"}, {"g96", nullptr}, {"56", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    const auto found = FindObsCode(list, c.code);
    ASSERT_EQ(found.has_value(), c.name != nullptr) << c.code;
    if (found) {
      EXPECT_EQ(found->name, c.name);
    }
  }
}

}  // namespace
