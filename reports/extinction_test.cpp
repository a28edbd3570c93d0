#include "reports/extinction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// At a pole the altitude of a star is its declination at every time.
TEST(ExtinctionTest, AirmassTimesExtinctionPerAirmass) {
  struct Case {
    const char* name;
    double dec;
    double height;  // metres
    double coefficient;
    double expected;
  };
  const double zenith = 1.0 / (1.0 + 0.025 * std::exp(-11.0));
  const double thirty = 1.0 / (0.5 + 0.025 * std::exp(-5.5));
  const double rayleigh = std::pow(0.51, -1.3);
  const Case cases[] = {
      {"zenith at sea level", 90.0, 0.0, 0.0, zenith * (0.1451 + 0.016)},
      {"zenith with a coefficient", 90.0, 0.0, 0.2, zenith * (0.2 * rayleigh + 0.1451 + 0.016)},
      {"altitude 30 at 1500 m", 30.0, 1500.0, 0.2,
       thirty * (0.2 * rayleigh * std::exp(-1.0) + 0.1451 * std::exp(-1.5 / 7.996) + 0.016)},
  };
  for (const Case& c : cases) {
    Observatory site;
    site.latitude = 90.0;
    site.latHemisphere = 0;
    site.height = c.height;
    EXPECT_NEAR(ComputeExtinction(site, 1.7e9 + 0.25, 40.0, c.dec, c.coefficient), c.expected, 1e-6)
        << c.name;
  }
  EXPECT_EQ(ComputeExtinction(std::nullopt, 1.7e9, 40.0, 30.0, 0.2), 0.0);
}

// At 2000-01-01 12:00 UTC (Julian Date 2451545.0) the mean sidereal time at Greenwich is
// 280.46061837 degrees and it gains 360.98564736629 degrees a day. A star on the equator 60
// degrees west of the meridian of a site at 45 N stands at asin(cos 45 cos 60) above the horizon.
TEST(ExtinctionTest, MidLatitudeSiteWestOfGreenwich) {
  const double d = std::numbers::pi / 180.0;
  const double cosZ = std::cos(45.0 * d) * std::cos(60.0 * d);
  const double airmass = 1.0 / (cosZ + 0.025 * std::exp(-11.0 * cosZ));
  const double expected = airmass * (0.3 * std::pow(0.51, -1.3) * std::exp(-0.6 / 1.5) +
                                     0.1451 * std::exp(-0.6 / 7.996) + 0.016);
  Observatory site;
  site.latitude = 45.0;
  site.latHemisphere = 0;
  site.longitude = 75.0;
  site.lonHemisphere = 1;  // west
  site.height = 600.0;
  const double j2000 = 946728000.0;  // seconds since 1970
  for (const int days : {0, 1, 40}) {
    const double localSidereal = 280.46061837 + 360.98564736629 * days - 75.0;
    const double ra = std::fmod(localSidereal - 60.0 + 720.0, 360.0);
    EXPECT_NEAR(ComputeExtinction(site, j2000 + 86400.0 * days, ra, 0.0, 0.3), expected, 1e-5)
        << days;
  }
}

TEST(ExtinctionTest, SouthernLatitudeIsNegative) {
  Observatory site;
  site.latitude = 90.0;
  site.latHemisphere = 1;  // at the south pole a northern star stays below the horizon
  const double south = ComputeExtinction(site, 1.7e9, 40.0, -30.0, 0.0);
  site.latHemisphere = 0;
  EXPECT_NEAR(ComputeExtinction(site, 1.7e9, 40.0, 30.0, 0.0), south, 1e-9);
}

}  // namespace
