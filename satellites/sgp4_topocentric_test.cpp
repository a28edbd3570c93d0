#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "satellites/low_precision_sun_moon.h"
#include "satellites/observer_position.h"
#include "satellites/sat_oracle_script.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_test_lines.h"
#include "satellites/topocentric_reductions.h"
#include "tests/python_oracle.h"
#include "tests/run_ports_double.h"

namespace {

using sat_test::TleFields;
using Vec = std::array<double, 3>;

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
constexpr double kArcsec = kDegree / 3600;

// skyfield's places of the python3-sgp4 satellite; the Sun and the Moon by ERFA, seen from the
// site.
const char kOracle[] = R"(
sat = EarthSatellite(sys.argv[1], sys.argv[2], ts=ts)
site = program_site(*map(float, sys.argv[3:6]))
for jd in map(float, sys.argv[6:]):
    a1, d1, sat_alt, sat_az, km = sky_place(sat, site, jd)
    a2, d2 = sky_place(sat, site, jd + 1e-5)[:2]
    rate = erfa.seps(a1, d1, a2, d2) * 3437.7467707849396 / 0.0144 * 60
    pa = math.degrees(erfa.pas(a1, d1, a2, d2)) % 360
    print(' '.join('%.12f' % x for x in (a1, d1, rate, pa, sat_alt, sat_az) + sun_and_moon(site, jd)))
)";

struct Oracle {
  double ra, dec, rate, pa, satAlt, satAz, sunAlt, sunAz, moonAlt, moonAz;
};

struct SiteCase {
  const char* name;
  TleFields tle;
  double latitude, longitude, height;
  std::vector<double> daysAfterEpoch;
};

TleFields Geostationary() {
  TleFields f;
  f.catalog = 28884;
  f.inclination = 0.05;
  f.node = 80.0;
  f.eccentricity = 2300;
  f.argPerigee = 300.0;
  f.meanAnomaly = 95.0;
  f.meanMotion = 1.00271;
  f.bstar = " 00000+0";
  return f;
}

double AngleDifference(double a, double b) {
  return std::remainder(a - b, 2 * kPi);
}

TEST(Sgp4TopocentricTest, AgreesWithSkyfield) {
  const SiteCase cases[] = {
      {"ISS-like from the north-east", TleFields{}, 40.4, 15.7, 650.0, {0.01, 0.13, 0.52, 2.3}},
      {"geostationary from the south-west", Geostationary(), -33.9, -70.7, 2200.0, {0.2, 1.7}},
  };
  for (const SiteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sgp4Satellite sat;
    const std::string l1 = sat_test::Line1(c.tle), l2 = sat_test::Line2(c.tle);
    ASSERT_EQ(ParseTLELines(l1, l2, sat), 0);
    std::vector<std::string> args = {l1, l2, std::to_string(c.latitude),
                                     std::to_string(c.longitude), std::to_string(c.height)};
    char text[40];
    for (double d : c.daysAfterEpoch) {
      std::snprintf(text, sizeof text, "%.10f", sat.epoch + d);
      args.push_back(text);
    }
    const auto output = varnu::test::PythonOutput(
        sat_test::kSkyfieldImports, std::string(sat_test::kSkyfieldHelpers) + kOracle, args);
    if (!output) GTEST_SKIP() << "python3-skyfield or python3-erfa is missing";
    std::istringstream in(*output);
    for (double d : c.daysAfterEpoch) {
      SCOPED_TRACE(d);
      Oracle o;
      ASSERT_TRUE(in >> o.ra >> o.dec >> o.rate >> o.pa >> o.satAlt >> o.satAz >> o.sunAlt >>
                  o.sunAz >> o.moonAlt >> o.moonAz);
      std::snprintf(text, sizeof text, "%.10f", sat.epoch + d);
      const double jd = std::stod(text);
      Vec observer, later, position;
      ObserverLonLat lonLat, lonLatLater;
      ObserverGeocentricPosition(c.latitude, c.longitude, c.height, jd, observer, lonLat);
      ObserverGeocentricPosition(c.latitude, c.longitude, c.height, jd + 1e-5, later, lonLatLater);
      double ra, dec, range, rate, pa;
      std::uint8_t shadow;
      TopocentricAltAz altAz;
      const ObserverSite site{c.latitude, c.longitude};
      ASSERT_TRUE(sat.ComputeTopocentric(jd, observer, &later, position, lonLat, ra, dec, range,
                                         shadow, altAz, rate, pa, site));
      // TEME is the true equator: the nutation and the equation of the equinoxes count.
      EXPECT_NEAR(AngleDifference(ra * kDegree, o.ra) * std::cos(o.dec), 0, kArcsec);
      EXPECT_NEAR(dec * kDegree - o.dec, 0, kArcsec);
      EXPECT_NEAR(rate, o.rate, 1e-3 * o.rate);
      EXPECT_NEAR(std::remainder(pa - o.pa, 360.0), 0, 0.05);
      // The satellite to an arcsecond, the low-precision Sun to 0.05 degree and the program's
      // Moon to 0.1, seen from the site: from the Earth's centre it stands up to a degree higher.
      const struct {
        const char* body;
        AzimuthAltitude ours;
        double alt, az, tolerance;
      } bodies[] = {{"satellite", altAz[0], o.satAlt, o.satAz, 1.0 / 3600},
                    {"Sun", altAz[1], o.sunAlt, o.sunAz, 0.05},
                    {"Moon", altAz[2], o.moonAlt, o.moonAz, 0.1}};
      for (const auto& b : bodies) {
        EXPECT_NEAR(b.ours.altitude, b.alt, b.tolerance * kDegree) << b.body;
        EXPECT_NEAR(AngleDifference(b.ours.azimuth, b.az) * std::cos(b.alt), 0,
                    b.tolerance * kDegree)
            << b.body;
      }
      // Without a site the Moon comes from the propagator's own series, seen from the observer.
      ASSERT_FALSE(sat.ComputeTopocentric(jd, observer, &later, position, lonLat, ra, dec, range,
                                          shadow, altAz, rate, pa, std::nullopt));
      EXPECT_NEAR(altAz[2].altitude, o.moonAlt, 0.1 * kDegree);
      EXPECT_NEAR(rate, o.rate, 1e-3 * o.rate);
    }
  }
}

