/*
 * Writes small exposures into a temporary folder, splits them and compares the resulting FITS
 * files with values worked out by hand. Full runs go through SplitDecamExposures; the refusal test
 * calls SplitDecamExposure for its count, and the test with a binning of 3 works on bytes in
 * memory. Output pixels are read back through astropy, not through the code under test, so the
 * pixel checks are skipped where it gives nothing. A recorder collects the message boxes, which
 * lets a test demand none or exactly one.
 */
#include "legacy/decam_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "legacy/decam_test_files.h"
#include "tests/fits_verify.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using decam_test::Extension;

using decam_test::LogLines;

// Shape and samples (physical values) of each file, by astropy.
std::vector<std::vector<double>> AstropyPixels(const std::vector<fs::path>& files) {
  // The paths travel as one argument, one to a line, and Python's split() cuts it at white space,
  // so no path may hold a blank.
  std::string args;
  for (const auto& f : files) args += f.string() + "\n";
  const auto out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.io import fits",
      "for p in sys.argv[1].split():\n"
      "  d = fits.getdata(p).astype(float)\n"
      "  print(d.shape[0], d.shape[1], ' '.join(repr(v) for v in d.ravel()))\n",
      {args});
  std::vector<std::vector<double>> rows;
  // No output leaves the result empty, which callers take as the cue to skip their pixel checks.
  if (!out) return rows;
  std::istringstream in(*out);
  std::string line;
  // A printed line is height, width, then the samples row by row, so sample (x, y) of an image of
  // width w stands at index 2 + y * w + x.
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::vector<double> row;
    for (double v; f >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// A block mean as stored under BZERO 32768: truncated toward zero below the zero point.
double Physical(double mean) {
  // The cut is made on the stored value, so its direction depends on the side of 32768: 1016.5 is
  // stored as trunc(-31751.5) = -31751 and reads back as 1017, while 40050.5 is stored as 7282 and
  // reads back as 40050.
  return std::trunc(mean - 32768) + 32768;
}

// Checks nothing when FitsVerifyReport gives no report; an empty report is a pass.
void ExpectVerified(const fs::path& file) {
  if (const auto report = varnu::test::FitsVerifyReport(file)) {
    EXPECT_EQ(*report, "") << file;
  }
}

TEST(DecamSplitterTest, EachExtensionBecomesABinnedSixteenBitFile) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const auto intValue = [](int x, int y) { return 1000.0 + 10 * x + y; };
  const auto floatValue = [](int x, int y) {
    // Columns 40 and 41 hold values above and below the range of the output, so that both ends of
    // the clamp are met in the unbinned run.
    if (x == 40) return 70000.0;
    if (x == 41) return -5.0;
    return 100.5 + x + 0.25 * y;
  };
  decam_test::Write(dir.path() / "exp1.fits",
                    decam_test::Exposure(
                        {{"S1", 16, 64, 48, intValue, {}}, {"N1", -32, 80, 72, floatValue, {}}}));
  DecamSettings s;
  s.imagePath = (dir.path() / "exp1.fits").string();
  s.processAll = false;
  s.binAmount = 4;
  LogLines run;
  SplitDecamExposures(s, run.sink());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(run.Logged("Total num extensions=2"));
  EXPECT_TRUE(run.Logged("ExtName='N1', 0.000000, 1.000000"));
  EXPECT_TRUE(run.Logged("Finished All."));
  const fs::path s1 = dir.path() / "DECam/S1/exp1.fits";
  const fs::path n1 = dir.path() / "DECam/N1/exp1.fits";
  ExpectVerified(s1);
  ExpectVerified(n1);

  s.binAmount = 1;
  s.imagePath = (dir.path() / "exp1.fits").string();
  // Output lands beside its exposure under the same file name, so the second run gets a folder of
  // its own; otherwise it would overwrite the binned files, which are read only after both runs.
  const fs::path other = dir.path() / "b1";
  fs::create_directories(other);
  fs::copy_file(dir.path() / "exp1.fits", other / "exp1.fits");
  s.imagePath = (other / "exp1.fits").string();
  SplitDecamExposures(s, run.sink());
  const fs::path n1Whole = other / "DECam/N1/exp1.fits";
  ExpectVerified(n1Whole);

  const auto pixels = AstropyPixels({s1, n1, n1Whole});
  if (pixels.empty()) GTEST_SKIP() << "astropy missing";
  ASSERT_EQ(pixels.size(), 3u);
  // 64 x 48 by 4: 16 x 12, each the mean of its block truncated below the zero point.
  ASSERT_EQ(pixels[0].size(), 2u + 16 * 12);
  EXPECT_EQ(pixels[0][0], 12);
  EXPECT_EQ(pixels[0][1], 16);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(pixels[0][2 + y * 16 + x], Physical(1000 + 10 * (4 * x + 1.5) + 4 * y + 1.5));
  // 80 x 72 float by 4: 20 x 18 with a border of 8; by 1 the border is 32 wide.
  ASSERT_EQ(pixels[1].size(), 2u + 20 * 18);
  // Block (9, 7) lies just above the part inside the border and must be blank. Block (8, 8) is the
  // first one inside: it covers columns and rows 32 to 35, whose mean is 33.5.
  EXPECT_EQ(pixels[1][2 + 7 * 20 + 9], 0);
  EXPECT_EQ(pixels[1][2 + 8 * 20 + 8], Physical(100.5 + 33.5 + 0.25 * 33.5));
  const auto at = [&](int x, int y) { return pixels[2][2 + y * 80 + x]; };
  ASSERT_EQ(pixels[2].size(), 2u + 80 * 72);
  // Of 80 x 72 samples a border of 32 leaves columns 32 to 47 and rows 32 to 39. The probes stand
  // on both sides of its left and right edges and at its last row.
  EXPECT_EQ(at(31, 35), 0);
  EXPECT_EQ(at(32, 35), Physical(100.5 + 32 + 0.25 * 35));
  EXPECT_EQ(at(47, 39), Physical(100.5 + 47 + 0.25 * 39));
  EXPECT_EQ(at(48, 35), 0);
  EXPECT_EQ(at(40, 35), 65535);
  EXPECT_EQ(at(41, 35), 0);
}

