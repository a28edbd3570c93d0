#include "reports/extinction.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(ExtinctionTest, SouthernLatitudeIsNegative) {
  Observatory site;
  site.latitude = 90.0;
  site.latHemisphere = 1;  // at the south pole a northern star stays below the horizon
  const double south = ComputeExtinction(site, 1.7e9, 40.0, -30.0, 0.0);
  site.latHemisphere = 0;
  EXPECT_NEAR(ComputeExtinction(site, 1.7e9, 40.0, 30.0, 0.0), south, 1e-9);
}

}  // namespace