TEST(Sgp4TopocentricTest, SiderealTimeAndObserverPosition) {
  const char script[] = "for jd in map(float, sys.argv[1:]): print('%.15f' % erfa.gmst82(jd, 0.0))";
  const std::vector<std::string> jds = {"2451545.0", "2460310.75", "2469000.123456", "2440000.9"};
  const auto output = varnu::test::PythonOutput("import sys, erfa", script, jds);
  if (!output) GTEST_SKIP() << "python3-erfa is missing";
  std::istringstream in(*output);
  for (const std::string& jd : jds) {
    double expected;
    ASSERT_TRUE(in >> expected);
    EXPECT_NEAR(AngleDifference(Sgp4SiderealTime(std::stod(jd)), expected), 0, 1e-9) << jd;
  }
  // The Julian Date near 2460310.75 whose sidereal time is 0.
  double jd = 2460310.75;
  for (int i = 0; i < 5; ++i) jd -= std::remainder(Sgp4SiderealTime(jd), 2 * kPi) / (2 * kPi);
  ASSERT_NEAR(std::remainder(Sgp4SiderealTime(jd), 2 * kPi), 0, 1e-9);
  const struct {
    const char* name;
    double latitude, longitude, height;
    Vec expected;
    double tolerance;  // km
  } sites[] = {
      {"equator at Greenwich", 0, 0, 0, {6378.140, 0, 0}, 1e-5},
      {"equator, 90 degrees east", 0, 90, 0, {0, 6378.140, 0}, 1e-5},
      {"equator, 1 km up", 0, 0, 1000, {6379.140, 0, 0}, 1e-5},
      {"north pole", 90, 10, 0, {0, 0, 6356.755}, 1e-3},
      {"south pole", -90, 0, 0, {0, 0, -6356.755}, 1e-3},
  };
  Vec p;
  ObserverLonLat lonLat;
  for (const auto& site : sites) {
    SCOPED_TRACE(site.name);
    ObserverGeocentricPosition(site.latitude, site.longitude, site.height, jd, p, lonLat);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], site.expected[i], site.tolerance) << i;
    EXPECT_DOUBLE_EQ(lonLat.latitude, site.latitude * kDegree);
    EXPECT_DOUBLE_EQ(lonLat.longitude, site.longitude * kDegree);
  }

  const double lats[] = {10, -20}, lons[] = {30, -40}, heights[] = {0, 1000},
               times[] = {jd, jd + 1};
  std::array<Vec, 2> positions;
  std::array<ObserverLonLat, 2> lonLats;
  ObserverGeocentricPositions(lats, lons, heights, 2, times, positions, lonLats);
  for (int i = 0; i < 2; ++i) {
    ObserverGeocentricPosition(lats[i], lons[i], heights[i], times[i], p, lonLat);
    EXPECT_EQ(positions[i], p);
  }
}

