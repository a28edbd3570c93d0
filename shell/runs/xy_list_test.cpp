/*
 * Tests the writing of a star list as a FITS binary table at three levels: a single header card,
 * the whole file encoded in memory, and the two generators that detect sources in a loaded frame
 * and write the file. The bytes are laid out as a primary header, a table header and rows of 16
 * bytes, each part filled up to a multiple of 2880. Tests check them at fixed offsets through
 * CardAt. Where python3 with astropy or fitsverify is installed, these judge the same output
 * independently; otherwise that part is skipped.
 */
#include "astrometry/xy_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/binary_io.h"
#include "shell/runs/solve_input_test_frames.h"
#include "tests/fits_verify.h"
#include "tests/python_oracle.h"

namespace {

using varnu::test::SolveInputSet;
using varnu::test::StarField;
using varnu::test::TestStar;

// unit is the byte offset of the header and card counts from 0: card 4 of the table header at 2880
// starts at byte 2880 + 320 = 3200. The file must reach to the end of that card.
std::string CardAt(const std::vector<unsigned char>& file, std::size_t unit, int card) {
  const std::size_t at = unit + static_cast<std::size_t>(card) * 80;
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(at + 80));
}

// A failed read, or a file over the limit of 16 MiB, fails the test and gives an empty vector.
std::vector<unsigned char> ReadBack(const std::string& path) {
  auto bytes = ReadWholeFile(path, 1 << 24);
  EXPECT_TRUE(bytes);
  return bytes.value_or(std::vector<unsigned char>{});
}

TEST(XYList, CardsEndNumbersInColumnThirtyAndKeepStringTexts) {
  const std::string naxis1 = XYHeaderCard("NAXIS1", "16 / width of table in bytes", false);
  ASSERT_EQ(naxis1.size(), 80u);
  EXPECT_EQ(naxis1.substr(0, 9), "NAXIS1  =");
  EXPECT_EQ(naxis1.substr(28, 2), "16");  // columns 29 and 30
  // Offsets count from 0 and columns from 1: after the "=" in column 9, blanks fill columns 10 to
  // 28, which pushes the two digits to the right end of the field.
  EXPECT_EQ(naxis1.substr(9, 19), std::string(19, ' '));
  EXPECT_EQ(naxis1.substr(30, 29), " / width of table in bytes   ");
  EXPECT_EQ(XYHeaderCard("SIMPLE", "T / x", false)[29], 'T');
  EXPECT_EQ(XYHeaderCard("NAXIS2", "12345 / rows", false).substr(25, 5), "12345");
  // With true the text is taken as it stands, its leading blank and inner spacing included, so the
  // caller places the quote and the slash. A right-aligned string would not be a valid
  // fixed-format card.
  const std::string xtension =
      XYHeaderCard("XTENSION", " 'BINTABLE'           / binary table extension", true);
  EXPECT_EQ(xtension[10], '\'');  // column 11
  EXPECT_EQ(xtension.substr(8, 12), "= 'BINTABLE'");
  EXPECT_EQ(xtension[31], '/');
}

