// Records read from MPCORB.DAT lines placed on the sky 30 days after their epoch, against a
// two-body position built in python from the same elements with ERFA's Earth.

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/orbit_position.h"
#include "orbits/mpcorb_line.h"
#include "tests/python_oracle.h"

namespace {

// Lines in the Minor Planet Center's published layout.
const char* const kLines[] = {
    "00001    3.34  0.15 K239D  60.07966   73.42179   80.25496   10.58688  0.0789126  0.21429641   "
    "2.7656218  0 E2023-Q71  7330 123 1801-2023 0.65 M-v 30k MPCLINUX   0000      (1) Ceres      "
    "        20230821",
    "00002    4.11  0.11 K239D  34.92584  310.87054  172.91881   34.92832  0.2305974  0.21379073   "
    "2.7699811  0 E2023-Q71  8911 119 1804-2023 0.59 M-v 30k MPCLINUX   0000      (2) Pallas     "
    "        20230820",
    "00004    3.25  0.32 K239D  26.80037  151.06396  103.76928    7.14181  0.0894076  0.27155969   "
    "2.3617061  0 E2023-Q71  7622 110 1821-2023 0.63 M-v 30k MPCLINUX   0000      (4) Vesta      "
    "        20230822",
    "00010    5.65  0.15 K239D 283.02312  312.31945  283.18520    3.83100  0.1125444  0.17698224   "
    "3.1418317  0 E2023-Q71  4062 103 1849-2023 0.60 M-v 30k MPCLINUX   0000     (10) Hygiea     "
    "        20230817",
};

// The oracle reads the line by its columns itself, solves Kepler's equation at the TT of the
// UT Julian Date, turns the orbit into the J2000 ecliptic and equator and looks from ERFA's
// heliocentric Earth. It prints the Sun's geocentric distance and longitude on the mean
// ecliptic of date (1976 precession), then the direction seen from the Earth.
constexpr const char* kScript = R"(
import sys, math
line, jd = sys.argv[1], float(sys.argv[2])
tt = sum(erfa.taitt(*erfa.utctai(jd, 0.0)))
def digit(c):
    return int(c) if c.isdigit() else ord(c.upper()) - 55
packed = line[20:25]
year = 100 * digit(packed[0]) + int(packed[1:3])
d1, d2 = erfa.cal2jd(year, digit(packed[3]), digit(packed[4]))
jd0 = d1 + d2
m0, w, node, inc = (float(line[c - 1:c + 8]) for c in (27, 38, 49, 60))
e, n, a = float(line[70:79]), float(line[80:91]), float(line[92:103])
M = math.radians((m0 + n * (tt - jd0)) % 360.0)
E = M
for _ in range(50):
    E -= (E - e * math.sin(E) - M) / (1 - e * math.cos(E))
xp, yp = a * (math.cos(E) - e), a * math.sqrt(1 - e * e) * math.sin(E)
w, node, inc = map(math.radians, (w, node, inc))
cw, sw, cn, sn, ci, si = (math.cos(w), math.sin(w), math.cos(node), math.sin(node),
                          math.cos(inc), math.sin(inc))
obj = ((cw * cn - sw * sn * ci) * xp + (-sw * cn - cw * sn * ci) * yp,
       (cw * sn + sw * cn * ci) * xp + (-sw * sn + cw * cn * ci) * yp,
       (sw * si) * xp + (cw * si) * yp)
eps = erfa.obl80(2451545.0, 0.0)
ce, se = math.cos(eps), math.sin(eps)
earth = erfa.epv00(tt, 0.0)[0][0]
sun = erfa.rxp(erfa.rx(erfa.obl80(tt, 0.0), erfa.pmat76(tt, 0.0)), -earth)
g = (obj[0] - earth[0], obj[1] * ce - obj[2] * se - earth[1], obj[1] * se + obj[2] * ce - earth[2])
ra, dec = erfa.c2s(g)
print(math.sqrt(sum(c * c for c in sun)), math.degrees(math.atan2(sun[1], sun[0])) % 360.0,
      math.degrees(erfa.anp(ra)), math.degrees(dec))
)";

double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  constexpr double kDeg = std::numbers::pi / 180.0;
  return eraSeps(ra1 * kDeg, dec1 * kDeg, ra2 * kDeg, dec2 * kDeg) / kDeg * 3600.0;
}

std::string Number(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

TEST(MpcorbPositionTest, ThirtyDaysFromEpochAgreeWithATwoBodyOracle) {
  const OrbitDate date{2023, 10, 13, 0.0};
  for (const char* line : kLines) {
    std::optional<OrbitRecord> record = ParseMpcorbRecord(line, kElementsMpcorb);
    ASSERT_TRUE(record) << line;
    const OrbitDate epoch{record->epochYear, record->epochMonth, record->epochDay, 0.0};
    ASSERT_EQ(OrbitDayNumber(date) - OrbitDayNumber(epoch), 30.0) << line;
    const std::optional<std::string> output = varnu::test::PythonOutput(
        "import erfa", kScript, {line, Number(2451543.5 + OrbitDayNumber(date))});
    if (!output) GTEST_SKIP() << "python3 with erfa is not installed";
    std::istringstream in(*output);
    double sunDistance = 0, sunLongitude = 0, ra = 0, dec = 0;
    ASSERT_TRUE(in >> sunDistance >> sunLongitude >> ra >> dec) << *output;

    const OrbitRecordPosition p = record->ComputePosition(date, sunDistance, sunLongitude);
    ASSERT_TRUE(p.found) << record->name;
    EXPECT_LT(SeparationArcsec(p.ra, p.dec, ra, dec), 1.0) << record->name;
  }
}

}  // namespace
