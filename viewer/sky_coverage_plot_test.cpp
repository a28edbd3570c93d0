#include "viewer/sky_coverage_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "tests/python_oracle.h"

namespace {

// The window's default control: 720 x 360 plot pixels, two per degree.
const SkyPlotArea kArea = SkyCoveragePlotArea(798, 420);

TEST(SkyCoveragePlotTest, AreaLiesInsideTheMargins) {
  EXPECT_EQ(kArea.left, 66);
  EXPECT_EQ(kArea.top, 12);
  EXPECT_EQ(kArea.width, 798 - 66 - 12);
  EXPECT_EQ(kArea.height, 420 - 12 - 48);
}

TEST(SkyCoveragePlotTest, RightAscensionGrowsLeftAndDeclinationUp) {
  struct Case {
    double ra, dec, x, y;
  } cases[] = {
      {0.0, 0.0, 786.0, 192.0},      // 0 h on the right edge
      {359.9, 0.0, 66.2, 192.0},     // just short of 24 h on the left edge
      {180.0, 90.0, 426.0, 12.0},    // the pole at the top
      {90.0, -90.0, 606.0, 372.0},   // 6 h, the south pole at the bottom
      {270.0, -45.0, 246.0, 282.0},  // 18 h
  };
  for (const Case& c : cases) {
    const SkyPlotPoint p = SkyToPlot(kArea, c.ra, c.dec);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.ra;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.dec;
    const SkyPosition back = PlotToSky(kArea, p.x, p.y);
    EXPECT_NEAR(back.ra, c.ra, 1e-9);
    EXPECT_NEAR(back.dec, c.dec, 1e-9);
  }
}

TEST(SkyCoveragePlotTest, ClicksCountOnlyInsideThePlotArea) {
  const int right = kArea.left + kArea.width, bottom = kArea.top + kArea.height;
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{kArea.left, kArea.top, true}, {right, bottom, true},
               {kArea.left - 1, 100, false},  {right + 1, 100, false},
               {300, kArea.top - 1, false},   {300, bottom + 1, false},
               {20, bottom + 20, false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsInsidePlot(kArea, c.x, c.y), c.inside) << c.x << "," << c.y;
  // A window too small for a plot has no inside.
  const SkyPlotArea none = SkyCoveragePlotArea(70, 50);
  EXPECT_FALSE(IsInsidePlot(none, none.left, none.top));
}

TEST(SkyCoveragePlotTest, GalacticPlaneAgreesWithAstropy) {
  std::vector<double> longitudes;
  std::vector<std::string> args;
  for (int l = 0; l < 360; l += 15) {
    longitudes.push_back(l);
    args.push_back(std::to_string(l));
  }
  const auto out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.coordinates import SkyCoord, FK5\nimport astropy.units as u",
      "for a in sys.argv[1:]:\n"
      "    c = SkyCoord(l=float(a)*u.deg, b=0*u.deg, frame='galactic')"
      ".transform_to(FK5(equinox='J2000'))\n"
      "    print('%.8f %.8f' % (c.ra.deg, c.dec.deg))\n",
      args);
  if (!out) GTEST_SKIP() << "astropy is not installed";
  std::istringstream lines(*out);
  for (double l : longitudes) {
    double ra = 0, dec = 0;
    ASSERT_TRUE(lines >> ra >> dec) << l;
    const SkyPosition p = GalacticPlaneAt(l);
    EXPECT_GE(p.ra, 0.0);
    EXPECT_LT(p.ra, 360.0);
    EXPECT_NEAR(std::remainder(p.ra - ra, 360.0), 0.0, 0.01) << l;
    EXPECT_NEAR(p.dec, dec, 0.01) << l;
  }
}

// Every point of the plane lies 90 degrees from the north galactic pole, none on its far side.
TEST(SkyCoveragePlotTest, GalacticPlaneIsTheGreatCircleAroundThePole) {
  constexpr double kDeg = M_PI / 180.0;
  const double poleRa = 192.859508 * kDeg, poleDec = 27.128336 * kDeg;
  for (double l = 0.5; l < 360.0; l += 7.0) {
    const SkyPosition p = GalacticPlaneAt(l);
    const double cosSep =
        std::sin(poleDec) * std::sin(p.dec * kDeg) +
        std::cos(poleDec) * std::cos(p.dec * kDeg) * std::cos(p.ra * kDeg - poleRa);
    EXPECT_NEAR(cosSep, 0.0, 1e-9) << l;
  }
}

TEST(SkyCoveragePlotTest, GalacticPlaneBreaksOnceWhereItWrapsAndPassesTheCentre) {
  const std::vector<SkyPlotSegment> segments = GalacticPlaneSegments(kArea);
  // One point per column; every neighbour pair but the one across 0 h is joined.
  EXPECT_EQ(segments.size(), static_cast<std::size_t>(kArea.width - 2));
  for (const SkyPlotSegment& s : segments) {
    EXPECT_LT(2 * std::abs(s.to.x - s.from.x), kArea.width);
    EXPECT_LT(2 * std::abs(s.to.y - s.from.y), kArea.height);
  }
  const SkyPixel centre = SkyToPixel(kArea, 266.405, -28.936);
  bool passes = false;
  for (const SkyPlotSegment& s : segments)
    passes |= std::abs(s.from.x - centre.x) <= 1 && std::abs(s.from.y - centre.y) <= 1;
  EXPECT_TRUE(passes);
}

TEST(SkyCoveragePlotTest, EclipticCrossesTheEquatorAtTheEquinoxesAndPeaksAtTheSolstices) {
  const std::vector<SkyPixel> line = EclipticLine(kArea);
  ASSERT_EQ(line.size(), static_cast<std::size_t>(kArea.width));
  for (std::size_t u = 0; u < line.size(); ++u)
    ASSERT_EQ(line[u].x, kArea.left + static_cast<int>(u));
  struct Case {
    int column;
    double ra, dec;
  } cases[] = {{0, 360.0, 0.0},
               {kArea.width / 4, 270.0, -23.5},
               {kArea.width / 2, 180.0, 0.0},
               {3 * kArea.width / 4, 90.0, 23.5}};
  const double pixel = 180.0 / kArea.height;
  for (const Case& c : cases) {
    const SkyPixel p = line[static_cast<std::size_t>(c.column)];
    const SkyPosition sky = PlotToSky(kArea, p.x, p.y);
    EXPECT_NEAR(sky.ra, c.ra, 1e-9) << c.column;
    EXPECT_NEAR(sky.dec, c.dec, pixel) << c.column;
  }
}

TEST(SkyCoveragePlotTest, FootprintsOnlyForKnownCentresWithTheCurrentOneHighlighted) {
  CoverageDatasets list;
  list.datasets = {{std::nullopt, std::nullopt},
                   {30.0, 10.0},
                   {45.0, std::nullopt},
                   {std::nullopt, -5.0},
                   {200.0, -40.0}};
  struct Case {
    int current;
    int highlighted;  // index among the footprints, -1 for none
  } cases[] = {{4, 1}, {1, 0}, {0, -1}, {2, -1}, {-1, -1}, {9, -1}};
  for (const Case& c : cases) {
    list.current = c.current;
    const std::vector<SkyFootprint> f = CoverageFootprints(list);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].ra, 30.0);
    EXPECT_EQ(f[1].dec, -40.0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(f[i].highlighted, i == c.highlighted) << c.current;
  }
}

}  // namespace
