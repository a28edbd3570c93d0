// Af(rho) against its published definition computed with numpy, and the growth curve's
// magnitudes against photutils apertures on a generated coma.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "astrometry/aperture_measurement.h"
#include "photometry/comet_growth.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

// Each case goes through ComputeCometAfRho and into one argument string in the same order, so the
// n-th line the script prints answers the n-th entry of ours.
TEST(CometGrowthOracleTest, AfRhoFollowsThePublishedDefinition) {
  const struct {
    double aperture, r, delta, sun, mag, scale;
  } cases[] = {{20, 1.5, 0.8, -26.74, 10.2, 1.2},
               {60, 3.1, 2.4, -27.09, 14.5, 2.5},
               {8, 0.9, 0.3, -26.12, 7.0, 0.6},
               {120, 5.0, 4.2, -26.93, 17.8, 3.4}};
  std::string args;
  std::vector<AfRho> ours;
  for (const auto& c : cases) {
    ours.push_back(ComputeCometAfRho(c.aperture, c.r, c.delta, c.sun, c.mag, c.scale));
    std::ostringstream a;
    // Seventeen significant digits carry a double through text unchanged, so both sides start from
    // identical inputs.
    a.precision(17);
    a << c.aperture << ',' << c.r << ',' << c.delta << ',' << c.sun << ',' << c.mag << ','
      << c.scale << ' ';
    args += a.str();
  }
  // A'Hearn et al. (1984): Afrho = (2 delta r)^2 / rho 10^(0.4 (m_sun - m)), r in AU, delta
  // and rho in cm; rho is the aperture's projected radius.
  const char* script = R"(
au_cm = 1.495978707e13
for arg in sys.argv[1].split():
  ap, r, delta, sun, mag, scale = map(float, arg.split(','))
  theta = np.radians(ap / 2 / 3600)
  rho = delta * au_cm * np.tan(theta)
  f = 10 ** (0.4 * (sun - mag))
  afrho = (2 * delta * au_cm * r) ** 2 / rho * f
  afrho10k = (2 * delta * au_cm * r) ** 2 / 1e9 * f
  print(repr(rho / 1e5), repr(afrho), repr(afrho10k))
)";
  const auto out = varnu::test::PythonOutput("import sys\nimport numpy as np", script, {args});
  if (!out) GTEST_SKIP() << "python3-numpy is not installed";
  std::istringstream lines(*out);
  for (const AfRho& a : ours) {
    double rho = 0, afrho = 0, afrho10k = 0;
    ASSERT_TRUE(lines >> rho >> afrho >> afrho10k);
    EXPECT_NEAR(a.rhoKm, rho, 1e-6 * rho);
    // 2.512 against 10^0.4 over about 40 magnitudes: within 0.3 %.
    EXPECT_NEAR(a.afrho, afrho, 0.003 * afrho);
    // The script divides by 1e9 cm, which is 10000 km; the flux factor is the one in afrho, hence
    // the same tolerance.
    EXPECT_NEAR(a.afrho10k, afrho10k, 0.003 * afrho10k);
  }
}

constexpr int kSize = 160;
constexpr double kCentre = 80.5;  // pixel index 80 and its centre

// A 1/rho coma on a sky of 800 with Gaussian noise and three stars, each pixel the mean of
// 4 x 4 samples.
std::vector<std::uint16_t> ComaImage() {
  // The fixed seed repeats the same noise on every run with a given standard library; how
  // normal_distribution draws its values is left to the library.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 4.0);
  const struct {
    double x, y, peak;
  } stars[] = {{95.3, 70.8, 4000}, {60.2, 100.6, 2500}, {120.7, 40.1, 6000}};
  std::vector<std::uint16_t> pixels(kSize * kSize);
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      double light = 0.0;
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          const double x = i + (a + 0.5) / 4.0, y = j + (b + 0.5) / 4.0;
          // The floor of 0.5 caps a sample at 6000 counts. Without it the samples nearest the
          // nucleus, 0.18 pixels away, would reach about 17000.
          light += 3000.0 / std::max(0.5, std::hypot(x - kCentre, y - kCentre));
          // The divisor 4.5 is 2 sigma^2, so each star is a Gaussian with a sigma of 1.5 pixels.
          for (const auto& s : stars)
            light += s.peak * std::exp(-(std::pow(x - s.x, 2) + std::pow(y - s.y, 2)) / 4.5);
        }
      pixels[j * kSize + i] =
          static_cast<std::uint16_t>(std::lround(800.0 + light / 16.0 + noise(random)));
    }
  return pixels;
}

