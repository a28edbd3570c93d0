/*
 * Checks the growth-curve functions against numbers that can be worked out by hand. The small
 * helpers are called directly, while the curve itself runs on a fake measurement whose results
 * depend only on the radius and the sky. The last test instead feeds the real circular aperture
 * measurement with a synthetic 1/rho coma, for which Af(rho) must come out the same at every
 * radius. The tests share no mutable state, so they can run in any order.
 */
#include "photometry/comet_growth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "astrometry/aperture_measurement.h"

namespace {

TEST(CometGrowthTest, RadiusStepsAndRadii) {
  // The pairs straddle the step limits: 21.0 and 51.0 themselves already take the larger step.
  const struct {
    double r, step;
  } cases[] = {{2.9, 0.5}, {3.0, 0.5}, {20.9, 0.5}, {21.0, 1.0}, {50.9, 1.0}, {51.0, 2.0}};
  for (const auto& c : cases) EXPECT_EQ(GrowthRadiusStep(c.r), c.step) << c.r;
  EXPECT_TRUE(GrowthRadii(2.9).empty());
  EXPECT_EQ(GrowthRadii(4.0), (std::vector<double>{3.0, 3.5, 4.0}));
  EXPECT_EQ(GrowthRadii(24.0).back(), 24.0);
  // A radius of 24 selects the 1-pixel step for the whole list, so the second radius is 4.0 and
  // not 3.5.
  EXPECT_EQ(GrowthRadii(24.0)[1], 4.0);
}

TEST(CometGrowthTest, ExtinctionSunMagnitudeAndStepFactor) {
  // In mode 1 an altitude of exactly 10 degrees is still corrected, while 10.1 is not.
  EXPECT_EQ(ChooseExtinction(1, 0, 10.0).code, 'a');
  EXPECT_EQ(ChooseExtinction(1, 0, 10.0).k, 0.05);
  EXPECT_EQ(ChooseExtinction(1, 1, 10.1).code, ' ');
  EXPECT_EQ(ChooseExtinction(1, 1, 10.1).k, 0.0);
  EXPECT_EQ(ChooseExtinction(2, 2, 80).code, 's');
  // Mode 0 gives no correction, even at an altitude of 1 degree.
  EXPECT_EQ(ChooseExtinction(0, 2, 1).k, 0.0);
  EXPECT_EQ(SunMagnitudeForBand(101), -26.74);
  EXPECT_EQ(SunMagnitudeForBand(102), -27.09);
  EXPECT_EQ(ComaStepFactor(7), 50);
  EXPECT_EQ(ComaStepFactor(8), 1);
}

TEST(CometGrowthTest, RingConversionsAndLockAspect) {
  ComaRings rings;
  rings.inner = 60;
  ApplyLockAspect(rings, 0);
  EXPECT_EQ(rings.middle, 20);
  EXPECT_EQ(rings.sky, 80);
  rings.sky = 100;
  // A sky of 100 stands for 4 parts, so one part is 25: inner 75, middle 25.
  ApplyLockAspect(rings, 2);
  EXPECT_EQ(rings.inner, 75);
  EXPECT_EQ(rings.middle, 25);
  rings.inner = 40;
  // Index 1 doubles the slider value, so 40 becomes 80 pixels. At 1.5 arcsec per pixel that is 120
  // arcsec, or 2 arcmin, and the diameter below reads 4.00.
  rings.scaleFactorIndex = 1;
  EXPECT_EQ(FormatComaSize(rings, 1.5, 1.0), "Coma Radius=80 pixels");
  rings.ringUnits = 101;
  rings.radiusFormat = 0;
  EXPECT_EQ(FormatComaSize(rings, 1.5, 1.0), "Coma Diameter=4.00 arcmin");
  rings.ringUnits = 102;
  const double km = ComaRingToDisplay(rings, 40, 1.5, 0.5);
  // The leading 2 is there because radiusFormat is still 0. The tangent is that of one pixel,
  // multiplied by the 80 pixels afterwards.
  EXPECT_NEAR(km, 2 * 80 * std::tan(1.5 / 3600 * M_PI / 180) * 0.5 * 149597870.691, 1e-6);
  // The way back must undo the diameter, the step factor and the unit together to return to slider
  // units.
  EXPECT_NEAR(DisplayToComaRing(rings, km, 1.5, 0.5), 40, 1e-9);
}

// The returned function keeps the calls pointer, so the counter must outlive it. The error grows
// with the radius, which makes each point's error recognisable in the curve.
CometMeasure FakeMeasure(double sky, int* calls) {
  return [sky, calls](double radius, double, double, double fixedSky, double) {
    ++*calls;
    CometMeasurement m;
    m.magnitude = 12.0 - std::log10(radius);
    m.magnitudeError = 0.004 * radius;
    // Follows the CometMeasure convention: a fixed sky of 0 or more is used as given, a negative
    // one means the annulus, here the sky argument.
    m.skyLevel = fixedSky >= 0 ? fixedSky : sky;
    m.flux = 100 * radius;
    return std::optional<CometMeasurement>(m);
  };
}

TEST(CometGrowthTest, CurveKeepsTheMeasuredErrors) {
  GrowthCurveInputs in;
  in.rings.inner = 5;
  in.scale = 2.0;
  in.earthDistance = 1.2;
  in.sunDistance = 1.5;
  in.cometAltitude = 40;
  int calls = 0;
  std::vector<double> seen;
  const auto curve = ComputeComaGrowthCurve(
      in, FakeMeasure(500, &calls), [&](const ComaGrowthPoint& p) { seen.push_back(p.radiusPx); });
  ASSERT_TRUE(curve);
  ASSERT_EQ(curve->points.size(), 5u);
  EXPECT_EQ(seen, (std::vector<double>{3, 3.5, 4, 4.5, 5}));
  for (const auto& p : curve->points) EXPECT_DOUBLE_EQ(p.magnitudeError, 0.004 * p.radiusPx);
  EXPECT_DOUBLE_EQ(curve->cometMagnitudeError, 0.02);
  // The diameter comes from the ring radius of 5 pixels, without the half pixel of taper that rho
  // includes: 20 arcsec, or a third of an arcminute.
  EXPECT_DOUBLE_EQ(curve->comaDiameter, 2 * 5 * 2.0 / 60);
  EXPECT_EQ(curve->skyLevel, 500);
  EXPECT_EQ(curve->extinctionCode, ' ');
  const ComaGrowthPoint& last = curve->points.back();
  EXPECT_GT(last.afrhoError, 0);
  // The circle of radius 5 gathers light out to 5.5 pixels: 22 arcsec across.
  const AfRho lo = ComputeCometAfRho(22, 1.5, 1.2, -27.09, last.magnitude - 0.02, 2.0);
  const AfRho hi = ComputeCometAfRho(22, 1.5, 1.2, -27.09, last.magnitude + 0.02, 2.0);
  EXPECT_DOUBLE_EQ(last.afrhoError, std::fabs(hi.afrho - lo.afrho));

  // A coma below the smallest radius of 3 is not a failure: the curve exists, but has no points
  // and a diameter of 0.
  in.rings.inner = 2.9;
  const auto small = ComputeComaGrowthCurve(in, FakeMeasure(500, &calls));
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->points.empty());
  EXPECT_EQ(small->comaDiameter, 0);
  in.rings.inner = 10;
  // A sky of 0.5 also leaves the curve without points, although the radius of 10 would allow some.
  const auto dark = ComputeComaGrowthCurve(in, FakeMeasure(0.5, &calls));
  ASSERT_TRUE(dark);
  EXPECT_TRUE(dark->points.empty());
  const CometMeasure failing = [](double, double, double, double, double) {
    return std::optional<CometMeasurement>();
  };
  EXPECT_FALSE(ComputeComaGrowthCurve(in, failing));
}