// Extensions written by astropy: unsigned 16-bit samples under BZERO 32768, as the camera
// writes them, and signed ones with negative values. The output keeps their physical values,
// block means clamped to [0, 65535].
TEST(DecamSplitterTest, SixteenBitSourcesKeepTheirPhysicalValues) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const fs::path exposure = dir.path() / "exp2.fits";
  // mgrid gives rows first, so each array is 8 wide and 6 high. For the uint16 array astropy
  // itself writes the BZERO 32768 card and the shifted samples.
  const auto written = varnu::test::PythonOutput(
      "import sys\nimport numpy as np\nfrom astropy.io import fits",
      "y, x = np.mgrid[0:6, 0:8]\n"
      "u = (40000 + 100 * x + y).astype(np.uint16)\n"
      "s = (-300 + 100 * x + y).astype(np.int16)\n"
      "fits.HDUList([fits.PrimaryHDU(), fits.ImageHDU(u, name='U1'),\n"
      "              fits.ImageHDU(s, name='I1')]).writeto(sys.argv[1])\n",
      {exposure.string()});
  if (!written) GTEST_SKIP() << "astropy missing";
  DecamSettings s;
  s.imagePath = exposure.string();
  s.processAll = false;
  s.binAmount = 2;
  LogLines run;
  SplitDecamExposures(s, run.sink());
  EXPECT_TRUE(boxes.boxes().empty());
  const fs::path u1 = dir.path() / "DECam/U1/exp2.fits", i1 = dir.path() / "DECam/I1/exp2.fits";
  ExpectVerified(u1);
  ExpectVerified(i1);
  const auto pixels = AstropyPixels({u1, i1});
  ASSERT_EQ(pixels.size(), 2u);
  ASSERT_EQ(pixels[0].size(), 2u + 4 * 3);
  ASSERT_EQ(pixels[1].size(), 2u + 4 * 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The mean of a 2 x 2 block of a + 100 x + y.
      const auto mean = [&](double a) { return a + 100 * (2 * x + 0.5) + 2 * y + 0.5; };
      // Block (0, 0) has the mean 40000 + 50 + 0.5 = 40050.5, which is above the zero point and
      // reads back as 40050.
      EXPECT_EQ(pixels[0][2 + y * 4 + x], Physical(mean(40000))) << x << "," << y;
      // The clamp comes before the truncation. Blocks 0 and 1 of the first row have means of
      // -249.5 and -49.5 and become 0; block 2 has 150.5 and reads back as 151.
      EXPECT_EQ(pixels[1][2 + y * 4 + x], Physical(std::max(0.0, mean(-300)))) << x << "," << y;
    }
  }
}

// A width of 8 is no multiple of 3, so 8 / 3 = 2 output columns remain and two source columns are
// left over. These hold 30000, which would show at once in a mean that took them in.
TEST(DecamSplitterTest, ThirdsDropTheLastColumns) {
  const auto data = decam_test::Exposure(
      {{"S1", 16, 8, 3, [](int x, int) { return x < 6 ? 100.0 * x : 30000.0; }, {}}});
  std::vector<unsigned char> bytes = data;
  // The primary header fills exactly one block of 2880 bytes and has no data, so the extension
  // header starts at 2880. The cards are changed in place, hence the copy in bytes.
  const auto layout = RewriteDecamHeader(bytes, 2880, 3, false);
  ASSERT_TRUE(layout);
  // NAXIS1 is the fourth card, at 3 * 80 bytes into the header. The 30 characters compared are the
  // key, the equals sign and the number right-aligned to column 30.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 2880 + 3 * 80, 30),
            "NAXIS1  =                    2");
  const auto binned =
      BinDecamSamples(std::span(bytes).subspan(2880 + layout->headerBytes, 8 * 3 * 2), *layout, 3);
  // Two columns by one row, at two bytes a sample.
  ASSERT_EQ(binned.size(), 4u);
  // Flipping the top bit undoes the BZERO of 32768. The mean of 300, 400 and 500 is stored as 400
  // - 32768, the bytes 0x81 0x90, and 0x8190 ^ 0x8000 is 400.
  const int second = ((binned[2] << 8) | binned[3]) ^ 0x8000;
  EXPECT_EQ(second, 400);  // columns 3 to 5; 6 and 7 are not used
}