// The issue's first scenario: the list of a 300 x 200 image with three stars.
TEST(XYList, ThreeStarsOfAThreeHundredByTwoHundredImage) {
  SolveInputSet t;
  const std::vector<TestStar> stars = {{60, 50, 9000}, {150, 120, 6000}, {240, 150, 3000}};
  t.List({StarField(300, 200, stars, 1, 1.5, 1000.0, 0.0)}, 300, 200);
  auto image = t.Load(0);
  ASSERT_TRUE(image);
  const std::string path = t.dir.str() + "/xy.fits";
  std::uint32_t found = 0;
  // The flag before found turns on the two log lines checked below. The test of the empty image
  // passes false and expects none.
  ASSERT_TRUE(GenerateXYList(t.main, t.main.SkyBackground(), *image->frame, path, 1, true, found,
                             kReferenceXYRows));
  EXPECT_EQ(found, 3u);
  EXPECT_EQ(t.TakeLines(), (std::vector<std::string>{"GenerateXYList: Downsample=[1]",
                                                     "GenerateXYList: Sources extracted=[3]"}));

  const std::vector<unsigned char> file = ReadBack(path);
  EXPECT_EQ(file.size() % 2880, 0u);
  // One block for each header and one for the data: three rows are only 48 bytes, but fill a whole
  // block.
  EXPECT_EQ(file.size(), 3u * 2880);
  EXPECT_EQ(CardAt(file, 0, 0).substr(0, 30), "SIMPLE  =                    T");
  EXPECT_EQ(CardAt(file, 0, 6).substr(0, 3), "END");
  const std::size_t table = 2880;
  EXPECT_EQ(CardAt(file, table, 0).substr(0, 20), "XTENSION= 'BINTABLE'");
  // A row is four floats of 4 bytes: X, Y, FLUX and BACKGROUND.
  EXPECT_EQ(CardAt(file, table, 3).substr(0, 30), "NAXIS1  =                   16");
  EXPECT_EQ(CardAt(file, table, 4).substr(0, 30), "NAXIS2  =                    3");
  EXPECT_EQ(CardAt(file, table, 22).substr(0, 30), "IMAGEW  =                  300");
  EXPECT_EQ(CardAt(file, table, 23).substr(0, 30), "IMAGEH  =                  200");
  EXPECT_EQ(CardAt(file, table, 24), "END" + std::string(77, ' '));
  // END is card 24, so the cards take 25 * 80 = 2000 bytes. FITS wants the rest of a header block
  // filled with blanks, but the rest of a data block with zeros.
  for (std::size_t k = table + 25 * 80; k < 2 * table; ++k) ASSERT_EQ(file[k], ' ') << k;
  for (std::size_t k = 2 * table + 3 * 16; k < file.size(); ++k) ASSERT_EQ(file[k], 0) << k;

  const auto rows = varnu::test::PythonOutput("from astropy.io import fits", R"(
import sys
with fits.open(sys.argv[1]) as h:
    h.verify('exception')
    t = h[1]
    print(t.header['XTENSION'], t.header['NAXIS1'], t.header['IMAGEW'], t.header['IMAGEH'],
          ' '.join(t.columns.names))
    for r in t.data:
        print('%.3f %.3f %.1f %.1f' % (r['X'], r['Y'], r['FLUX'], r['BACKGROUND']))
)",
                                              {path});
  if (!rows) GTEST_SKIP() << "no python3 with astropy";
  std::istringstream lines(*rows);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "BINTABLE 16 300 200 X Y FLUX BACKGROUND");
  // Starts above any real flux, so the first star passes; after that each flux must be strictly
  // smaller, which proves the rows run from bright to faint as stars does.
  double lastFlux = 1e30;
  for (const TestStar& s : stars) {
    double x = 0, y = 0, flux = 0, sky = 0;
    ASSERT_TRUE(lines >> x >> y >> flux >> sky);
    // Listed places lie half a pixel above the drawn ones: a star drawn at 60 may be listed from
    // 59.9 to 61.1.
    EXPECT_NEAR(x, s.x + 0.5, 0.6);
    EXPECT_NEAR(y, s.y + 0.5, 0.6);
    EXPECT_LT(flux, lastFlux);
    EXPECT_GT(flux, 0.0);
    EXPECT_NEAR(sky, 1000.0, 1.0);
    lastFlux = flux;
  }
}

