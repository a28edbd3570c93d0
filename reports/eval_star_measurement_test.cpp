/*
 * Tests the star measurement on a synthetic noisy sky of 200 by 200 pixels with a plate of one
 * arcsecond per pixel. Field draws stars, gives the matching catalog places and builds the
 * pictures, which point into the field and so must not outlive it. The pictures carry no
 * observation context, so a first image sets reference positions but yields no plate residual.
 */
#include "reports/eval_star_measurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "astrometry/star_width.h"
#include "tracker/reference_stars.h"

namespace {

constexpr int kSize = 200;
constexpr double kSky = 1000.0;

struct Field {
  std::vector<std::uint16_t> pixels;
  WCSSolution wcs;
  ApertureSettings aperture;
  SkyBackgroundSettings sky;

  Field() {
    // The fixed seed repeats the same noise in every field, so two fields differ only in the stars
    // drawn.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 10.0);
    pixels.resize(kSize * kSize);
    for (auto& p : pixels) p = static_cast<std::uint16_t>(kSky + noise(random));
    wcs.kind = 1;
    wcs.CRPIX1 = wcs.CRPIX2 = kSize / 2;
    wcs.CRVAL1 = 150.0;
    wcs.CRVAL2 = 20.0;
    // One arcsecond per pixel, with right ascension growing to the left; the pixel scale given in
    // Picture has to agree with it.
    wcs.CD1_1 = -1.0 / 3600.0;
    wcs.CD2_2 = 1.0 / 3600.0;
    wcs.ComputeCdInverse();
  }
  // A Gaussian star centred on pixel index (x, y), clipped at 65535.
  void AddStar(double x, double y, double peak, double sigma = 1.5) {
    for (int r = 0; r < kSize; ++r)
      for (int c = 0; c < kSize; ++c) {
        const double d2 = (c - x) * (c - x) + (r - y) * (r - y);
        const double v = pixels[r * kSize + c] + peak * std::exp(-d2 / (2 * sigma * sigma));
        // Clipped before the conversion, because a value above 65535 does not fit the pixel type.
        // The clipping also imitates saturation.
        pixels[r * kSize + c] = static_cast<std::uint16_t>(std::min(v, 65535.0));
      }
  }
  CatalogStar StarAt(double x, double y) const {
    CatalogStar s;
    // Moves from a pixel index to the centre of that pixel, so index 100 stands for the coordinate
    // 100.5.
    const SkyPosition p = wcs.PixelToSky(x + kPixelCentre, y + kPixelCentre);
    s.ra = p.ra;
    s.dec = p.dec;
    s.magnitude = 12.0;
    return s;
  }
  EvalPicture Picture(bool first) const {
    EvalPicture p;
    p.pixels = {pixels, kSize, kSize};
    p.firstImage = first;
    p.pixelScale = 1.0;
    p.solution = &wcs;
    p.aperture = &aperture;
    p.sky = &sky;
    return p;
  }
};

TEST(EvalStarMeasurement, CleanPeaksAreIsolatedInsideAndFallingOff) {
  struct Case {
    const char* name;
    double x, y;
    double neighbourPeak;  // a star 5 rows below
    double peak, sigma;
    // The neighbour 5 rows below lies within the 8 rows searched and spoils the peak only when it
    // is the brighter one. The flat top is still clipped two pixels out, where 90000 * exp(-4 /
    // 18) is about 72000, so the fall-off test finds equal values.
    bool clean;
  } cases[] = {
      {"isolated", 100, 100, 0, 4000, 1.5, true},
      {"near the edge", 15, 100, 0, 4000, 1.5, false},
      {"brighter star in the column", 100, 100, 8000, 4000, 1.5, false},
      {"fainter star in the column", 100, 100, 500, 4000, 1.5, true},
      {"flat top", 100, 100, 0, 90000, 3.0, false},
  };
  for (const Case& c : cases) {
    Field f;
    // Removes the noise, so the verdict depends on the drawn stars alone.
    std::fill(f.pixels.begin(), f.pixels.end(), static_cast<std::uint16_t>(kSky));
    f.AddStar(c.x, c.y, c.peak, c.sigma);
    if (c.neighbourPeak > 0) f.AddStar(c.x, c.y + 5, c.neighbourPeak);
    EXPECT_EQ(IsCleanPeak({f.pixels, kSize, kSize}, static_cast<int>(c.x), static_cast<int>(c.y)),
              c.clean)
        << c.name;
  }
}

TEST(EvalStarMeasurement, StarsWithoutAReferencePositionCountAsOuter) {
  CatalogStar s;
  EXPECT_TRUE(IsOuterEvalStar(s, kSize, kSize));  // never measured: position zero
  // The far limit is 200 - 30 = 170 and itself counts as inside, so the last position is not
  // outer.
  const std::pair<double, double> positions[] = {{100, 100}, {30, 100}, {29.4, 100}, {170, 170}};
  const bool outer[] = {false, false, true, false};
  for (std::size_t i = 0; i < std::size(positions); ++i) {
    s.measured[kMeasuredCentroidX] = positions[i].first;
    s.measured[kMeasuredCentroidY] = positions[i].second;
    EXPECT_EQ(IsOuterEvalStar(s, kSize, kSize), outer[i]) << i;
  }
}

// The same star object goes through both calls: the second reads the flag and centroid the first
// one stored, and a fresh star would have no residual.
TEST(EvalStarMeasurement, BrightCleanStarGetsItsReferenceAndLaterItsShift) {
  Field f;
  f.AddStar(100, 100, 3000);
  CatalogStar star = f.StarAt(100, 100);
  const EvalStarMeasurement first = MeasureEvalStar(f.Picture(true), star);
  ASSERT_TRUE(first.measured);
  EXPECT_TRUE(first.cleanPeak);
  EXPECT_GT(first.snr, 20.0);
  // A sigma of 1.5 pixels is a width of about 3.53 arcseconds at this scale.
  EXPECT_NEAR(first.fwhm, 1.5 * kSigmaToFwhm, 0.1);
  EXPECT_LT(first.residual, 0.0);  // no astrometry context: no plate residual
  ASSERT_TRUE(star.flags & kEvalReferenceFlag);
  EXPECT_NEAR(star.measured[kMeasuredCentroidX], 100.5, 0.05);
  EXPECT_NEAR(star.measured[kMeasuredCentroidY], 100.5, 0.05);

  Field moved;
  // One pixel right and half a pixel down, a shift of about 1.12 pixels; the catalog place stays
  // the same, so the star must be found away from its prediction.
  moved.AddStar(101.0, 100.5, 3000);
  const EvalStarMeasurement later = MeasureEvalStar(moved.Picture(false), star);
  EXPECT_NEAR(later.residual, std::hypot(1.0, 0.5), 0.06);
}

TEST(EvalStarMeasurement, FaintSaturatedAndOffFrameStars) {
  Field f;
  f.AddStar(60, 60, 100);        // SNR above 1 but at most 20
  f.AddStar(140, 140, 90000);    // clipped flat
  for (int y = 25; y < 55; ++y)  // no light at all around (100, 40)
    std::fill_n(f.pixels.begin() + y * kSize + 85, 30, static_cast<std::uint16_t>(kSky));
  CatalogStar faint = f.StarAt(60, 60), saturated = f.StarAt(140, 140);
  CatalogStar outside = f.StarAt(-5, 100), empty = f.StarAt(100, 40);
  const EvalStarMeasurement a = MeasureEvalStar(f.Picture(true), faint);
  EXPECT_TRUE(a.measured);
  // Measured, but not above the ratio of 20 that a reference position needs.
  EXPECT_LE(a.snr, 20.0);
  EXPECT_FALSE(faint.flags & kEvalReferenceFlag);
  const EvalStarMeasurement b = MeasureEvalStar(f.Picture(true), saturated);
  EXPECT_TRUE(b.measured);
  // The width is still reported for a saturated star; only the reference and the residual are
  // withheld.
  EXPECT_GT(b.fwhm, 0.0);
  EXPECT_FALSE(saturated.flags & kEvalReferenceFlag);
  EXPECT_LT(b.residual, 0.0);
  EXPECT_FALSE(MeasureEvalStar(f.Picture(true), outside).measured);
  EXPECT_FALSE(MeasureEvalStar(f.Picture(true), empty).measured);
}

}  // namespace