TEST(DecamSplitterTest, MontageKeepsEveryExposureOfTheRun) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  for (const char* name : {"a.fits", "b.fits"}) {
    decam_test::Write(dir.path() / name,
                      decam_test::Exposure({{"S1", -32, 40, 30, [](int x, int) { return x; }, {}},
                                            {"S2", 16, 40, 30, [](int, int y) { return y; }, {}}}));
  }
  // A FITS file left from before must go, while a file of another kind in the same folder must
  // stay.
  decam_test::Write(dir.path() / "DECam/Kimages/old_S9.fits", {1, 2, 3});
  decam_test::Write(dir.path() / "DECam/Kimages/notes.txt", {1});
  DecamSettings s;
  // Only a.fits is named; b.fits is reached because processAll keeps its default here.
  s.imagePath = (dir.path() / "a.fits").string();
  s.useMontage = true;
  LogLines run;
  SplitDecamExposures(s, run.sink());
  const fs::path k = dir.path() / "DECam/Kimages";
  // The files of a.fits must outlive the pass over b.fits, so the clearing of old files may happen
  // only once in a run.
  for (const char* name : {"a_S1.fits", "a_S2.fits", "b_S1.fits", "b_S2.fits"}) {
    EXPECT_TRUE(fs::exists(k / name)) << name;
    ExpectVerified(k / name);
  }
  EXPECT_FALSE(fs::exists(k / "old_S9.fits"));
  EXPECT_TRUE(fs::exists(k / "notes.txt"));
  const auto pixels = AstropyPixels({k / "b_S1.fits"});
  if (pixels.empty()) GTEST_SKIP() << "astropy missing";
  // The size is still 40 x 30: Montage mode does not bin.
  ASSERT_EQ(pixels[0].size(), 2u + 40 * 30);
  EXPECT_EQ(pixels[0][0], 30);
  EXPECT_EQ(pixels[0][2 + 39], 39.0);
}

TEST(DecamSplitterTest, ShortAndDamagedFilesAreRefused) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const auto value = [](int, int) { return 5.0; };
  auto whole = decam_test::Exposure({{"S1", 16, 64, 48, value, {}}, {"S2", 16, 64, 48, value, {}}});
  // The cut file lacks the last block, so S2 has 5760 of its 6144 data bytes and only S1 is
  // written. The second file ends 800 bytes into the data of S1, after a complete header. The
  // depth of 8 is refused for itself, since Exposure writes four bytes a sample for it and the
  // data are not short.
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    int written;
  } cases[] = {
      {"cut.fits", std::vector<unsigned char>(whole.begin(), whole.end() - 2880), 1},
      {"header.fits", std::vector<unsigned char>(whole.begin(), whole.begin() + 2880 * 2 + 800), 0},
      {"bad.fits", decam_test::Exposure({{"../up", 16, 8, 8, value, {}}}), 0},
      {"deep.fits", decam_test::Exposure({{"S1", 8, 8, 8, value, {}}}), 0},
  };
  for (const auto& c : cases) {
    decam_test::Write(dir.path() / c.name, c.bytes);
    // Boxes of the case before would spoil the count of one.
    boxes.clear();
    DecamSettings s;
    s.processAll = false;
    s.imagePath = (dir.path() / c.name).string();
    LogLines run;
    EXPECT_EQ(SplitDecamExposure(s, s.imagePath, dir.str(), c.name, true, run.sink()), c.written)
        << c.name;
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
    EXPECT_EQ(boxes.boxes()[0].text, "Encountered an invalid extension");
  }
  // Joined to the DECam folder, the name "../up" would have led here.
  EXPECT_FALSE(fs::exists(dir.path() / "up"));
  // No NAXIS2 card.
  auto noHeight = whole;
  // Card 4, counted from 0, is NAXIS2; overwriting its 8-byte key makes it an unknown card and
  // leaves all offsets as they were.
  std::memcpy(noHeight.data() + 2880 + 4 * 80, "NAXISX  ", 8);
  decam_test::Write(dir.path() / "noheight.fits", noHeight);
  boxes.clear();
  DecamSettings s;
  LogLines run;
  // S2 is undamaged, yet nothing is written and one box appears: the exposure ends at its first
  // invalid extension.
  EXPECT_EQ(SplitDecamExposure(s, (dir.path() / "noheight.fits").string(), dir.str(),
                               "noheight.fits", true, run.sink()),
            0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Encountered an invalid extension");
}

}  // namespace
