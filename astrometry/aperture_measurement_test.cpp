#include "astrometry/aperture_measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "astrometry/test_star_field.h"

namespace {

using varnu::test::StarField;
using varnu::test::TestFrame;

ApertureSettings Circle(double radius) {
  ApertureShape shape;
  shape.semiAxisA = shape.semiAxisB = radius;
  ApertureSettings settings;
  settings.members = {shape, shape};
  return settings;
}

}  // namespace

TEST(ApertureMeasurementTest, StarFluxSkyAndSignificance) {
  // Sigma 1.5, amplitude 2000: total light 2000 x 2 pi 1.5^2.
  const double total = 2000.0 * 2.0 * std::numbers::pi * 1.5 * 1.5;
  const TestFrame frame = StarField(80, 80, {{40.0, 40.0, 2000}}, 31);
  const ApertureResult r = MeasureApertureCircular(frame.view(), Circle(8.0), {}, 40.5, 40.5, 0);
  EXPECT_NEAR(r.flux, total, 0.03 * total);
  EXPECT_NEAR(r.skyMedian, 1000.0, 3.0);
  EXPECT_NEAR(r.skyMean, 1000.0, 3.0);
  EXPECT_NEAR(r.skyDeviation, 10.0, 2.0);
  EXPECT_NEAR(r.skyUpper - r.skyLower, 4.0 * r.skyDeviation, 1e-9);
  EXPECT_EQ(r.peakX, 40);
  EXPECT_EQ(r.peakY, 40);
  EXPECT_NEAR(r.peakSignificance, (3000.0 - r.skyLower) / (r.skyUpper - r.skyLower), 1.0);
  EXPECT_GT(r.secondSignificance, 0.7 * r.peakSignificance);
  EXPECT_GT(r.snr, 50.0);
  EXPECT_GT(r.snrWithoutPeak, 0.8 * r.snr);
}

TEST(ApertureMeasurementTest, HotPixelLosesItsSignalWithoutThePeak) {
  TestFrame frame = StarField(60, 60, {}, 32);
  frame.at(30, 30) = 9000;
  const ApertureResult r = MeasureApertureCircular(frame.view(), Circle(3.0), {}, 30.5, 30.5, 0);
  EXPECT_GT(r.snr, 20.0);
  EXPECT_LT(std::abs(r.snrWithoutPeak), 0.1 * r.snr);
  EXPECT_LT(r.secondSignificance, 2.0);
}