TEST(XYList, RowLimitAndEmptyTables) {
  std::vector<DetectedSource> sources(12000);
  // Each source carries its index as X, so the last row written tells where the list was cut.
  for (std::size_t k = 0; k < sources.size(); ++k) sources[k].x = static_cast<float>(k);
  const struct {
    std::size_t count;
    std::int32_t limit;
    // The smaller of count and limit; a negative limit gives an empty table.
    std::size_t rows;
  } cases[] = {{12000, 9000, 9000}, {12000, 300, 300}, {5, 9000, 5},
               {0, 9000, 0},        {5, -1, 0},        {180, 300, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SCOPED_TRACE(c.limit);
    const auto file = EncodeXYList(std::span(sources).first(c.count), c.limit, 10, 10);
    // Rounds up to whole blocks: 300 rows are 4800 bytes and take 5760, while 180 rows are exactly
    // 2880 and must not get a further block. No rows means no data block.
    const std::size_t dataBytes = (c.rows * 16 + 2879) / 2880 * 2880;
    EXPECT_EQ(file.size(), 2 * 2880 + dataBytes);
    EXPECT_EQ(CardAt(file, 2880, 4).substr(0, 30),
              XYHeaderCard("NAXIS2", std::to_string(c.rows) + " / rows", false).substr(0, 30));
    // Without rows there is no last one, and rows - 1 would wrap round to a huge offset.
    if (c.rows > 1) {
      // The last row's X, big-endian.
      const std::size_t at = 2 * 2880 + (c.rows - 1) * 16;
      const float x = static_cast<float>(c.rows - 1);
      // With 5 rows the last X is 4.0, bits 0x40800000: byte 5824 of the file must be 0x40, the
      // most significant one, and byte 5827 must be 0.
      const auto bits = std::bit_cast<std::uint32_t>(x);
      EXPECT_EQ(file[at], bits >> 24);
      EXPECT_EQ(file[at + 3], bits & 0xff);
    }
  }
}

// The FITS standard's checker on a list of stars and an empty one.
TEST(XYList, ListsPassFitsverify) {
  const varnu::test::TempDir dir;
  std::vector<DetectedSource> sources(3);
  for (std::size_t k = 0; k < sources.size(); ++k) {
    sources[k].x = 10.5f * static_cast<float>(k + 1);
    sources[k].y = 20.25f;
    sources[k].flux = 1000.0f / static_cast<float>(k + 1);
  }
  // The table without rows is included because it ends right after its header, with no data block.
  for (const std::size_t count : {std::size_t{3}, std::size_t{0}}) {
    SCOPED_TRACE(count);
    const std::string path = dir.str() + "/list.xy";
    const auto file = EncodeXYList(std::span(sources).first(count), kReferenceXYRows, 300, 200);
    varnu::test::WriteFileBytes(path, file);
    const std::optional<std::string> report = varnu::test::FitsVerifyReport(path);
    if (!report) GTEST_SKIP() << "needs fitsverify (libcfitsio-bin)";
    // An empty report means the checker had nothing to say.
    EXPECT_EQ(*report, "");
  }
}

TEST(XYList, AnImageWithoutStarsGivesTwoHeadersOnly) {
  SolveInputSet t;
  t.List({StarField(120, 100, {}, 1, 1.5, 1000.0, 0.0)}, 120, 100);
  auto image = t.Load(0);
  ASSERT_TRUE(image);
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    const std::string path = t.dir.str() + "/empty.xy";
    // A value no result here can have, so the 0 expected below must have been written by the call.
    std::uint32_t found = 7;
    const bool written = extended ? GenerateXYListExtended(t.main, *image->frame, path, 1, false,
                                                           found, kReferenceXYRows)
                                  : GenerateXYList(t.main, t.main.SkyBackground(), *image->frame,
                                                   path, 1, false, found, kReferenceXYRows);
    ASSERT_TRUE(written);
    EXPECT_EQ(found, 0u);
    const auto file = ReadBack(path);
    EXPECT_EQ(file.size(), 2u * 2880);
    EXPECT_EQ(CardAt(file, 2880, 4).substr(0, 30), "NAXIS2  =                    0");
  }
  EXPECT_TRUE(t.TakeLines().empty());
}

TEST(XYList, ExtendedListKeepsTheDetectorsOrderAndAFailedWriteIsLogged) {
  SolveInputSet t;
  // The fainter star is given first, so a list in the order of the drawing would start at x = 40.
  const std::vector<TestStar> stars = {{40, 40, 4000}, {90, 60, 8000}};
  t.List({StarField(140, 100, stars, 3, 1.5, 1000.0, 5.0)}, 140, 100);
  auto image = t.Load(0);
  ASSERT_TRUE(image);
  const std::string path = t.dir.str() + "/ext.xy";
  std::uint32_t found = 0;
  // A limit of 1 cuts the table to one row, while found still counts what was detected.
  ASSERT_TRUE(GenerateXYListExtended(t.main, *image->frame, path, 1, true, found, 1));
  EXPECT_GE(found, 2u);
  const auto file = ReadBack(path);
  EXPECT_EQ(CardAt(file, 2880, 4).substr(0, 30), "NAXIS2  =                    1");
  // Byte 5760 is where the data begins after two header blocks; the first four bytes are X, most
  // significant first.
  const std::uint32_t xBits = static_cast<std::uint32_t>(file[5760]) << 24 |
                              static_cast<std::uint32_t>(file[5761]) << 16 |
                              static_cast<std::uint32_t>(file[5762]) << 8 | file[5763];
  EXPECT_NEAR(std::bit_cast<float>(xBits), 90.5, 1.0);  // the brightest star first
  // Empties the log of the lines from the successful call, so that the comparison below sees the
  // failure alone.
  t.TakeLines();

  // The folder "missing" was not made, so the file cannot be opened. The error is logged even
  // though the flag is false here.
  EXPECT_FALSE(GenerateXYList(t.main, t.main.SkyBackground(), *image->frame,
                              t.dir.str() + "/missing/xy.fits", 1, false, found, kReferenceXYRows));
  EXPECT_EQ(t.TakeLines(),
            (std::vector<std::string>{"GenerateXYList: Could not open file for writing."}));
}

}  // namespace
