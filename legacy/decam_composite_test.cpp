/*
 * Checks the mosaic in two ways: by placing and cropping small hand-made pixel arrays, and by a
 * full run that splits two synthetic exposures and joins one of them again. The second test uses
 * the splitter's output folders as its input and has the written file read by astropy, so the
 * result is confirmed by an independent reader. Its pixel check is skipped where astropy is
 * absent.
 */
#include "legacy/decam_composite.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "legacy/decam_splitter.h"
#include "legacy/decam_test_files.h"
#include "tests/fits_verify.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(DecamCompositeTest, LayoutAndGeometry) {
  auto layout = InitDetectorLayout();
  ASSERT_EQ(layout.size(), 62u);
  std::set<std::string> names;
  for (const auto& d : layout) names.insert(d.name);
  EXPECT_EQ(names.size(), 62u);
  EXPECT_EQ(layout.front().name, "S31");
  EXPECT_EQ(layout.back().name, "N29");

  // S31 with b = 4 starts at x0 = trunc(2076 + 3) = 2079, y0 = 0 + 1 = 1; margin 8.
  DecamDetector& s31 = layout.front();
  s31.width = 20;
  s31.height = 20;
  // With a margin of 8 on each side, only the 4 x 4 pixels from (8, 8) to (11, 11) of this 20 x 20
  // detector are copied.
  s31.pixels.assign(400, 0);
  s31.pixels[std::size_t(8) * 20 + 8] = 777;  // (i, j) = (8, 8)
  DecamCanvas canvas;
  canvas.width = 2200;
  canvas.height = 40;
  // Filled with 1 so that a copied 0 can be told from a pixel that was never written.
  canvas.pixels.assign(std::size_t(2200) * 40, 1);
  decam_test::LogLines log;
  PlaceDetectors(layout, 4, false, canvas, log.sink());
  // Converts detector coordinates to the canvas: the start 2079 is added to i, and the row is
  // flipped as 1 + 19 - j.
  const auto at = [&](int i, int j) {
    return canvas.pixels[std::size_t(1 + 19 - j) * 2200 + 2079 + i];
  };
  EXPECT_EQ(at(8, 8), 777);
  EXPECT_EQ(at(11, 11), 0);
  EXPECT_EQ(at(7, 8), 1);  // the margin stays out
  EXPECT_EQ(at(12, 8), 1);
  EXPECT_EQ(at(8, 12), 1);
  EXPECT_TRUE(log.Logged("'S30': NULL"));

  DecamCanvas big;
  big.width = 7228;
  big.height = 6539;
  big.pixels.assign(std::size_t(7228) * 6539, 0);
  // 361 columns and 326 rows are cut at the start for 90 percent, so this pixel must become the
  // first of the result.
  big.pixels[std::size_t(326) * 7228 + 361] = 5;
  const DecamCanvas cropped = CropCanvas(big, 90);
  EXPECT_EQ(cropped.width, 6506);
  EXPECT_EQ(cropped.height, 5887);
  EXPECT_EQ(cropped.pixels[0], 5);
}

TEST(DecamCompositeTest, SplitExposuresJoinIntoOneMosaic) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const auto exposure = [](double s1Level) {
    const auto level = [](double v) {
      // A block of 10 x 10 pixels at 1500 stands for a star; with a bin of 10 it becomes the
      // single pixel (10, 20).
      return [v](int x, int y) { return x >= 100 && x < 110 && y >= 200 && y < 210 ? 1500 : v; };
    };
    return decam_test::Exposure({{"S1", 16, 2000, 1000, level(s1Level), {}},
                                 {"S2", 16, 2000, 1000, level(2000), {}},
                                 {"N1", 16, 2000, 1000, level(4000), {}}});
  };
  decam_test::Write(dir.path() / "a.fits", exposure(1000));
  // Here S1 is at 500, so the levels 500, 2000 and 4000 have the median 2000 and S1 is scaled by
  // 4. The first exposure has 1000 instead, which would show if the wrong file were used.
  decam_test::Write(dir.path() / "b.fits", exposure(500));
  DecamSettings s;
  s.imagePath = (dir.path() / "a.fits").string();
  s.binAmount = 10;
  decam_test::LogLines log;
  SplitDecamExposures(s, log.sink());
  ASSERT_TRUE(fs::exists(dir.path() / "DECam/N1/b.fits"));

  s.imagePath = (dir.path() / "DECam/S1/b.fits").string();
  // Only the chosen exposure may be joined, which the absence of combined/a.fits confirms.
  s.processAll = false;
  auto layout = InitDetectorLayout();
  CreateDecamComposites(s, layout, log.sink());
  EXPECT_TRUE(boxes.boxes().empty());
  const fs::path out = dir.path() / "DECam/combined/b.fits";
  ASSERT_TRUE(fs::exists(out));
  EXPECT_FALSE(fs::exists(dir.path() / "DECam/combined/a.fits"));
  EXPECT_TRUE(log.Logged("'S1': Old bkgnd=500  New bkgnd=2000"));
  EXPECT_TRUE(log.Logged("'N1': Old bkgnd=4000  New bkgnd=2000"));
  EXPECT_TRUE(log.Logged("All finished."));
  if (const auto report = varnu::test::FitsVerifyReport(out)) {
    EXPECT_EQ(*report, "");
  }

  // S1 at column 6, row 5 with b = 10: x0 = trunc(2491.2 + 0.8) = 2491, y0 = 1098; its star
  // block (10, 20) of the 200 x 100 detector, flipped in y, scaled by 4.
  const auto values = varnu::test::PythonOutput(
      "import sys\nfrom astropy.io import fits",
      "d = fits.getdata(sys.argv[1]).astype(float)\n"
      "print(d.shape[0], d.shape[1], d[1098 + 99 - 20, 2491 + 10], d[1098 + 50, 2491 + 50],\n"
      "      d[1098 + 50, 2491 + 2], d[1098 + 50, 2076 + 50], d[int(2196 / 10 * 6) + 50, 2491 + "
      "50], d[10, 10])\n",
      {out.string()});
  if (!values) GTEST_SKIP() << "astropy missing";
  // In order: the canvas height and width, the star at 1500 * 4, the level of S1, a pixel in the
  // uncopied margin of S1, the levels of S2 and N1, and an empty corner.
  EXPECT_EQ(*values, "2615 2891 6000.0 2000.0 0.0 2000.0 2000.0 0.0\n");
}

}  // namespace
