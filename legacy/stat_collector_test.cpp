/*
 * Checks the stat collector from text parsing to the files on disk. The log tests build their
 * lines with LogLine, and the comparison test places stars at chosen pixels by way of a simple
 * plate solution, so that the grid must project them back into known cells. A fake measuring
 * callback with fixed offsets stands in for real image measurement. File tests write into a
 * temporary folder.
 */
#include "legacy/stat_collector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "imagemodel/wcs_solution.h"
#include "tests/simple_plate.h"
#include "tests/test_support.h"

namespace {

// Gives two leading spaces and 14 fields when ra and dec hold three each, the narrow form the
// parser accepts.
std::string LogLine(const std::string& ra, const std::string& dec, double x, double y) {
  std::ostringstream s;
  s << "  " << ra << "  " << dec << "  15.2  R  " << x << "  " << y << "  12000  3.1  25.5  0.07";
  return s.str();
}

CatalogStar Star(double ra, double dec, double mag) {
  CatalogStar s;
  s.ra = ra;
  s.dec = dec;
  s.magnitude = mag;
  return s;
}

TEST(StatCollectorTest, PositionsAndScreenPoints) {
  EXPECT_EQ(ParseStatCollectorPositions("100, 50\r\nno comma\n1,2,3\n 7 ,8"),
            (std::vector<std::pair<int, int>>{{100, 50}, {2, 3}, {7, 8}}));
  const StatCollectorSettings s;
  EXPECT_EQ(StatCollectorScreenPoint(s, 100, 50), std::make_pair(110, 152));
  // 1895 plus the pad of 10 is 1905, beyond the width of 1900; the last case below lands exactly
  // on both limits and is accepted.
  EXPECT_FALSE(StatCollectorScreenPoint(s, 1895, 10));
  EXPECT_FALSE(StatCollectorScreenPoint(s, -1, 10));
  EXPECT_EQ(StatCollectorScreenPoint(s, 1890, 868), std::make_pair(1900, 970));
}

TEST(StatCollectorTest, LogLinesAfterManualAdditions) {
  const auto m = ParseAstrometricaMeasurement(LogLine("12 34 56.78", "-00 30 00", 10, 20));
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->ra, (12 + 34 / 60.0 + 56.78 / 3600) * 15);
  // The degrees are zero, so only the minus sign in the text makes this negative.
  EXPECT_DOUBLE_EQ(m->dec, -0.5);
  EXPECT_EQ(m->magnitude, 15.2);
  EXPECT_EQ(m->x, 10);
  EXPECT_EQ(m->y, 20);
  EXPECT_EQ(m->snr, 25.5);
  EXPECT_EQ(m->last, 0.07);
  // 16 numbers: an extra one after the RA and one after the Dec.
  const auto wide =
      ParseAstrometricaMeasurement("  01 00 00.0 9  +10 30 00  8  14.0 R 5 6 7 8 9 10");
  ASSERT_TRUE(wide);
  EXPECT_DOUBLE_EQ(wide->dec, 10.5);
  EXPECT_EQ(wide->magnitude, 14.0);
  EXPECT_EQ(wide->x, 5);
  // One more space makes three in front, and the next case has 15 fields; both must be refused.
  EXPECT_FALSE(ParseAstrometricaMeasurement(" " + LogLine("12 34 56.78", "+01 00 00", 1, 2)));
  EXPECT_FALSE(ParseAstrometricaMeasurement(LogLine("12 34 56.78", "+01 00 00", 1, 2) + " 4"));
  // The 02 00 00 line follows a measurement and not a marker, so two entries remain, the second at
  // 3 hours, or 45 degrees.
  const std::string log = "Object 1 added manually\r\n" + LogLine("01 00 00", "+01 00 00", 1, 2) +
                          "\r\n" + LogLine("02 00 00", "+01 00 00", 1, 2) +
                          "\r\nObject 2 added manually\n" + LogLine("03 00 00", "+01 00 00", 3, 4);
  const auto entries = ReadAstrometricaLog(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_DOUBLE_EQ(entries[1].ra, 45);
}

TEST(StatCollectorTest, BrightestNearbyStarAndComparisonFilesInTheDataFolder) {
  varnu::test::TempDir dir;
  const WCSSolution plate = varnu::test::SimplePlate(50, 50, 180, 0);
  const auto at = [&](double x, double y) { return plate.PixelToSky(x, y); };
  std::vector<CatalogStar> stars;
  for (const auto& [x, y, mag] :
       {std::tuple{20.5, 30.5, 12.0}, std::tuple{20.5, 30.5, 11.0}, std::tuple{22.5, 31.5, 10.5},
        std::tuple{25.5, 30.5, 9.0}, std::tuple{80.5, 80.5, 8.0}}) {
    const SkyPosition p = at(x, y);
    stars.push_back(Star(p.ra, p.dec, mag));
  }
  const StarGrid grid = BuildStarGrid(stars, plate, 100, 100);
  // Cells run row by row: y times the width, plus x.
  EXPECT_EQ(grid.cells[30 * 100 + 20], 1);  // the brighter of two in one cell

  std::vector<AstrometricaMeasurement> entries(3);
  entries[0].x = 20;
  entries[0].y = 30;
  entries[0].snr = 20;
  entries[0].ra = stars[2].ra;
  entries[0].dec = stars[2].dec;
  entries[1].x = 60;
  entries[1].y = 60;
  int calls = 0;
  const MeasureAt measure = [&](double x, double y) -> std::optional<OwnMeasurement> {
    // The third call fails, which leaves the last entry unmeasured.
    if (++calls == 3) return std::nullopt;
    OwnMeasurement m;
    // The first entry is measured at 20.7, 30.4, so the search covers columns 18 to 22 and rows 28
    // to 32. The star of magnitude 10.5 in cell 22, 31 is inside and beats the 11.0 one in the
    // centre cell.
    m.x = x + 0.7;
    m.y = y + 0.4;
    m.snr = 25;
    return m;
  };
  CompareWithCatalog(entries, stars, grid, measure);
  ASSERT_TRUE(entries[0].star);
  EXPECT_EQ(entries[0].star->magnitude, 10.5);  // 25.5 lies three columns away
  EXPECT_TRUE(entries[1].measured);
  EXPECT_FALSE(entries[1].star);
  EXPECT_FALSE(entries[2].measured);

  ASSERT_TRUE(WriteComparisonFiles(dir.str(), entries));
  std::ifstream deltas(dir.path() / "test_zzz_zdeltas_ast.csv");
  std::string header, line, extra;
  std::getline(deltas, header);
  std::getline(deltas, line);
  // Only the first entry has a star, so one data row follows the header.
  EXPECT_FALSE(std::getline(deltas, extra));
  EXPECT_EQ(header.substr(0, 14), "x,y,ra,de,ra,d");
  // The logged RA and Dec were copied from the matched star, so their deltas are zero.
  EXPECT_EQ(line.substr(0, 40), "20.000000,30.000000,0.000000,0.000000,0.");
  // Logged SNR 20, own 25, difference 25 percent.
  EXPECT_NE(line.find(",20.000000,25.000000,25.000000,"), std::string::npos);
  std::ifstream stats(dir.path() / "test_zzz_zstats_ast.txt");
  int lines = 0;
  for (std::string l; std::getline(stats, l);) ++lines;
  // Logged, own, star and blank line for the first entry; no star for the second; only logged and
  // blank for the third.
  EXPECT_EQ(lines, 4 + 3 + 2);
  EXPECT_FALSE(WriteComparisonFiles((dir.path() / "missing").string(), entries));
}

TEST(StatCollectorTest, SettingsFiles) {
  varnu::test::TempDir dir;
  StatCollectorSettings s;
  s.coordinateFile = "/data/pos.txt";
  s.padX = 3;
  s.logFile = "/data/a.log";
  SaveStatCollectorPositions(dir.str(), s);
  SaveStatCollectorLog(dir.str(), s);
  // A 4-byte first word, 4096 bytes of text and four 4-byte integers.
  EXPECT_EQ(varnu::test::ReadFileBytes(dir.path() / "conf_stat_collector.dat").size(), 4116u);
  StatCollectorSettings back;
  LoadStatCollectorSettings(dir.str(), back);
  EXPECT_EQ(back.coordinateFile, "/data/pos.txt");
  EXPECT_EQ(back.padX, 3);
  EXPECT_EQ(back.padY, 102);
  EXPECT_EQ(back.logFile, "/data/a.log");
}

}  // namespace