TEST(Sgp4TopocentricTest, BuildingBlocksAgreeWithErfa) {
  const char script[] = R"(
for jd in map(float, sys.argv[1:]):
    m = erfa.pmat76(jd, 0.0)
    print(' '.join('%.17g' % x for x in m.flatten()), '%.17g' % erfa.nut80(jd, 0.0)[0],
          '%.17g' % erfa.obl80(jd, 0.0))
)";
  const std::vector<std::string> jds = {"2460310.5", "2415020.0", "2488070.0", "2451545.0"};
  const auto output = varnu::test::PythonOutput("import sys, erfa", script, jds);
  if (!output) GTEST_SKIP() << "python3-erfa is missing";
  std::istringstream in(*output);
  std::vector<std::pair<double, PrecessionMatrix>> fromJ2000;  // year, matrix
  for (const std::string& text : jds) {
    SCOPED_TRACE(text);
    const double jd = std::stod(text);
    const double T = (jd - 2451545.0) / 36525.0;
    PrecessionMatrix expected;
    for (auto& row : expected)
      for (double& x : row) ASSERT_TRUE(in >> x);
    fromJ2000.emplace_back(2000.0 + 100 * T, expected);
    double nutation, obliquity;
    ASSERT_TRUE(in >> nutation >> obliquity);
    PrecessionMatrix m;
    SetupPrecession(m, 2000.0, 2000.0 + 100 * T);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], expected[i][j], 0.01 * kArcsec);
    EXPECT_NEAR(NutationInLongitude(T), nutation / kArcsec, 1e-5);
    EXPECT_NEAR(MeanObliquity(T), obliquity, 0.05 * kArcsec);
    // Forth and back by the transposed matrix.
    std::array<double, 2> there, back;
    PrecessRaDec(m, {6.2, 1.2}, there, false);
    PrecessRaDec(m, there, back, true);
    EXPECT_NEAR(back[0], 6.2, 1e-12);
    EXPECT_NEAR(back[1], 1.2, 1e-12);
    EXPECT_NEAR(std::fabs(there[0] - 6.2), std::fabs(AngleDifference(there[0], 6.2)), 1e-12);
  }
  // Between two years neither of which is 2000: P(to) P(from)^T.
  for (auto [from, to] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{0, 2}}) {
    PrecessionMatrix m;
    SetupPrecession(m, fromJ2000[from].first, fromJ2000[to].first);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double expected = 0;
        for (int k = 0; k < 3; ++k)
          expected += fromJ2000[to].second[i][k] * fromJ2000[from].second[j][k];
        EXPECT_NEAR(m[i][j], expected, 0.02 * kArcsec) << from << " to " << to;
      }
  }
  EXPECT_EQ(MeanObliquity(0.0), 0.40909280422232897);
  EXPECT_EQ(MeanObliquity(150.0), 0.3946448717193407);
  EXPECT_EQ(MeanObliquity(-150.0), 0.4229428644995907);
  PrecessionMatrix identity;
  SetupPrecession(identity, 2024.0, 2024.000001);
  EXPECT_EQ(identity[0][0], 1.0);
  EXPECT_EQ(identity[0][1], 0.0);
}

TEST(Sgp4TopocentricTest, SeparationPositionAngleAndPoleAzimuth) {
  struct Case {
    const char* name;
    double ra1, dec1, ra2, dec2;  // degrees
    double separation, pa;
  } cases[] = {
      {"due north", 10, 20, 10, 21, 1, 0},   {"due east", 10, 0, 11, 0, 1, 90},
      {"due south", 10, 20, 10, 19, 1, 180}, {"due west", 10, 0, 9, 0, 1, 270},
      {"same point", 10, 20, 10, 20, 0, 0},  {"far apart", 0, 80, 180, 80, 20, 0},
  };
  for (const Case& c : cases) {
    double pa = -1;
    const double sep = SeparationAndPositionAngle((c.ra1 - c.ra2) * kDegree, c.dec1 * kDegree,
                                                  c.dec2 * kDegree, &pa);
    EXPECT_NEAR(sep / kDegree, c.separation, 1e-9) << c.name;
    EXPECT_NEAR(pa, c.pa, 1e-6) << c.name;
  }
  // At the pole the azimuth follows the hour angle (at J2000, with no precession).
  const ObserverLonLat pole{0.3, kPi / 2};
  AzimuthAltitude a, b;
  EquatorialToAltAz(1.0, 0.5, pole, 2451545.0, a);
  EquatorialToAltAz(1.4, 0.5, pole, 2451545.0, b);
  EXPECT_NEAR(AngleDifference(b.azimuth - a.azimuth, 0.4), 0, 1e-9);
  EXPECT_NEAR(a.altitude, 0.5, 1e-9);
  EXPECT_NEAR(b.altitude, 0.5, 1e-9);
}