TEST(CometGrowthTest, DrawnRegionSamplingAndReference) {
  std::vector<std::uint16_t> pixels(200 * 200);
  // The width is even, so every row starts alike: even columns hold 0 and odd columns 1.
  for (std::size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<std::uint16_t>(k % 2);
  const PixelFrame frame{pixels, 200, 200};
  // Even widths: every second position falls on the even pixels, which hold 0.
  EXPECT_EQ(DrawnRegionSky(frame, {0, 0, 100, 99}), 1.0);
  // One more row takes the area from 9900 to 10000 pixels, where the sampling changes from every
  // position to every second one.
  EXPECT_EQ(DrawnRegionSky(frame, {0, 0, 100, 100}), 0.0);
  // A region wholly outside the frame has nothing to sample and gives 0.
  EXPECT_EQ(DrawnRegionSky(frame, {500, 500, 10, 10}), 0.0);
  const double mags[] = {11.0, 12.4, 14.0};
  EXPECT_EQ(NearestReferenceMagnitude(mags, 12.9), 12.4);
  EXPECT_EQ(NearestReferenceMagnitude({}, 12.9), 0.0);
}

TEST(CometGrowthTest, StarRemovalLeavesTheInnerRadiusAndTakesOutStars) {
  const int w = 60, h = 60;
  std::vector<std::uint16_t> pixels(w * h, 1000);
  // The background runs from 1000 to 1010, so the quartile spread is not zero; with a flat
  // background any departure at all would exceed the limit.
  for (int k = 0; k < w * h; ++k) pixels[k] = static_cast<std::uint16_t>(1000 + (k * 7) % 11);
  pixels[30 * w + 32] = 9000;  // inside the ignore radius
  // Column 45 and row 10 are 15 and 20 pixels from the centre, so the star lies 25 pixels out,
  // well beyond the ignore radius of 7.
  pixels[10 * w + 45] = 9000;  // a star
  const auto before = pixels;
  RemoveStars(pixels, w, h, 30, 30, 7.0, 3.0);
  EXPECT_EQ(pixels[30 * w + 32], 9000);
  // Below 1011 means the star's pixel now holds a background value.
  EXPECT_LT(pixels[10 * w + 45], 1011);
  int changed = 0;
  for (int k = 0; k < w * h; ++k) changed += pixels[k] != before[k];
  EXPECT_LT(changed, 40);
}

}  // namespace

