// The aperture sums against photutils (subpixel method, 16 subpixels) and the sky annulus median
// against numpy, on the same generated pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

constexpr int kSize = 80;

enum class Profile { kGaussian, kMoffat };

// A star of peak 3000 (total light near 45000) or of peak 20 centred at (x, y) (pixel centres at
// i + 0.5), each pixel the mean of 4 x 4 samples, on a sky of 1000 with Gaussian noise of 5.
std::vector<std::uint16_t> StarImage(Profile profile, double peak, double x, double y,
                                     unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 5.0);
  std::vector<std::uint16_t> pixels(kSize * kSize);
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      double light = 0.0;
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          const double dx = i + (a + 0.5) / 4.0 - x, dy = j + (b + 0.5) / 4.0 - y;
          const double r2 = dx * dx + dy * dy;
          light += profile == Profile::kGaussian ? peak * std::exp(-r2 / (2.0 * 1.5 * 1.5))
                                                 : peak * std::pow(1.0 + r2 / 4.0, -2.5);
        }
      pixels[j * kSize + i] =
          static_cast<std::uint16_t>(std::lround(1000.0 + light / 16.0 + noise(random)));
    }
  return pixels;
}

struct Case {
  Profile profile;
  double peak;
  double x, y;
  ApertureShape shape;
};

// Per case "sky flux": the sky is numpy's median of the whole annulus for a circle (without the
// samples beyond three quartile distances of the quartiles when asked), and is then taken off;
// the other shapes take the given level. The circle's one-pixel taper is photutils' circle of
// radius a + 0.5.
const char* kScript = R"(
w = int(sys.argv[1])
for arg in sys.argv[2:]:
  path, x, y, shape, a, b, rot, gap, width, sky, clip = arg.split(',')
  x, y, a, b, rot, gap, width, sky = map(float, (x, y, a, b, rot, gap, width, sky))
  d = np.fromfile(path, dtype=np.uint16).reshape(w, w).astype(np.float64)
  centre = (x - 0.5, y - 0.5)
  theta = np.radians(rot)
  if shape == '100':
    jj, ii = np.mgrid[0:w, 0:w]
    r2 = (ii - int(x))**2 + (jj - int(y))**2
    inner, outer = int(a + gap), int(a + gap + width)
    ring = np.sort(d[(r2 >= inner * inner) & (r2 <= outer * outer)])
    if clip == '1':
      q1, q3 = ring[int(len(ring) * 0.25)], ring[int(len(ring) * 0.75)]
      ring = ring[(ring >= q1 - 3 * (q3 - q1)) & (ring <= q3 + 3 * (q3 - q1))]
    sky = ring[len(ring) // 2]
    ap = CircularAperture(centre, a + 0.5)
  elif shape == '101':
    ap = EllipticalAperture(centre, a, b, theta=theta)
  else:
    ap = RectangularAperture(centre, 2 * a, 2 * b, theta=theta)
  flux = aperture_photometry(d - sky, ap, method='subpixel', subpixels=16)['aperture_sum'][0]
  print(repr(sky), repr(float(flux)))
)";

}  // namespace

// The sums under the test's own sky settings and under the shipped ones.
class AperturePhotutilsTest : public testing::TestWithParam<bool> {};

TEST_P(AperturePhotutilsTest, SumsAndSkyAgreeWithPhotutilsAndNumpy) {
  const ApertureShape circle3{3.0, 3.0, 0.0, 2.0, 9.0, kCircularAperture};
  const ApertureShape circle6{6.0, 6.0, 0.0, 3.0, 8.0, kCircularAperture};
  const ApertureShape shaped[] = {{4.0, 3.0, 30.0, 2.0, 9.0, kEllipticalAperture},
                                  {4.0, 3.0, 45.0, 2.0, 9.0, kEllipticalAperture},
                                  {6.0, 4.0, -60.0, 2.0, 9.0, kEllipticalAperture},
                                  {6.0, 4.0, -45.0, 2.0, 9.0, kEllipticalAperture},
                                  {5.0, 5.0, 20.0, 2.0, 9.0, kRectangularAperture},
                                  {3.3, 2.2, 45.0, 2.0, 9.0, kRectangularAperture},
                                  {3.3, 2.2, -45.0, 2.0, 9.0, kRectangularAperture}};
  std::vector<Case> cases;
  for (Profile p : {Profile::kGaussian, Profile::kMoffat})
    for (double peak : {3000.0, 20.0})
      for (const auto& [x, y] : {std::pair{40.0, 40.0}, {40.5, 40.5}, {40.27, 39.81}}) {
        for (const ApertureShape& s : {circle3, circle6}) cases.push_back({p, peak, x, y, s});
        for (const ApertureShape& s : shaped) cases.push_back({p, peak, x, y, s});
      }

  const varnu::test::TempDir dir;
  SkyBackgroundSettings sky;
  if (!GetParam()) {
    sky.removeOutliers = false;
    sky.useQuadrants = false;
  }
  std::vector<std::string> args = {std::to_string(kSize)};
  std::vector<ApertureResult> ours;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const auto pixels = StarImage(c.profile, c.peak, c.x, c.y, static_cast<unsigned>(k + 1));
    const std::string path = (dir.path() / ("star" + std::to_string(k) + ".raw")).string();
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    varnu::test::WriteFileBytes(path, {bytes, bytes + pixels.size() * sizeof(std::uint16_t)});
    ApertureSettings settings;
    settings.members = {c.shape, c.shape};
    const PixelFrame frame{pixels, kSize, kSize};
    ours.push_back(c.shape.shape == kCircularAperture
                       ? MeasureApertureCircular(frame, settings, sky, c.x, c.y, 0)
                       : MeasureApertureElliptical(frame, settings, sky, c.x, c.y, 0));
    std::ostringstream arg;
    arg.precision(17);
    arg << path << ',' << c.x << ',' << c.y << ',' << c.shape.shape << ',' << c.shape.semiAxisA
        << ',' << c.shape.semiAxisB << ',' << c.shape.rotation << ',' << c.shape.annulusGap << ','
        << c.shape.annulusOuter << ',' << ours.back().sky << ',' << sky.removeOutliers;
    args.push_back(arg.str());
  }
  const auto out = varnu::test::PythonOutput(
      "import sys\nimport numpy as np\n"
      "from photutils.aperture import CircularAperture, EllipticalAperture, "
      "RectangularAperture, aperture_photometry",
      kScript, args);
  if (!out) GTEST_SKIP() << "python3-photutils is not installed (scripts/setup installs it)";
  std::istringstream lines(*out);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    double theirSky = 0.0, theirFlux = 0.0;
    ASSERT_TRUE(lines >> theirSky >> theirFlux) << "case " << k;
    const std::string name = "case " + std::to_string(k) + " shape " +
                             std::to_string(c.shape.shape) + " at " + std::to_string(c.x) + ", " +
                             std::to_string(c.y) + " turned " + std::to_string(c.shape.rotation);
    if (c.shape.shape == kCircularAperture) {
      EXPECT_EQ(ours[k].skyMedian, theirSky) << name;
      // The taper and photutils' wider circle differ by the noise of the edge pixels.
      if (c.peak > 1000.0) {
        EXPECT_NEAR(ours[k].flux, theirFlux, 0.005 * theirFlux) << name;
      }
    } else {
      EXPECT_NEAR(ours[k].flux, theirFlux, 0.001 * std::abs(theirFlux)) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SkySettings, AperturePhotutilsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Shipped" : "WholeRingUnclipped");
                         });