// A state vector (type 'H') placed at jd with a velocity in km/s: propagating it by
// 0.0144 minute hardly moves it.
Sgp4Satellite PointAt(const Vec& km, double jd, const Vec& kmPerSecond = {0, 0, 0}) {
  Sgp4Satellite s;
  s.ephemerisType = 'H';
  s.epoch = jd;
  s.inclination = km[0] * 1000;
  s.ascendingNode = km[1] * 1000;
  s.eccentricity = km[2] * 1000;
  s.argPerigee = kmPerSecond[0] * 1000;
  s.meanAnomaly = kmPerSecond[1] * 1000;
  s.meanMotion = kmPerSecond[2] * 1000;
  return s;
}

// Seen from the Earth's centre, a satellite at right ascension 0.05 degree of date crossing the
// sky at 3 km/s, 42164 km away.
TEST(Sgp4TopocentricTest, DirectionAndRateOfTheMotion) {
  const double jd = 2461040.5;  // 2026
  const double distance = 42164, speed = 3;
  const double alpha = 0.05 * kDegree;
  const Vec p = {distance * std::cos(alpha), distance * std::sin(alpha), 0};
  const Vec east = {-std::sin(alpha), std::cos(alpha), 0};
  const struct {
    const char* name;
    Vec velocity;
    double pa;
  } cases[] = {
      {"due north", {0, 0, speed}, 0},
      {"due east", {speed * east[0], speed * east[1], 0}, 90},
      {"due south", {0, 0, -speed}, 180},
      {"due west", {-speed * east[0], -speed * east[1], 0}, 270},
  };
  const Vec centre = {0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sgp4Satellite sat = PointAt(p, jd, c.velocity);
    Vec position;
    double ra, dec, range, rate, pa;
    std::uint8_t shadow;
    TopocentricAltAz altAz;
    ASSERT_TRUE(sat.ComputeTopocentric(jd, centre, &centre, position, ObserverLonLat{}, ra, dec,
                                       range, shadow, altAz, rate, pa, ObserverSite{}));
    EXPECT_NEAR(std::remainder(pa - c.pa, 360.0), 0, 0.05);
    // 3 km/s across 42164 km, in arcminutes per hour.
    EXPECT_NEAR(rate, speed / distance * 3437.7467707849396 * 3600, 0.5);
    EXPECT_NEAR(range, distance, 1e-6);
    // Twenty-six years of precession carry the point west of 0 h; ra is not wrapped.
    EXPECT_LT(ra, 0);
    EXPECT_GT(ra, -1);
  }
}

TEST(Sgp4TopocentricTest, EarthShadowAndMissingOutputs) {
  const double jd = 2460400.25;
  std::array<double, 4> moon, sun;
  LowPrecisionSunMoon(jd, moon, sun);
  const double c = 0.9174820620691818, s = 0.3977771559319137;
  const Vec toSun = {sun[0] / sun[3], (c * sun[1] - s * sun[2]) / sun[3],
                     (s * sun[1] + c * sun[2]) / sun[3]};
  const Vec side = {-toSun[1], toSun[0], 0.0};  // across the Earth-Sun axis
  const double sideNorm = std::hypot(side[0], side[1]);
  struct Case {
    const char* name;
    double alongSun, across;  // km
    std::uint8_t shadow;
  } cases[] = {
      {"behind the Earth", -7000, 0, 1},
      {"behind, 6300 km off the axis", -7000, 6300, 1},
      {"behind, 6450 km off the axis", -7000, 6450, 0},
      {"on the Sun side", 7000, 0, 0},
  };
  Vec observer, later;
  ObserverLonLat lonLat;
  ObserverGeocentricPosition(30, 40, 0, jd, observer, lonLat);
  ObserverGeocentricPosition(30, 40, 0, jd + 1e-5, later, lonLat);
  for (const Case& k : cases) {
    Vec p;
    for (int i = 0; i < 3; ++i) p[i] = toSun[i] * k.alongSun + side[i] / sideNorm * k.across;
    const Sgp4Satellite sat = PointAt(p, jd);
    Vec position;
    double ra, dec, range, rate, pa;
    std::uint8_t shadow = 9;
    TopocentricAltAz altAz;
    EXPECT_TRUE(sat.ComputeTopocentric(jd, observer, &later, position, lonLat, ra, dec, range,
                                       shadow, altAz, rate, pa, ObserverSite{30, 40}));
    EXPECT_EQ(shadow, k.shadow) << k.name;
    EXPECT_NEAR(position[0], p[0], 1e-6);
    EXPECT_GT(rate, 0.0);

    // Without the later observer only the position, direction and range are filled.
    shadow = 9;
    rate = pa = 9;
    altAz[1].altitude = 9;
    EXPECT_TRUE(sat.ComputeTopocentric(jd, observer, nullptr, position, lonLat, ra, dec, range,
                                       shadow, altAz, rate, pa, std::nullopt));
    EXPECT_EQ(shadow, 0);
    EXPECT_EQ(rate, 0.0);
    EXPECT_EQ(pa, 0.0);
    EXPECT_EQ(altAz[1].altitude, 0.0);
    const Vec v = {p[0] - observer[0], p[1] - observer[1], p[2] - observer[2]};
    EXPECT_NEAR(range, std::hypot(v[0], v[1], v[2]), 1e-6);
  }
}