TEST(ApertureMeasurementTest, MemberAndSkyStatisticChoices) {
  TestFrame frame = StarField(60, 60, {}, 33, 1.5, 1000.0, 0.0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (std::hypot(x - 30, y - 30) > 8.0) frame.at(x, y) = 1100;  // outside the first ring
  ApertureSettings settings = Circle(3.0);
  settings.members[0].annulusOuter = 2.0;  // ring 5 .. 7
  settings.members[1].semiAxisA = 8.0;
  settings.members[1].annulusOuter = 2.0;  // ring 10 .. 12
  struct Case {
    const char* name;
    bool comparisonUsesTarget;
    std::int32_t member;
    double sky;
  };
  const Case cases[] = {
      {"target", false, 0, 1000.0},
      {"comparison with its own aperture", false, 1, 1100.0},
      {"comparison taking the target's", true, 1, 1000.0},
  };
  for (const Case& c : cases) {
    settings.comparisonUsesTarget = c.comparisonUsesTarget;
    const ApertureResult r =
        MeasureApertureCircular(frame.view(), settings, {}, 30.5, 30.5, c.member);
    EXPECT_EQ(r.skyMedian, c.sky) << c.name;
  }
}

TEST(ApertureMeasurementTest, FlatSkyKeepsThePeakAboveTheSkyUndivided) {
  std::vector<std::uint16_t> pixels(40 * 40, 100);
  pixels[20 * 40 + 20] = 150;
  pixels[20 * 40 + 21] = 130;
  const PixelFrame frame{pixels, 40, 40};
  const ApertureResult r = MeasureApertureCircular(frame, Circle(3.0), {}, 20.5, 20.5, 0);
  ASSERT_EQ(r.skyUpper, r.skyLower);
  EXPECT_DOUBLE_EQ(r.peakSignificance, 50.0);
  EXPECT_DOUBLE_EQ(r.secondSignificance, 30.0);
}

TEST(ApertureMeasurementTest, SubtractedSkyAndPeakValueOfEveryShape) {
  // A ring of 1100 beyond radius 7.5 parts the mean of the sky samples from their median.
  std::vector<std::uint16_t> pixels(60 * 60, 1000);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (std::hypot(x + 0.5 - 30.5, y + 0.5 - 30.5) > 7.5) pixels[y * 60 + x] = 1100;
  pixels[30 * 60 + 31] = 1700;
  const PixelFrame frame{pixels, 60, 60};
  for (std::int32_t shape : {kCircularAperture, kEllipticalAperture, kRectangularAperture})
    for (std::int32_t statistic : {0, 1}) {
      ApertureSettings settings = Circle(3.0);
      settings.members[0].shape = shape;
      SkyBackgroundSettings sky;
      sky.statistic = statistic;
      sky.removeOutliers = false;
      sky.useQuadrants = false;
      const ApertureResult r = shape == kCircularAperture
                                   ? MeasureApertureCircular(frame, settings, sky, 30.5, 30.5, 0)
                                   : MeasureApertureElliptical(frame, settings, sky, 30.5, 30.5, 0);
      ASSERT_NE(r.skyMedian, r.skyMean) << shape;
      EXPECT_EQ(r.sky, statistic == 0 ? r.skyMedian : r.skyMean) << shape << " " << statistic;
      EXPECT_EQ(r.peakValue, 1700.0) << shape;
      EXPECT_EQ(r.peakX, 31) << shape;
      // The pixels summed: a 6 x 6 square, an ellipse of radius 3, or a circle of radius 3
      // tapering over one more pixel, pi (r^2 + r + 1/3).
      const double area = shape == kRectangularAperture ? 6.0 * 6.0
                          : shape == kEllipticalAperture
                              ? std::numbers::pi * 9.0
                              : std::numbers::pi * (9.0 + 3.0 + 1.0 / 3.0);
      EXPECT_NEAR(r.area, area, 0.02 * area) << shape;
    }
}

TEST(ApertureMeasurementTest, EllipseAndRectangleCollectTheStarsLight) {
  // Every sub-pixel cell counts once (samples on the axes counted twice gave 3-4 % more light).
  const double total = 2000.0 * 2.0 * std::numbers::pi * 1.5 * 1.5;
  const TestFrame frame = StarField(80, 80, {{40.0, 40.0, 2000}}, 34);
  struct Case {
    const char* name;
    std::int32_t shape;
    double x;
    double y;
    double low;
    double high;
  };
  const Case cases[] = {
      {"ellipse", kEllipticalAperture, 40.5, 40.5, 0.99 * total, 1.01 * total},
      {"rectangle", kRectangularAperture, 40.5, 40.5, 0.99 * total, 1.01 * total},
      {"unknown shape sums nothing", 7, 40.0, 40.0, 1.0, 1.0},
      {"mostly off the frame", kEllipticalAperture, -3.0, -3.0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    ApertureSettings settings = Circle(8.0);
    settings.members[0].shape = c.shape;
    const ApertureResult r = MeasureApertureElliptical(frame.view(), settings, {}, c.x, c.y, 0);
    EXPECT_GE(r.flux, c.low) << c.name;
    EXPECT_LE(r.flux, c.high) << c.name;
  }
}

TEST(ApertureMeasurementTest, RotationTurnsTheEllipseOntoATrail) {
  std::vector<std::uint16_t> pixels(60 * 60, 1000);
  for (int x = 24; x <= 36; ++x) pixels[30 * 60 + x] = 2000;  // a trail along the columns
  const PixelFrame frame{pixels, 60, 60};
  ApertureSettings settings = Circle(7.0);
  settings.members[0].semiAxisB = 1.0;
  settings.members[0].shape = kEllipticalAperture;
  const auto fluxAt = [&](double rotation) {
    settings.members[0].rotation = rotation;
    return MeasureApertureElliptical(frame, settings, {}, 30.5, 30.5, 0).flux;
  };
  EXPECT_NEAR(fluxAt(0.0), 13000.0, 1300.0);
  EXPECT_LT(fluxAt(90.0), 4000.0);
}

// A square of one pixel sums the pixel it covers, half a pixel's shift from it half of each.
TEST(ApertureMeasurementTest, SquareOfOnePixelSumsThePixelUnderIt) {
  std::vector<std::uint16_t> pixels(40 * 40, 100);
  pixels[20 * 40 + 20] = 1100;
  const PixelFrame frame{pixels, 40, 40};
  ApertureSettings settings = Circle(0.5);
  settings.members[0].shape = kRectangularAperture;
  SkyBackgroundSettings sky;
  sky.useQuadrants = false;
  struct Case {
    double x, y, flux;
  };
  for (const Case& c : {Case{20.5, 20.5, 1000.0}, Case{20.0, 20.5, 500.0}, Case{20.5, 21.0, 500.0},
                        Case{21.0, 21.0, 250.0}}) {
    const ApertureResult r = MeasureApertureElliptical(frame, settings, sky, c.x, c.y, 0);
    EXPECT_NEAR(r.flux, c.flux, 1e-9) << c.x << ", " << c.y;
    EXPECT_NEAR(r.area, 1.0, 1e-12) << c.x << ", " << c.y;
  }
}

// A sky of whole counts 999 to 1002 in turn and a star in the ring: a trail's sky is the whole
// ring's mean without the star, where the median of the darkest quadrant (the settings) is a
// whole count, half a count off.
TEST(ApertureMeasurementTest, TrailSkyIsTheWholeRingsMeanWithoutOutliers) {
  std::vector<std::uint16_t> pixels(80 * 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) pixels[y * 80 + x] = 999 + (x + y) % 4;
  for (int y = 38; y < 41; ++y)
    for (int x = 60; x < 63; ++x) pixels[y * 80 + x] = 5000;
  const PixelFrame frame{pixels, 80, 80};
  const ApertureSettings trail = TrailAperture(Circle(4.0), 20.0, 0.0);
  ApertureSettings plain = trail;
  plain.trailSky = false;
  const SkyBackgroundSettings settings;  // darkest quadrant, median
  const ApertureResult t = MeasureApertureElliptical(frame, trail, settings, 40.0, 40.0, 0);
  const ApertureResult p = MeasureApertureElliptical(frame, plain, settings, 40.0, 40.0, 0);
  EXPECT_NEAR(t.sky, 1000.5, 0.01);
  EXPECT_NEAR(std::abs(p.sky - 1000.5), 0.5, 0.01);
  EXPECT_EQ(TrailAperture(Circle(4.0), 20.0, 0.0).members[1].shape, kRectangularAperture);
}

// Flat sky of 100 and one brighter pixel: the sky has no deviation, so the noise is the
// source's own, flux / gain in counts squared.
TEST(ApertureMeasurementTest, SignalToNoiseTakesTheGain) {
  std::vector<std::uint16_t> pixels(40 * 40, 100);
  pixels[20 * 40 + 20] = 164;
  const PixelFrame frame{pixels, 40, 40};
  struct Case {
    double gain;
    double snrOverRootFlux;  // 0: the ratio is the flux itself
  };
  const Case cases[] = {{1.0, 1.0}, {4.0, 2.0}, {0.25, 0.5}, {-2.0, 0.0}};
  for (std::int32_t shape : {kCircularAperture, kEllipticalAperture}) {
    for (const Case& c : cases) {
      ApertureSettings settings = Circle(3.0);
      settings.members[0].shape = shape;
      const ApertureResult r =
          shape == kCircularAperture
              ? MeasureApertureCircular(frame, settings, {}, 20.5, 20.5, 0, c.gain)
              : MeasureApertureElliptical(frame, settings, {}, 20.0, 20.0, 0, c.gain);
      ASSERT_EQ(r.skyDeviation, 0.0) << shape;
      if (shape == kCircularAperture) {
        ASSERT_EQ(r.flux, 64.0);
      }
      const double expected =
          c.snrOverRootFlux > 0.0 ? c.snrOverRootFlux * std::sqrt(r.flux) : r.flux;
      EXPECT_NEAR(r.snr, expected, 1e-9) << shape << " gain " << c.gain;
    }
  }
}

// Annulus samples only where the test puts them: every other pixel is 0 and left out.
TEST(ApertureMeasurementTest, SkyDeviationOfTheSamples) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> samples;
    double mean;
    double deviation;
  };
  const Case cases[] = {
      {"one sample", {100}, 100.0, 0.0},
      {"two samples", {100, 104}, 102.0, std::sqrt(8.0)},
      {"three samples", {100, 102, 106}, 102.666666666666667, std::sqrt(56.0 / 3.0 / 2.0)},
  };
  SkyBackgroundSettings sky;
  sky.removeOutliers = false;
  sky.useQuadrants = false;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(60 * 60, 0);
    for (std::size_t k = 0; k < c.samples.size(); ++k)
      pixels[(22 + 2 * k) * 60 + 38] = c.samples[k];  // 8 to 10 pixels from the centre
    const PixelFrame frame{pixels, 60, 60};
    const ApertureResult r = MeasureApertureCircular(frame, Circle(3.0), sky, 30.5, 30.5, 0);
    EXPECT_NEAR(r.skyMean, c.mean, 1e-9) << c.name;
    EXPECT_NEAR(r.skyDeviation, c.deviation, 1e-9) << c.name;
  }
}

