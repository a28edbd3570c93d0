#include "satellites/sun_terminator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time_conversions.h"

namespace {

TEST(SunTerminator, SiderealTimeAtKnownInstants) {
  // 2000-01-01 12:00 UT is the epoch of the expression; 1987-04-10 0h UT is 13h10m46.3668s.
  EXPECT_NEAR(PlotSatSiderealTime(MakeTime64Utc(2000, 1, 1, 12, 0, 0)), 280.46061837, 1e-6);
  EXPECT_NEAR(PlotSatSiderealTime(MakeTime64Utc(1987, 4, 10, 0, 0, 0)), 197.693195, 1e-5);
}

TEST(SunTerminator, SolsticeSubsolarPointAndDarkPole) {
  SunTerminator sun;
  // June solstice 2024-06-20 20:51 UTC: the Sun over the tropic of Cancer, the south pole dark.
  ASSERT_TRUE(ComputeTerminator(MakeTime64Utc(2024, 6, 20, 20, 51, 0), sun));
  EXPECT_NEAR(sun.subsolarLatitude, 23.44, 0.01);
  // 20:51 UTC is local noon near 180 - 12.75 x 15 (less the equation of time, -1.6 minutes).
  EXPECT_NEAR(sun.subsolarLongitude, -132.4, 0.5);
  ASSERT_EQ(sun.night.size(), 363u);
  EXPECT_EQ(sun.night.front().latitude, -90.0);
  EXPECT_EQ(sun.night.back().latitude, -90.0);
  EXPECT_EQ(sun.night.front().longitude, -180.0);
  EXPECT_EQ(sun.night.back().longitude, 180.0);
  // 90 degrees from the subsolar meridian the terminator crosses the equator.
  const int l = static_cast<int>(std::lround(sun.subsolarLongitude + 90));
  EXPECT_NEAR(sun.latitudes[l + 180], 0.0, 1.0);
}

TEST(SunTerminator, NearAnEquinoxThePolygonStillClosesThroughOnePole) {
  struct Case {
    double dec;
    double pole;
  } cases[] = {{1e-7, -90.0}, {-1e-7, -90.0}, {0.0, -90.0}, {0.5, -90.0}, {-0.5, 90.0}};
  for (const Case& c : cases) {
    const SunTerminator sun = TerminatorFor(30.0, c.dec, 100.0);
    ASSERT_EQ(sun.night.size(), 363u);
    EXPECT_EQ(sun.night.front().latitude, c.pole) << c.dec;
    EXPECT_EQ(sun.night.back().latitude, c.pole) << c.dec;
    for (double lat : sun.latitudes) {
      ASSERT_TRUE(std::isfinite(lat));
      ASSERT_LE(std::fabs(lat), 90.0);
    }
  }
  // The terminator runs almost along the two meridians 90 degrees from the Sun.
  const SunTerminator sun = TerminatorFor(30.0, 1e-7, 100.0);
  EXPECT_GT(std::fabs(sun.latitudes[sun.subsolarLongitude > 0 ? 10 : 350]), 89.0);
}

}  // namespace
