/*
 * Compares the finished report with literal text, line by line, and then checks the written file
 * byte for byte. Lines() cuts the report at its CR LF pairs, so the tests address rows by index,
 * and a line added to or removed from a section shifts all later indices. Inputs() supplies a
 * report with each optional part switched on.
 */
#include "photometry/comet_report.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/time_conversions.h"
#include "tests/test_support.h"

namespace {

// Text after the last CR LF is dropped and a bare LF does not split, so a wrong line ending shows
// up as a wrong line count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(CometReportTest, NameLine) {
  EXPECT_EQ(FocasNameLine("C/2020 F3", "NEOWISE"), "C/2020 F3 (NEOWISE)\r\n");
  EXPECT_EQ(FocasNameLine("", "NEOWISE"), "NEOWISE\r\n");
  EXPECT_EQ(FocasNameLine("29P", ""), "29P\r\n");
  EXPECT_EQ(FocasNameLine("", ""), "Unspecified comet name.\r\n");
  EXPECT_EQ(FocasCatalogName(4), "Gaia EDR3");
  EXPECT_EQ(FocasCatalogName(9), "?");
}

FocasReportInputs Inputs() {
  FocasReportInputs in;
  in.number = "29P";
  in.icqLine = "ICQ LINE\r\n";
  in.mpcCode = "X01";
  in.catalogName = "APASS";
  in.bandLetter = "V";
  in.sunMagnitude = -26.74;
  in.designation = "29P";
  in.observationTime = static_cast<double>(MakeTime64Utc(2024, 3, 5, 1, 2, 3));
  // The other five squares stay zero and print as 0.00, which shows that each value lands in its
  // own column.
  in.squares[0] = {12.345, 0.05};
  in.rsr = 41.6;
  in.fc = 19.87;
  in.frameCount = 12;
  // An exact tie in binary, so one decimal gives 3.2 and not 3.3.
  in.fwhm = 3.25;
  in.earthDistance = 5.1;
  in.sunDistance = 6.0;
  in.ap = 12.3;
  in.mag = 13.2;
  in.cm = 2500.4;
  in.cmError = 120;
  ComaGrowthPoint p;
  p.radiusPx = 3;
  p.radiusArcmin = 0.1;
  p.radiusKm = 1234.5;
  p.afrho = 99.5;
  p.magnitude = 14.2;
  p.magnitudeError = 0.012;
  p.flux = 4567.8;
  in.growth = {p};
  return in;
}

TEST(CometReportTest, SectionsInOrder) {
  FocasReportInputs in = Inputs();
  std::vector<std::string> lines = Lines(FormatFocasReport(in));
  // Has to stop the test on a mismatch, because the indices below would run past the end of the
  // vector.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "29P");
  EXPECT_EQ(lines[1], "ICQ line:");
  EXPECT_EQ(lines[2].substr(0, 10), "IIIYYYYMnL");
  EXPECT_EQ(lines[3], "ICQ LINE");
  EXPECT_EQ(lines[5], "COD X01");
  EXPECT_EQ(lines[7], "CATALOG: APASS - BAND: V (Sun Mag=-26.74)");
  EXPECT_EQ(lines[12],
            "29P           05/03/2024 01:02:03  12.35   0.00   0.00   0.00   0.00   "
            "0.00  41.6  19.9  X01");
  EXPECT_EQ(lines[13],
            "29P           05/03/2024 01:02:03*  0.05   0.00   0.00   0.00   0.00   "
            "0.00    12   3.2  APA");
  EXPECT_EQ(lines[18],
            "29P           05/03/2024 01:02:03    5.10   6.00  12.30  13.20   42   "
            "2500   120  3.398  X01");
  EXPECT_EQ(lines[20].substr(0, 10), "Radius(px)");
  EXPECT_EQ(lines.back(),
            "      3.00             0.10     1234.50       99.50     0.00         "
            "0.00     0.00  14.20   0.012   4567.8");
  // Dropping the ICQ line removes three lines, its label, the template and the line itself: 23
  // becomes 20, and the Af(rho) row moves from 18 to 15. Without magnitude error and flux, the
  // growth row ends after the magnitude at 89 characters.
  in.includeFlux = in.includeMagError = false;
  in.icqLine.reset();
  in.cm = 0.5;
  lines = Lines(FormatFocasReport(in));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[2], "COD X01");
  EXPECT_EQ(lines[15].substr(lines[15].size() - 10), "0.001  X01");
  EXPECT_EQ(lines.back().size(), 89u);
}

TEST(CometReportTest, TheFileIsReplacedWhole) {
  const varnu::test::TempDir dir;
  const std::string path = (dir.path() / "report.txt").string();
  std::ofstream(path) << "an earlier and much longer report that must not survive in part\r\n";
  const std::string text = FormatFocasReport(Inputs());
  EXPECT_FALSE(WriteFocasReport(path, text));
  const auto bytes = varnu::test::ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  // The folder "none" was never created, so the file cannot be opened and the error text must come
  // back.
  const auto refused = WriteFocasReport((dir.path() / "none" / "r.txt").string(), text);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("Failed to open FoCAS report file for writing (1)."), std::string::npos);
}

}  // namespace