TEST(ApertureMeasurementTest, NegativeDeadZoneSetsTheSky) {
  std::vector<std::uint16_t> pixels(60 * 60, 1000);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (std::hypot(x - 30, y - 30) > 6.0) pixels[y * 60 + x] = 1500;  // would be the annulus
  const PixelFrame frame{pixels, 60, 60};
  ApertureSettings settings = Circle(3.0);
  settings.members[0].annulusGap = -900.0;
  const ApertureResult r = MeasureApertureCircular(frame, settings, {}, 30.5, 30.5, 0);
  EXPECT_EQ(r.sky, 900.0);
  EXPECT_EQ(r.skyMedian, 900.0);
  EXPECT_EQ(r.skyMean, 900.0);
  EXPECT_EQ(r.skyDeviation, 1.0);
  EXPECT_EQ(r.skyLower, 898.0);
  EXPECT_EQ(r.skyUpper, 902.0);
  EXPECT_NEAR(r.flux, 100.0 * r.area, 1e-9);
  EXPECT_NEAR(r.area, std::numbers::pi * (9.0 + 3.0 + 1.0 / 3.0), 0.5);
}

TEST(ApertureMeasurementTest, ZeroSemiAxisSumsNothing) {
  const TestFrame frame = StarField(80, 80, {{40.0, 40.0, 2000}}, 35);
  struct Case {
    const char* name;
    std::int32_t shape;
    double a;
    double b;
  };
  const Case cases[] = {
      {"ellipse without a first axis", kEllipticalAperture, 0.0, 4.0},
      {"ellipse without a second axis", kEllipticalAperture, 4.0, 0.0},
      {"rectangle without a second side", kRectangularAperture, 4.0, 0.0},
      {"rectangle without either side", kRectangularAperture, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    ApertureSettings settings = Circle(4.0);
    settings.members[0] = {c.a, c.b, 0.0, 2.0, 9.0, c.shape};
    EXPECT_EQ(MeasureApertureElliptical(frame.view(), settings, {}, 40.0, 40.0, 0).flux, 1.0)
        << c.name;
  }
}

// One bright column beside a fixed sky: at the frame's left edge the circle must weigh column 0
// as it weighs any column at the same distance inside the frame.
TEST(ApertureMeasurementTest, EdgeColumnCountsOnceAsInsideTheFrame) {
  const auto fluxWithBrightColumn = [](std::int32_t column, double x) {
    std::vector<std::uint16_t> pixels(60 * 60, 100);
    for (int y = 0; y < 60; ++y) pixels[y * 60 + column] = 1100;
    ApertureSettings settings = Circle(3.0);
    settings.members[0].annulusGap = -100.0;  // a fixed sky of 100
    return MeasureApertureCircular(PixelFrame{pixels, 60, 60}, settings, {}, x, 20.5, 0).flux;
  };
  const double inside = fluxWithBrightColumn(40, 41.0);
  EXPECT_GT(inside, 5000.0);
  EXPECT_NEAR(fluxWithBrightColumn(0, 1.0), inside, 1e-9);
  EXPECT_NEAR(fluxWithBrightColumn(0, 0.2), fluxWithBrightColumn(40, 40.2), 1e-9);
}

// Every sub-pixel cell counts once: a flat frame's usable area is the shape's own.
TEST(ApertureMeasurementTest, SubPixelAreaIsTheShapes) {
  const std::vector<std::uint16_t> pixels(60 * 60, 500);
  const PixelFrame frame{pixels, 60, 60};
  struct Case {
    std::int32_t shape;
    double a, b, rotation, area;
  };
  const Case cases[] = {
      {kEllipticalAperture, 3.0, 3.0, 0.0, std::numbers::pi * 9.0},
      {kEllipticalAperture, 6.0, 2.0, 35.0, std::numbers::pi * 12.0},
      {kRectangularAperture, 4.0, 2.0, 0.0, 8.0 * 4.0},
      {kRectangularAperture, 5.0, 3.0, -20.0, 10.0 * 6.0},
  };
  for (const Case& c : cases) {
    ApertureSettings settings = Circle(4.0);
    settings.members[0] = {c.a, c.b, c.rotation, 2.0, 9.0, c.shape};
    const ApertureResult r = MeasureApertureElliptical(frame, settings, {}, 30.3, 29.7, 0);
    EXPECT_NEAR(r.area, c.area, 0.006 * c.area) << c.shape << " " << c.a << " x " << c.b;
  }
}

// A rectangle two sample rows high and ten cells wide (u = -9/32 ... 9/32): at x = 10 + 1/16
// four cells of a row fall in column 9 and six in column 10; at x = 10 - 2/16 seven fall in
// column 9.
TEST(ApertureMeasurementTest, SixtyPercentUnusableKeepsTheFlux) {
  std::vector<std::uint16_t> pixels(20 * 20, 100);
  pixels[10 * 20 + 9] = 0;  // invalid
  pixels[10 * 20 + 10] = 900;
  const PixelFrame frame{pixels, 20, 20};
  ApertureSettings settings = Circle(4.0);
  settings.members[0] = {4.5 / 16.0, 0.5 / 16.0, 0.0, -1.0, 0.0, kRectangularAperture};
  struct Case {
    const char* name;
    double x;
    std::uint16_t column10;
    double flux;
  };
  const Case cases[] = {
      {"40 % on an invalid pixel", 10.0 + 1.0 / 16.0, 900, 0.0},
      {"60 % on an invalid pixel", 10.0 + 1.0 / 16.0, 0, 0.0},
      {"70 % on an invalid pixel", 10.0 - 2.0 / 16.0, 900, 1.0},
  };
  for (const Case& c : cases) {
    pixels[10 * 20 + 10] = c.column10;
    pixels[10 * 20 + 9] = c.column10 == 0 ? 900 : 0;
    const ApertureResult r = MeasureApertureElliptical(frame, settings, {}, c.x, 10.5, 0);
    if (c.flux > 0.0) {
      EXPECT_EQ(r.flux, c.flux) << c.name;
    } else {
      EXPECT_GT(r.flux, 1.0) << c.name;
    }
  }
}

// On a sky rising one count per column and per row, pixel (i, j) holds 1000 + i + j at its centre
// (i + 0.5, j + 0.5); every ring must read the sky at the aperture's own position.
TEST(ApertureMeasurementTest, SkyRingIsCentredOnTheAperture) {
  std::vector<std::uint16_t> pixels(80 * 80);
  for (int j = 0; j < 80; ++j)
    for (int i = 0; i < 80; ++i) pixels[j * 80 + i] = static_cast<std::uint16_t>(1000 + i + j);
  const PixelFrame frame{pixels, 80, 80};
  const ApertureShape shapes[] = {{4.0, 4.0, 0.0, 2.0, 9.0, kCircularAperture},
                                  {5.0, 3.0, 30.0, 2.0, 9.0, kEllipticalAperture},
                                  {4.0, 3.0, 0.0, 2.0, 9.0, kRectangularAperture}};
  const std::pair<double, double> positions[] = {{40.5, 40.5}, {40.3, 40.8}, {40.7, 40.4}};
  SkyBackgroundSettings sky;
  sky.useQuadrants = false;
  for (const ApertureShape& shape : shapes)
    for (const auto& [x, y] : positions) {
      ApertureSettings settings;
      settings.members = {shape, shape};
      const ApertureResult r = shape.shape == kCircularAperture
                                   ? MeasureApertureCircular(frame, settings, sky, x, y, 0)
                                   : MeasureApertureElliptical(frame, settings, sky, x, y, 0);
      EXPECT_NEAR(r.sky, 1000.0 + (x - 0.5) + (y - 0.5), 0.5)
          << "shape " << shape.shape << " at " << x << ", " << y;
    }
}

// 400 faint stars of signal-to-noise near 7 measured with the shipped sky settings: their mean flux
// is the drawn light (from the same stars drawn a thousand times brighter without noise), and the
// reported signal-to-noise the scatter that the fluxes show.
TEST(ApertureMeasurementTest, FaintStarsReadTheirDrawnLightWithTheShippedSky) {
  constexpr double kNoiselessGain = 1e12;  // the drawn stars carry no photon noise
  constexpr int kGrid = 20, kSpacing = 30, kSide = kGrid * kSpacing;
  std::vector<varnu::test::TestStar> stars, bright;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      stars.push_back({i * kSpacing + 15.0, j * kSpacing + 15.0, 17.0});
      bright.push_back({i * kSpacing + 15.0, j * kSpacing + 15.0, 17000.0});
    }
  const TestFrame noisy = StarField(kSide, kSide, stars, 36, 1.5, 1000.0, 5.0);
  const TestFrame clean = StarField(kSide, kSide, bright, 36, 1.5, 1000.0, 0.0);
  ApertureSettings fixedSky = Circle(3.0);
  fixedSky.members[0].annulusGap = -1000.0;
  double truth = 0.0, sum = 0.0, squares = 0.0, snr = 0.0;
  for (const auto& s : stars) {
    const double x = s.x + 0.5, y = s.y + 0.5;
    truth += MeasureApertureCircular(clean.view(), fixedSky, {}, x, y, 0).flux / 1000.0;
    const ApertureResult r =
        MeasureApertureCircular(noisy.view(), Circle(3.0), {}, x, y, 0, kNoiselessGain);
    sum += r.flux, squares += r.flux * r.flux, snr += r.snr;
  }
  const double n = static_cast<double>(stars.size());
  const double mean = sum / n;
  const double scatter = std::sqrt((squares - n * mean * mean) / (n - 1.0));
  ASSERT_GT(truth / n, 150.0);
  EXPECT_NEAR(mean, truth / n, 0.025 * truth / n);
  EXPECT_NEAR(snr / n, mean / scatter, 0.1 * mean / scatter);
}
