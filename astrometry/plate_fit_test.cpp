/*
 * Checks the plate fit against astropy and against small cases worked out by hand. The first test
 * runs a Python script for star and grid positions, fits the stars with FitPlateSolution and then
 * measures the fitted model on the grid, which the fit never sees. The mirrored field needs no
 * Python: its sky positions come from StandardToSky, so the fit has to recover a known rotation.
 * ModelSky and SeparationArcsec turn a fitted model into an error on the sky for both tests, and
 * the last two tests compare the search and the polynomial terms with literal numbers.
 */
#include "astrometry/plate_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

#include "tests/python_oracle.h"

namespace {

constexpr double kScale = 1.5;  // arcseconds per pixel

// One output line of the script: a pixel index counted from zero, as all_pix2world is called with
// origin 0, and the sky position in degrees.
struct OraclePoint {
  double px, py, ra, dec;
};

// A TAN-SIP field: 30 star positions, then a 9 x 9 grid, each as pixel index and sky position.
const char kFieldScript[] = R"(
c, s = math.cos(math.radians(20)), math.sin(math.radians(20))
w = astropy.wcs.WCS(naxis=2)
w.wcs.ctype = ['RA---TAN-SIP', 'DEC--TAN-SIP']
w.wcs.crpix = [512.5, 480.5]
w.wcs.crval = [150.3, 25.7]
k = 1.5 / 3600
w.wcs.cd = [[k * c, -k * s], [k * s, k * c]]
a = numpy.zeros((3, 3)); b = numpy.zeros((3, 3))
a[2, 0], a[1, 1], a[0, 2] = 1e-6, -5e-7, 3e-7
b[2, 0], b[1, 1], b[0, 2] = -4e-7, 3e-7, 8e-7
w.sip = astropy.wcs.Sip(a, b, None, None, w.wcs.crpix)
rng = numpy.random.default_rng(11)
stars = rng.uniform(20, 1000, size=(30, 2))
g = numpy.linspace(0, 1023, 9)
grid = numpy.array([(x, y) for y in g for x in g])
for p in numpy.vstack([stars, grid]):
    ra, dec = w.all_pix2world([p], 0)[0]
    print('%.9f %.9f %.13f %.13f' % (p[0], p[1], ra, dec))
)";

// Takes the chord between the two unit vectors and turns it into an angle with 2 asin(chord / 2).
// This keeps its digits for tiny separations, where the arccosine of a dot product would round
// them away.
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double d = std::numbers::pi / 180;
  const double dx = std::cos(dec1 * d) * std::cos(ra1 * d) - std::cos(dec2 * d) * std::cos(ra2 * d);
  const double dy = std::cos(dec1 * d) * std::sin(ra1 * d) - std::cos(dec2 * d) * std::sin(ra2 * d);
  const double dz = std::sin(dec1 * d) - std::sin(dec2 * d);
  return 2 * std::asin(std::sqrt(dx * dx + dy * dy + dz * dz) / 2) / d * 3600;
}

// Maps plate arcseconds to sky degrees. The model holds minus eta, so the sign is turned only
// after Evaluate has added its higher terms to the linear part; turning it earlier would give
// those terms the wrong sign. StandardToSky then replaces p in place.
std::array<double, 2> ModelSky(const PlateModel& m, double x, double y) {
  std::array<double, 2> p = {m.xi[0] + m.xi[1] * x + m.xi[2] * y,
                             m.eta[0] + m.eta[1] * x + m.eta[2] * y};
  m.Evaluate(x, y, p);
  p[1] = -p[1];
  StandardToSky(p, m.ra0, m.dec0);
  return p;
}

TEST(PlateFitTest, FitsTanSipFieldLikeAstropy) {
  const auto output = varnu::test::PythonOutput("import math, numpy, astropy.wcs", kFieldScript);
  if (!output) GTEST_SKIP() << "python3 with astropy is missing";
  std::vector<OraclePoint> points;
  std::istringstream in(*output);
  for (OraclePoint p; in >> p.px >> p.py >> p.ra >> p.dec;) points.push_back(p);
  // Reading stops at the first line that does not parse, so this count also catches output that
  // was cut short.
  ASSERT_EQ(points.size(), 30u + 81u);

  std::vector<PlateFitStar> stars;
  std::vector<PlateFitReference> refs;
  for (std::size_t i = 0; i < 30; ++i) {
    stars.push_back({points[i].px * kScale, points[i].py * kScale, 0});
    refs.push_back({points[i].ra, points[i].dec, 1200});
  }
  PlateFitParams params;
  params.ra0 = 150.31;  // near the centre, not on the plate's own tangent point
  params.dec0 = 25.69;
  params.matchTolerance = 3.0;
  for (double order : {1.0, 2.0}) {
    PlateModel model;
    // The order is an input that the caller sets in the model before the fit; the coefficients and
    // the tangent point come back in the same object.
    model.order = order;
    const PlateFitResult fit = FitPlateSolution(stars, 30, model, params, refs);
    SCOPED_TRACE(order);
    EXPECT_EQ(fit.matched, 30);
    EXPECT_EQ(model.ra0, params.ra0);
    if (order < 2) {
      // At 500 pixels from the reference pixel the 1e-6 term alone moves a star by 0.25 pixel,
      // about 0.4 arcseconds, which a linear model cannot fully absorb.
      EXPECT_GT(fit.rmsTotal, 0.05);  // the distortion shows
      continue;
    }
    EXPECT_LT(fit.rmsTotal, 0.05);
    EXPECT_NEAR(fit.rmsTotal, std::hypot(fit.rmsXi, fit.rmsEta), 1e-12);
    // Index 30 is the first grid point. The grid runs from 0 to 1023, slightly beyond the 20 to
    // 1000 range of the stars, so the edges test the model outside the fitted area.
    for (std::size_t i = 30; i < points.size(); ++i) {
      const auto sky = ModelSky(model, points[i].px * kScale, points[i].py * kScale);
      EXPECT_LT(SeparationArcsec(sky[0], sky[1], points[i].ra, points[i].dec) / kScale, 1e-6)
          << points[i].px << " " << points[i].py;
    }
  }
}

