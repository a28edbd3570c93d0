/*
 * Measures the same three stars on two frames with different pointings and expects matching
 * positions and magnitudes, which holds only if each frame is measured through its own plate
 * solution.
 */
#include "photometry/comp_star_measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "astrometry/test_star_field.h"
#include "tests/simple_plate.h"

namespace {

using varnu::test::SimplePlate;
using varnu::test::StarField;
using varnu::test::TestStar;

constexpr double kRa = 150.0, kDec = 20.0;

// Three stars; the second frame points 8 px further right and 5 px further up, which its own
// plate solution says.
TEST(CompStarMeasurementTest, EachFrameIsMeasuredWhereItsOwnPlatePutsTheStars) {
  const std::vector<TestStar> stars = {{30, 30, 3000}, {70, 40, 1500}, {45, 72, 800}};
  std::vector<TestStar> shifted = stars;
  // The star at (30, 30) moves to (22, 35), and the second plate's reference point moves alike,
  // from (50, 50) to (42, 55), so the sky positions stay the same.
  for (TestStar& s : shifted) s.x -= 8, s.y += 5;
  const auto first = StarField(100, 100, stars, 1);
  const auto second = StarField(100, 100, shifted, 2);
  const WCSSolution firstPlate = SimplePlate(50, 50, kRa, kDec);
  const WCSSolution secondPlate = SimplePlate(42, 55, kRa, kDec);
  std::vector<ComparisonEntry> entries;
  for (const TestStar& s : stars) {
    ComparisonEntry e;
    const SkyPosition sky = firstPlate.PixelToSky(s.x + 0.5, s.y + 0.5);
    e.ra = sky.ra;
    e.dec = sky.dec;
    // Magnitudes follow the amplitudes with one constant offset, so leaving out a different star
    // each time gives nearly the same zero point.
    e.magnitude = 15.0 - 2.5 * std::log10(s.amplitude);
    entries.push_back(e);
  }
  CompStarMeasureSetup setup;
  setup.solution = firstPlate;
  for (ApertureShape& m : setup.aperture.members) m.semiAxisA = m.semiAxisB = 5.0;
  const auto a = MeasureCompStarFrame(setup, {first.view(), 0.0, firstPlate}, entries);
  const auto b = MeasureCompStarFrame(setup, {second.view(), 60.0, secondPlate}, entries);
  ASSERT_EQ(a.size(), entries.size());
  ASSERT_EQ(b.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ASSERT_TRUE(a[i] && b[i]) << i;
    // A step in right ascension shrinks by the cosine of the declination; without the factor the
    // distance would be overstated.
    const double dRa = (b[i]->ra - a[i]->ra) * std::cos(kDec * std::numbers::pi / 180.0) * 3600.0;
    const double dDec = (b[i]->dec - a[i]->dec) * 3600.0;
    EXPECT_LT(std::hypot(dRa, dDec), 0.2) << i;
    EXPECT_NEAR(b[i]->magnitude, a[i]->magnitude, 0.05) << i;
    EXPECT_EQ(b[i]->time, 60.0);
  }
}

}  // namespace