TEST(CometGrowthOracleTest, GrowthMagnitudesAgreeWithPhotutils) {
  const auto pixels = ComaImage();
  const PixelFrame frame{pixels, kSize, kSize};
  SkyBackgroundSettings sky;
  sky.removeOutliers = false;
  sky.useQuadrants = false;
  const ApertureSettings base;
  // The extinction coefficient is dropped, because the photutils magnitudes have none applied
  // either.
  const CometMeasure measure = [&](double radius, double dead, double annulus, double fixed,
                                   double) -> std::optional<CometMeasurement> {
    const ApertureSettings a = CometAperture(base, radius, dead, annulus, fixed);
    const ApertureResult r = MeasureApertureCircular(frame, a, sky, kCentre, kCentre, 0);
    // The floor of 1 keeps log10 off zero and negative fluxes, and the script applies the same
    // one. The error of 0.01 is a constant that this test does not check.
    return CometMeasurement{-2.5 * std::log10(std::max(1.0, r.flux)), 0.01, r.snr, r.sky, r.flux};
  };
  GrowthCurveInputs in;
  // Scale factor index 0 means a factor of 1 and unit 100 means pixels, so the coma radius is 40
  // pixels, inside the range of 1-pixel steps.
  in.rings = {40, 10, 20, 0, 100, 1};
  in.scale = 2.0;
  in.earthDistance = 1.0;
  in.sunDistance = 1.3;
  in.cometAltitude = 50;
  const auto curve = ComputeComaGrowthCurve(in, measure);
  ASSERT_TRUE(curve);
  ASSERT_EQ(curve->points.size(), 38u);  // 3 to 40 by 1 pixel
  const varnu::test::TempDir dir;
  const std::string path = (dir.path() / "coma.raw").string();
  // The pixels are written in the machine's own byte order, which is also how numpy reads
  // np.uint16; the rows follow one another as reshape expects.
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
  varnu::test::WriteFileBytes(path, {bytes, bytes + pixels.size() * 2});
  std::ostringstream radii;
  radii.precision(17);
  for (const auto& p : curve->points) radii << p.radiusPx << ' ';
  // The circle's one-pixel taper is photutils' circle of radius r + 0.5.
  const char* script = R"(
d = np.fromfile(sys.argv[1], dtype=np.uint16).reshape(int(sys.argv[2]), -1).astype(np.float64)
sky, c = float(sys.argv[3]), float(sys.argv[4]) - 0.5
for r in map(float, sys.argv[5].split()):
  flux = aperture_photometry(d - sky, CircularAperture((c, c), r + 0.5), method='exact')
  print(repr(-2.5 * np.log10(max(1.0, float(flux['aperture_sum'][0])))))
)";
  std::ostringstream skyText;
  skyText.precision(17);
  skyText << curve->skyLevel;
  // The script gets the sky the curve reports, so the comparison tests the aperture sums and not
  // the sky estimate. It takes 0.5 off the centre because photutils puts the middle of pixel 80 at
  // 80.0, where this code has 80.5.
  const auto out = varnu::test::PythonOutput(
      "import sys\nimport numpy as np\n"
      "from photutils.aperture import CircularAperture, aperture_photometry",
      script, {path, std::to_string(kSize), skyText.str(), std::to_string(kCentre), radii.str()});
  if (!out) GTEST_SKIP() << "python3-photutils is not installed (scripts/setup installs it)";
  std::istringstream lines(*out);
  for (const auto& p : curve->points) {
    double theirs = 0;
    ASSERT_TRUE(lines >> theirs);
    // 0.02 magnitudes is a flux difference of about 2 %.
    EXPECT_NEAR(p.magnitude, theirs, 0.02) << "radius " << p.radiusPx;
  }
  // The light of a 1/rho coma grows in proportion to the radius, so from 3 to 40 pixels the
  // magnitude must fall clearly; one magnitude is a loose bound.
  EXPECT_LT(curve->points.back().magnitude, curve->points.front().magnitude - 1.0);
}

}  // namespace