namespace {

constexpr int kComaSide = 121;
constexpr double kComaCentre = 60.5;  // the centre of pixel 60
constexpr double kComaSky = 800.0;
constexpr double kComaBrightness = 2000.0;  // counts per pixel at one pixel from the nucleus

// Surface brightness kComaBrightness / rho on a flat sky, each pixel the mean of 16 x 16 samples
// (64 x 64 on the nucleus's own pixel): the light within rho is 2 pi kComaBrightness rho.
std::vector<std::uint16_t> SteadyComa() {
  std::vector<std::uint16_t> pixels(kComaSide * kComaSide);
  for (int j = 0; j < kComaSide; ++j)
    for (int i = 0; i < kComaSide; ++i) {
      // 1/rho rises without limit at the nucleus, so that pixel needs finer samples. Both counts
      // are even, which keeps every sample off the exact centre, where the division would be by
      // zero.
      const int n = i == 60 && j == 60 ? 64 : 16;
      double light = 0.0;
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
          light += kComaBrightness /
                   std::hypot(i + (a + 0.5) / n - kComaCentre, j + (b + 0.5) / n - kComaCentre);
      pixels[j * kComaSide + i] =
          static_cast<std::uint16_t>(std::lround(kComaSky + light / (n * n)));
    }
  return pixels;
}

}  // namespace

// A steady coma has the same Af(rho) at every rho; at 10000 km the circle reaching that rho.
TEST(CometGrowthTest, SteadyComaHasAFlatAfRho) {
  const auto pixels = SteadyComa();
  const PixelFrame frame{pixels, kComaSide, kComaSide};
  const CometMeasure measure = [&](double radius, double, double, double,
                                   double) -> std::optional<CometMeasurement> {
    // The known sky is always passed, so it replaces the annulus and the widths 2 and 9 have no
    // effect on the sky.
    const ApertureSettings a = CometAperture({}, radius, 2.0, 9.0, kComaSky);
    const ApertureResult r = MeasureApertureCircular(frame, a, {}, kComaCentre, kComaCentre, 0);
    return CometMeasurement{-2.5 * std::log10(r.flux), 0.01, r.snr, r.sky, r.flux};
  };
  GrowthCurveInputs in;
  in.rings = {30, 10, 20, 0, 100, 1};
  in.scale = 2.0;
  in.earthDistance = 0.7;  // 1015 km per pixel: 10000 km is 9.85 pixels
  in.sunDistance = 1.3;
  in.drawnSky = kComaSky;
  // The exact answer: the light within rhoPx is 2 pi kComaBrightness rhoPx, and the aperture is
  // the diameter in arcseconds, hence twice the scale times rhoPx.
  const auto truth = [&](double rhoPx) {
    const double magnitude = -2.5 * std::log10(2.0 * std::numbers::pi * kComaBrightness * rhoPx);
    return ComputeCometAfRho(2.0 * in.scale * rhoPx, in.sunDistance, in.earthDistance,
                             in.sunMagnitude, magnitude, in.scale)
        .afrho;
  };
  const double flat = truth(10.0);
  ASSERT_NEAR(truth(3.0), flat, 1e-3 * flat);  // flat but for 2.512 and the tangent
  const auto curve = ComputeComaGrowthCurve(in, measure);
  ASSERT_TRUE(curve);
  ASSERT_EQ(curve->points.size(), 28u);  // 3 to 30 by 1 pixel
  // This depends on rho including the taper's half pixel. At radius 3 the light reaches 3.5
  // pixels, so dividing by 3 instead would give a value 17 % too high.
  for (const ComaGrowthPoint& p : curve->points)
    EXPECT_NEAR(p.afrho, flat, 0.01 * flat) << "radius " << p.radiusPx;

  const auto at10k = MeasureAfRhoAt10000Km(in, measure);
  ASSERT_TRUE(at10k);
  // ap is twice rho and not twice the circle's radius: 2 x 9.85 pixels x 2 arcsec is 39.4 arcsec.
  EXPECT_NEAR(at10k->ap, 2.0 * 9.85 * in.scale, 0.1);
  EXPECT_NEAR(at10k->afrho, flat, 0.01 * flat);
}
