// PhotReport files converted into ALCDEF and read back by the ALCDEF import.

#include "photometry/phot_report.h"

#include <gtest/gtest.h>

#include "lightcurves/alcdef_file.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// Longer than the run the parser searches for, which matches as a substring.
const std::string kDashLine(63, '-');

// The header mixes tag case, puts two tags on one line and has a tab before a value, all of which
// the parser must accept. Without the second dash line the parser never leaves the column titles.
// The dash runs in the closing line are too short to count as a dash line.
std::string Report(const std::string& rows, bool secondDashes = true) {
  return "observer:    J. Smith   obs code: H06\r\n"
         "CONTACT:     j@example.com\r\n"
         "TELESCOPE:\t 0.36-m f/2.2 reflector\r\n" +
         kDashLine + "\r\n      JD         mag     Flt   SNR    ZeroPt      Cat   Design.\r\n" +
         (secondDashes ? kDashLine + "\r\n" : std::string()) + rows + "----- end -----\r\n";
}

// Stores the text byte for byte, so the CRLF line ends reach the parser. The name is fixed, so
// repeated calls with one directory share a single file.
std::string Write(const TempDir& dir, const std::string& text) {
  const std::string path = (dir.path() / "report.txt").string();
  varnu::test::WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  return path;
}

TEST(PhotReportTest, HeaderTagsAndRowFields) {
  const PhotReportData r = ReadPhotReportText(
      Report("2460324.500000  14.321 V   C   50.00   22.500    UCAC4 433\r\n"
             "2460324.510000  14.331 V   C   50.00   22.500    UCAC4\r\n"
             "2460324.520000  14.341 Vxx CCC 40.00   22.500    UCAC4 433 ninth\r\n"));
  // The observer value runs on through the second tag to the end of the line.
  EXPECT_EQ(r.observer, "J. Smith   obs code: H06");
  EXPECT_EQ(r.observatoryCode, "H06");
  EXPECT_EQ(r.contact, "j@example.com");
  EXPECT_EQ(r.telescope, "0.36-m f/2.2 reflector");
  ASSERT_EQ(r.rows.size(), 2u);  // the 7-field row is skipped
  // Index 1 is the third input line, because the second has no catalogue number and so only seven
  // fields.
  EXPECT_DOUBLE_EQ(r.rows[1].jd, 2460324.52);
  EXPECT_EQ(r.rows[1].band, "Vxx");
  // The eighth field is kept and the extra word "ninth" is ignored.
  EXPECT_EQ(r.rows[1].text2, "433");
  EXPECT_DOUBLE_EQ(r.rows[1].snr, 40.0);
}

// Three ways to end up without rows: the second dash line is absent, nothing but the closing line
// follows it, or the file is empty. A path that was never created must give the open error
// instead.
TEST(PhotReportTest, MissingDashLineOrRowsIsNoObservations) {
  ScopedDataDir data;
  TempDir dir;
  for (const std::string& text :
       {Report("2460324.5 14.3 V C 50 22.5 UCAC4 433\r\n", false), Report(""), std::string()}) {
    const PhotReportConversion c = ConvertPhotReportFile(Write(dir, text));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.error, kPhotReportNoRowsText);
  }
  EXPECT_EQ(ConvertPhotReportFile((dir.path() / "none.txt").string()).error,
            kPhotReportOpenFailedText);
}

// Runs the whole path from report to ALCDEF file to imported set. The middle row's ratio is
// exactly 1, the boundary that is still left out.
TEST(PhotReportTest, ConvertedFileImportsAsOneSet) {
  ScopedDataDir data;
  TempDir dir;
  // Spans midnight UTC: the mean time is 2024-01-15 00:36.
  const std::string path =
      Write(dir, Report("2460324.475000  14.3216 V   C   20.00   22.5    UCAC4 433\r\n"
                        "2460324.500000  -0.5 V   C   1.00   22.5    UCAC4 433\r\n"
                        "2460324.575000  14.5 V   C   8.00   22.5    UCAC4 433\r\n"));
  const PhotReportConversion c = ConvertPhotReportFile(path);
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.outputPath, data.str() + "/phot_report_converted_to_alcdef.txt");
  EXPECT_EQ(c.leftOut, 1);
  const auto bytes = varnu::test::ReadFileBytes(c.outputPath);
  const std::string text(bytes.begin(), bytes.end());
  // The midpoint falls on the 15th although the first row, at .475, is still on the 14th.
  EXPECT_NE(text.find("SESSIONDATE=2024-01-15\r\nSESSIONTIME=00:36:00\r\n"), std::string::npos);
  EXPECT_NE(text.find("COMMENT=Imported from PhotReport file\r\n"), std::string::npos);
  // 14.3216 is rounded to three decimals, and the ratio 20 becomes the error 0.050.
  EXPECT_NE(text.find("DATA=2460324.475000|+14.322|+0.050\r\n"), std::string::npos);
  EXPECT_NE(text.find("DATA=2460324.575000|+14.500|+0.125\r\nENDDATA\r\n"), std::string::npos);
  // No row may be written with a zero error.
  EXPECT_EQ(text.find("+0.000"), std::string::npos);

  PhotometrySession session;
  ASSERT_EQ(ImportAlcdefFile(session, c.outputPath, true), "");
  ASSERT_EQ(session.sets.size(), 1u);
  const PhotoSet& set = *session.sets[0];
  ASSERT_EQ(set.entries.size(), 2u);
  // The import sees only the rounded text, so 14.322 is expected and not the report's 14.3216.
  EXPECT_NEAR(set.entries[0]->magMeasured, 14.322, 1e-9);
  EXPECT_NEAR(set.entries[1]->magError, 0.125, 1e-9);
  ASSERT_TRUE(set.metadata);
  EXPECT_STREQ(set.metadata->mpcCode, "H06");
  EXPECT_STREQ(set.metadata->magBand, "V");
  // The "unspecified" longitude in the file comes back as 0.
  EXPECT_EQ(set.metadata->obsLongitude, 0.0);
  EXPECT_EQ(PhotReportLeftOutText(1),
            "1 row(s) with a signal-to-noise ratio of 1 or below were left out: their error is "
            "not known.");
}

}  // namespace
