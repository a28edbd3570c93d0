#include "satellites/iod_site.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/python_oracle.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// ERFA's geodetic conversion on the same ellipsoid, turned by its own sidereal time.
const char kSiteOracle[] = R"(
e2 = 0.0066943805181245335
f = 1 - math.sqrt(1 - e2)
args = list(map(float, sys.argv[1:]))
for i in range(0, len(args), 4):
    lat, lon, h, jd = args[i:i + 4]
    x, y, z = erfa.gd2gce(1.0, f, math.radians(lon), math.radians(lat), h / 6378135.0)
    g = erfa.gmst82(jd, 0.0)
    print('%.15f %.15f %.15f' % (x * math.cos(g) - y * math.sin(g), x * math.sin(g) + y * math.cos(g), z))
)";

TEST(IodSiteTest, PositionAgreesWithErfa) {
  const struct {
    double latitude, longitude, altitude, jd;
  } sites[] = {{50.0, 10.0, 300.0, 2460310.75},
               {-35.5, -120.25, 120.0, 2460400.1},
               {0.0, 359.5, 0.0, 2451545.0},
               {89.9, -725.0, 4200.0, 2455000.3}};
  std::vector<std::string> args;
  for (const auto& s : sites)
    for (double v : {s.latitude, s.longitude, s.altitude, s.jd}) {
      char text[40];
      std::snprintf(text, sizeof text, "%.10f", v);
      args.push_back(text);
    }
  const auto output = varnu::test::PythonOutput("import sys, math\nimport erfa", kSiteOracle, args);
  if (!output) GTEST_SKIP() << "python3-erfa is missing";
  std::istringstream in(*output);
  for (const auto& s : sites) {
    SCOPED_TRACE(s.latitude);
    double x, y, z;
    ASSERT_TRUE(in >> x >> y >> z);
    IodSite site{s.latitude, s.longitude, s.altitude, s.jd};
    site.Normalize();
    EXPECT_DOUBLE_EQ(site.latitude, s.latitude * kDegree);
    EXPECT_GE(site.longitude, 0);
    EXPECT_LT(site.longitude, 360);
    EXPECT_NEAR(std::remainder(site.longitude - s.longitude, 360.0), 0, 1e-9);
    site.ComputePosition();
    EXPECT_NEAR(site.x, x, 1e-9);
    EXPECT_NEAR(site.y, y, 1e-9);
    EXPECT_NEAR(site.z, z, 1e-9);
  }
}

}  // namespace
