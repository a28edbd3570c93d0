/*
 * Checks the centroid functions on small synthetic frames whose star position, width and
 * brightness are known. The noisy Gaussian stars measure the accuracy of the PSF fit, while the
 * hand-set pixels pin down tie breaking, window limits, fallbacks and the half-pixel convention.
 * GaussianStar takes a true standard deviation, whereas the fit reports a width without the factor
 * 2 in the exponent, so comparisons between the two must convert.
 */
#include "astrometry/star_centroids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "improc/test_frames.h"

namespace {

using varnu::test::TestFrame;

// Point-sampled Gaussian of the given sigma on a flat background, centred on pixel index (cx, cy).
TestFrame GaussianStar(double cx, double cy, double sigma, double amplitude, double background,
                       double noise, unsigned seed) {
  // A fixed seed gives the same noise on every run with the same library, so a failing case can be
  // repeated.
  std::mt19937 random(seed);
  std::normal_distribution<double> gauss(0.0, noise);
  return TestFrame(48, 48, [&](int x, int y) {
    const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    const double v = background + amplitude * std::exp(-r2 / (2 * sigma * sigma)) + gauss(random);
    // The upper limit of 65534 stays one below the saturation value, so a bright star never stops
    // the fit by itself.
    return std::clamp(std::lround(v), 0L, 65534L);
  });
}

TEST(StarCentroidsTest, PsfFitFindsGaussianStars) {
  struct Case {
    double sigma, snr, tolerance;
  };
  const Case cases[] = {{1.0, 10, 0.3}, {1.0, 50, 0.05}, {1.0, 200, 0.05}, {1.5, 50, 0.05},
                        {2.0, 10, 0.3}, {2.0, 50, 0.05}, {2.0, 200, 0.05}, {2.5, 100, 0.05},
                        {3.0, 10, 0.3}, {3.0, 50, 0.05}, {3.0, 200, 0.05}};
  const double noise = 20.0;
  unsigned seed = 7;
  for (const Case& c : cases) {
    // The box reaches three standard deviations to each side: sigma 1 gives 7, sigma 2.5 gives 17
    // and sigma 3 gives 19.
    const int box = 2 * static_cast<int>(std::ceil(3 * c.sigma)) + 1;
    for (double offset : {0.0, 0.23, 0.5, 0.81}) {
      const double cx = 23 + offset, cy = 24 - offset / 2;
      const TestFrame frame = GaussianStar(cx, cy, c.sigma, c.snr * noise, 1000, noise, ++seed);
      CentroidResult result;
      const BoxCentroid outcome = CentroidInBox(frame.view(), 23, 24, result, box);
      SCOPED_TRACE(testing::Message()
                   << "sigma " << c.sigma << " snr " << c.snr << " offset " << offset);
      EXPECT_EQ(outcome.nonZeroPixels, box * box);
      // At a signal-to-noise of 10 the fit is allowed to fail. If it holds, only its position is
      // checked, with the wider tolerance.
      if (c.snr < 50 && !outcome.fitted) continue;
      ASSERT_TRUE(outcome.fitted);
      EXPECT_NEAR(result.x, cx + 0.5, c.tolerance);
      EXPECT_NEAR(result.y, cy + 0.5, c.tolerance);
      if (c.snr < 50) continue;
      // exp(-r^2 / s^2) falls to one half at r = s sqrt(ln 2), which gives this full width. For a
      // standard deviation the matching factor is 2 sqrt(2 ln 2), about 2.355.
      const double fwhm = 2 * std::sqrt(std::log(2.0)) * result.fit;
      const double trueFwhm = 2 * std::sqrt(2 * std::log(2.0)) * c.sigma;
      EXPECT_NEAR(fwhm / trueFwhm, 1.0, 0.05);
      EXPECT_NEAR(result.flux / 100.0, c.snr * noise, 0.05 * c.snr * noise);
    }
  }
}

TEST(StarCentroidsTest, StarOnAPixelComesBackAtItsMiddle) {
  const TestFrame frame = GaussianStar(10, 20, 1.5, 3000, 100, 0, 1);
  const StarPosition c5 = Centroid5x5(frame.view(), 10, 20);
  EXPECT_TRUE(c5.found);
  EXPECT_DOUBLE_EQ(c5.x, 10.5);
  EXPECT_DOUBLE_EQ(c5.y, 20.5);
  CentroidResult box;
  EXPECT_TRUE(CentroidInBox(frame.view(), 10, 20, box, 7).fitted);
  EXPECT_NEAR(box.x, 10.5, 1e-4);
  EXPECT_NEAR(box.y, 20.5, 1e-4);
  // The start is two columns and one row off the peak, so the first scan with radius 3 already
  // covers it.
  const StarPosition above = FindStarCentroidAboveBackground(frame.view(), 100, 3, 12, 19);
  EXPECT_TRUE(above.found);
  EXPECT_DOUBLE_EQ(above.x, 10.5);
  EXPECT_DOUBLE_EQ(above.y, 20.5);
  const IntegerPosition star = FindStarCentroid(frame.view(), 11, 21);
  EXPECT_EQ(star.x, 10);
  EXPECT_EQ(star.y, 20);
}

TEST(StarCentroidsTest, FlatPatchHasNoCentroid) {
  const TestFrame frame(20, 20, [](int, int) { return 500; });
  // The subtracted minimum leaves no light at all, so the given pixel comes back unchanged and
  // without the 0.5.
  const StarPosition c = Centroid5x5(frame.view(), 7, 9);
  EXPECT_FALSE(c.found);
  EXPECT_EQ(c.x, 7);
  EXPECT_EQ(c.y, 9);
}

// The plain intensity-weighted mean of the box, plus 0.5.
void ExpectBoxMean(const TestFrame& frame, int x, int y, int half, const CentroidResult& r) {
  // The caller must keep the box inside the frame, because the pixels are read here without a
  // bounds check.
  double s = 0, sx = 0, sy = 0;
  for (int py = y - half; py <= y + half; ++py)
    for (int px = x - half; px <= x + half; ++px) {
      const double v = frame.view().At(px, py);
      s += v;
      sx += px * v;
      sy += py * v;
    }
  EXPECT_DOUBLE_EQ(r.x, sx / s + 0.5);
  EXPECT_DOUBLE_EQ(r.y, sy / s + 0.5);
  EXPECT_EQ(r.flux, static_cast<int>(s));
  EXPECT_EQ(r.fit, 0.0);
}

TEST(StarCentroidsTest, FailedPsfFitKeepsBoxCentroid) {
  TestFrame saturated = GaussianStar(20.3, 20.6, 1.5, 3000, 100, 0, 1);
  // This pixel lies inside the box of columns 17 to 23 and rows 17 to 23, so the fit has to give
  // up.
  saturated.at(21, 19) = 65535;
  // A star at the box's edge on a bright sky: the first step would move the centre too far.
  const TestFrame offCentre = GaussianStar(23, 20, 1.0, 3000, 20000, 0, 1);
  for (const TestFrame* frame : {static_cast<const TestFrame*>(&saturated), &offCentre}) {
    const int x = 20;
    // The starting values are arbitrary non-zero numbers, so the box mean checked below must have
    // been written by the call.
    CentroidResult start{1, 2, 3, 4};
    CentroidResult r = start;
    const BoxCentroid outcome = CentroidInBox(frame->view(), x, 20, r, 7);
    EXPECT_EQ(outcome.nonZeroPixels, 49);
    EXPECT_FALSE(outcome.fitted);
    ExpectBoxMean(*frame, x, 20, 3, r);
    // The fit expects pixel index units, so the half pixel that CentroidInBox added is taken off
    // again.
    start.x = r.x - 0.5;
    start.y = r.y - 0.5;
    EXPECT_FALSE(FitGaussianPsf(start, frame->view(), 7, 3000));
  }
}

TEST(StarCentroidsTest, BoxSizeZeroUsesPeakAndItsCross) {
  TestFrame frame(20, 30, [](int, int) { return 0; });
  frame.at(10, 20) = 100;
  frame.at(11, 20) = 60;
  frame.at(9, 20) = 20;
  frame.at(10, 19) = 40;
  frame.at(10, 21) = 40;
  for (int dx : {-1, 1})
    for (int dy : {-1, 1}) frame.at(10 + dx, 20 + dy) = 10;
  CentroidResult r;
  const BoxCentroid outcome = CentroidInBox(frame.view(), 10, 20, r, 0);
  // Size 0 sums a single pixel, so the count and the flux cover the peak alone, although the
  // position also uses its neighbours.
  EXPECT_EQ(outcome.nonZeroPixels, 1);
  EXPECT_FALSE(outcome.fitted);
  // Above the diagonal level of 10 the peak has 90, the right neighbour 50, the left 10 and the
  // other two 30 each. That sums to 210, and the shift is (50 - 10) / 210.
  EXPECT_DOUBLE_EQ(r.x, 10 + 40.0 / 210 + 0.5);
  EXPECT_DOUBLE_EQ(r.y, 20.5);
  EXPECT_EQ(r.flux, 100);

  CentroidResult untouched{1, 2, 3, 4};
  const TestFrame dark(20, 30, [](int, int) { return 0; });
  EXPECT_EQ(CentroidInBox(dark.view(), 10, 20, untouched, 7).nonZeroPixels, 0);
  // Row 40 is below the 30-row frame, so the clipped row range is empty and the call returns
  // before it reads a pixel.
  EXPECT_EQ(CentroidInBox(dark.view(), 10, 40, untouched, 7).nonZeroPixels, 0);
  EXPECT_EQ(untouched.x, 1);
  EXPECT_EQ(untouched.flux, 3);
}

TEST(StarCentroidsTest, BrightestPixelClimb) {
  const TestFrame slope(40, 40, [](int x, int) { return 100 + x; });
  TestFrame ties(40, 40, [](int, int) { return 0; });
  ties.at(9, 10) = 50;
  ties.at(10, 9) = 50;
  // On the slope each scan moves one column right. All pixels of that column are equal, so the
  // topmost wins and the row drops by one as well: five scans lead from (10, 10) to (15, 5). With
  // radius 2 the same walk ends at (20, 0). A negative radius scans nothing.
  struct Case {
    const TestFrame* frame;
    int radius, x, y;
    BrightestPixel expected;
  };
  const Case cases[] = {
      {&slope, 1, 10, 10, {15, 5, 115}},  // five scans at most; the top of a column wins
      {&slope, 2, 10, 10, {20, 0, 120}}, {&ties, 1, 10, 10, {9, 10, 50}},  // column by column
      {&ties, 1, -5, -5, {-1, -1, -1}},                                    // nothing on the frame
      {&ties, -1, 10, 10, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    const BrightestPixel b = FindBrightestPixel(c.frame->view(), c.radius, c.x, c.y);
    EXPECT_EQ(b.x, c.expected.x) << c.radius << " " << c.x;
    EXPECT_EQ(b.y, c.expected.y) << c.radius << " " << c.x;
    EXPECT_EQ(b.value, c.expected.value) << c.radius << " " << c.x;
  }
}

TEST(StarCentroidsTest, AboveBackgroundPicksBestSurroundedPeak) {
  // Two near-equal peaks; the right one has more light around it.
  TestFrame frame(30, 30, [](int, int) { return 0; });
  frame.at(10, 20) = 1000;
  frame.at(11, 20) = 995;
  for (int y = 19; y <= 21; ++y) frame.at(12, y) = 600;
  frame.at(8, 20) = 300;
  struct Case {
    double background;
    int centreX;
  };
  // With background 0 the threshold is 980, so both peaks qualify. Their surroundings score about
  // 1982 for column 10 and 2549 for column 11, so the dimmer pixel wins. With background 600 the
  // peak of 1000 is below twice the background, and the plain centroid around column 10 is used.
  for (const Case& c : {Case{0, 11}, Case{600, 10}}) {
    const StarPosition got = FindStarCentroidAboveBackground(frame.view(), c.background, 2, 10, 20);
    const StarPosition want = Centroid5x5(frame.view(), c.centreX, 20);
    EXPECT_TRUE(got.found);
    EXPECT_DOUBLE_EQ(got.x, want.x) << c.background;
    EXPECT_DOUBLE_EQ(got.y, want.y) << c.background;
  }
  // The two candidate centres must give different centroids, or the comparison above could not
  // tell which one was chosen.
  EXPECT_NE(Centroid5x5(frame.view(), 11, 20).x, Centroid5x5(frame.view(), 10, 20).x);
}

TEST(StarCentroidsTest, NeighbourhoodScoreWeightsByDistance) {
  TestFrame frame(20, 20, [](int, int) { return 10; });
  frame.at(5, 5) = 60000;  // centre, left out
  frame.at(7, 5) = 110;    // distance 2
  frame.at(8, 8) = 1000;   // the window's corner
  const double diagonal = 990 / std::sqrt(18.0);
  // The pixel at distance 2 has an excess of 100 and adds 50. The corner has 990 at distance
  // sqrt(18). All other pixels equal the background and add nothing.
  EXPECT_NEAR(NeighbourhoodScore(frame.view(), 10, 5, 5), 50 + diagonal, 1e-9);
  // Every pixel in reach is below this background, and part of the window lies off the frame, so
  // the score is zero.
  EXPECT_NEAR(NeighbourhoodScore(frame.view(), 10.5, 1, 1), 0, 1e-9);
}

TEST(StarCentroidsTest, PsfWidthGrowsAtMostATenthPerIteration) {
  const TestFrame frame = GaussianStar(23, 24, 5.0, 4000, 1000, 0, 1);
  CentroidResult r;
  ASSERT_TRUE(CentroidInBox(frame.view(), 23, 24, r, 41).fitted);
  // The star's width in the fit's terms is 5 sqrt(2), about 7.07, but ten steps of at most ten
  // percent from 2 end at about 5.19. The fit still counts as successful, so a reported width at
  // this limit means it was still growing.
  EXPECT_NEAR(r.fit, 2 * std::pow(1.1, 10), 1e-9);
}

}  // namespace