TEST(Sgp4TopocentricTest, FailedPropagationLeavesEveryOutputZero) {
  Sgp4Satellite parabolic;
  parabolic.epoch = 2460400.0;
  parabolic.meanMotion = 0.01;
  parabolic.eccentricity = 1.0;
  // A low orbit (simplified drag) whose mean anomaly is not a number: Kepler's equation cannot
  // be solved.
  Sgp4Satellite noKepler;
  noKepler.epoch = 2460400.0;
  noKepler.meanMotion = 16.3 * 2 * kPi / 1440;
  noKepler.eccentricity = 1e-4;
  noKepler.inclination = 0.9;
  noKepler.meanAnomaly = std::nan("");
  const struct {
    const char* name;
    Sgp4Satellite sat;
    int code;
  } cases[] = {{"nearly parabolic", parabolic, kSgp4NearlyParabolic},
               {"no solution of Kepler's equation", noKepler, kSgp4KeplerNoConvergence}};
  const double jd = 2460400.1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vec position = {1, 1, 1};
    ASSERT_EQ(c.sat.Propagate((jd - c.sat.epoch) * 1440, position), c.code);
    Vec observer, later;
    ObserverLonLat lonLat;
    ObserverGeocentricPosition(30, 40, 0, jd, observer, lonLat);
    ObserverGeocentricPosition(30, 40, 0, jd + 1e-5, later, lonLat);
    position = {1, 1, 1};
    double ra = 1, dec = 1, range = 1, rate = 1, pa = 1;
    std::uint8_t shadow = 1;
    TopocentricAltAz altAz;
    for (AzimuthAltitude& a : altAz) a = {1, 1};
    EXPECT_FALSE(c.sat.ComputeTopocentric(jd, observer, &later, position, lonLat, ra, dec, range,
                                          shadow, altAz, rate, pa, ObserverSite{30, 40}));
    EXPECT_EQ(position, (Vec{0, 0, 0}));
    EXPECT_EQ(ra, 0.0);
    EXPECT_EQ(dec, 0.0);
    EXPECT_EQ(range, 0.0);
    EXPECT_EQ(rate, 0.0);
    EXPECT_EQ(pa, 0.0);
    EXPECT_EQ(shadow, 0);
    for (const AzimuthAltitude& a : altAz) {
      EXPECT_EQ(a.azimuth, 0.0);
      EXPECT_EQ(a.altitude, 0.0);
    }
  }
}

TEST(Sgp4TopocentricTest, ActiveObservatoryOfTheMainDialog) {
  varnu::test::RunPortsDouble main;
  EXPECT_FALSE(ActiveObservatorySite(main));
  main.activeObservatoryFlag = true;
  main.observatory.latitude = 33.5;
  main.observatory.longitude = 70.25;
  main.observatory.latHemisphere = 1;
  main.observatory.lonHemisphere = 1;
  std::optional<ObserverSite> site = ActiveObservatorySite(main);
  ASSERT_TRUE(site);
  EXPECT_EQ(site->latitude, -33.5);
  EXPECT_EQ(site->longitude, -70.25);
  main.observatory.latHemisphere = 0;
  main.observatory.lonHemisphere = 0;
  site = ActiveObservatorySite(main);
  EXPECT_EQ(site->latitude, 33.5);
  EXPECT_EQ(site->longitude, 70.25);
}

}  // namespace