TEST(PlateFitTest, ThreeStarsOfAMirroredRotatedField) {
  // (x, y) in arcseconds -> (xi, -eta) by a rotation and the mirror of the -eta axis.
  const double a = 0.3, s = 1.0 / 3600;
  std::vector<PlateFitStar> stars = {{10, 20, 0}, {300, -40, 0}, {-300, 500, 0}};
  std::vector<PlateFitReference> refs;
  for (const PlateFitStar& st : stars) {
    std::array<double, 2> p = {s * (-std::cos(a) * st.x + std::sin(a) * st.y),
                               -s * (std::sin(a) * st.x + std::cos(a) * st.y)};
    StandardToSky(p, 80, -30);
    refs.push_back({p[0], p[1], 1000});
  }
  refs.push_back({80.5, -30.5, 900});  // far away, never matched
  PlateFitParams params{80, -30, 1.21, 0.5, 0, 0};
  PlateModel model;
  const PlateFitResult fit = FitPlateSolution(stars, 3, model, params, refs);
  EXPECT_EQ(fit.matched, 3);
  EXPECT_NEAR(fit.rmsTotal, 0, 1e-6);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const auto sky = ModelSky(model, stars[i].x, stars[i].y);
    EXPECT_LT(SeparationArcsec(sky[0], sky[1], refs[i].ra, refs[i].dec), 1e-6) << i;
  }

  // Squared separations that differ by more than the ratio never pair up.
  std::vector<PlateFitStar> stretched = stars;
  // A stretch by 1.2 makes squared separations 1.44 times as large: too much for the first ratio,
  // but within the 1.6 set below.
  for (PlateFitStar& st : stretched) st.x *= 1.2, st.y *= 1.2;
  PlateModel none;
  none.order = 0;
  EXPECT_EQ(FitPlateSolution(stretched, 3, none, params, refs).matched, 0);
  params.separationRatio = 1.6;
  EXPECT_EQ(FitPlateSolution(stretched, 3, none, params, refs).matched, 3);
}

TEST(PlateFitTest, NearestReferenceSearchesBothSides) {
  const std::vector<StandardPoint> refs = {
      {-0.5, 0.0}, {-0.02, 0.3}, {-0.01, 0.0}, {0.03, 0.0}, {0.5, 0.0}};
  struct Case {
    double x, y, tolerance;
    std::int32_t index;
    double distance;
  };
  // With nothing inside the tolerance the index is -1 and the distance comes back as the tolerance
  // itself: in the last row the closest point is 0.01 away, beyond 0.005.
  const Case cases[] = {
      {0.0, 0.0, 1.0, 2, 0.01},     // just below zero
      {0.02, 0.0, 1.0, 3, 0.01},    // just above
      {-0.02, 0.29, 1.0, 1, 0.01},  // the nearest in x is not the nearest
      {0.0, 0.0, 0.005, -1, 0.005},
  };
  for (const Case& c : cases) {
    const NearestReference n = FindNearestReference(refs, c.x, c.y, c.tolerance);
    EXPECT_EQ(n.index, c.index) << c.x << " " << c.y;
    EXPECT_NEAR(n.distance, c.distance, 1e-12) << c.x << " " << c.y;
  }
}

TEST(PlateFitTest, MonomialsAndHigherTerms) {
  std::array<double, 10> m{};
  ComputeMonomials(m, 2, 3, 3);
  // The order is 1, x, y, x², xy, y², x³, x²y, xy², y³, here for x = 2 and y = 3.
  EXPECT_EQ(m, (std::array<double, 10>{1, 2, 3, 4, 6, 9, 8, 12, 18, 27}));
  PlateModel model;
  for (std::size_t k = 0; k < 10; ++k) model.xi[k] = model.eta[k] = 1;
  // The start value of 0.5 shows that Evaluate adds to what is there and does not overwrite it.
  std::array<double, 2> out = {0.5, 0};
  model.Evaluate(2, 3, out);  // order 1 adds nothing
  EXPECT_EQ(out, (std::array<double, 2>{0.5, 0}));
  model.order = 3;
  model.Evaluate(2, 3, out);
  // The constant and linear terms are left to the caller, so the sum is 4 + 6 + 9 + 8 + 12 + 18 +
  // 27 = 84. These values are exact in binary, which allows the plain equality.
  EXPECT_EQ(out, (std::array<double, 2>{0.5 + 84, 84}));
}

}  // namespace
