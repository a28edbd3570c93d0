/*
 * Compares planner rows built from two real orbit lines with places computed independently by
 * skyfield and ERFA. The rows are made first, and their times are handed to the Python script,
 * which prints one right ascension and declination per time in the same order. The lines also pass
 * through ParseMpcorbRecord, so a parsing error would show up as a wrong place.
 */
#include "tools/planner_orbit_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "orbits/mpcorb_line.h"
#include "tests/python_oracle.h"

namespace {

// Published elements of two minor planets.
const char* const kLines[] = {
    "00001    3.34  0.15 K2669 274.41935   73.29420   80.24863   10.58803  0.0796923  0.21430445   "
    "2.7655526  0 E2026-SD4  7376 127 1801-2026 0.82 M-v 30k MPCORBFIT  4000      (1) Ceres      "
    "        20260922",
    "00004    3.25  0.15 K2669  81.19019  151.46856  103.70135    7.14393  0.0902037  0.27161836   "
    "2.3613660  0 E2026-T23  7610 112 1821-2025 0.84 M-p 18k Pan        4000      (4) Vesta      "
    "        20250624",
};

// skyfield's Kepler orbit of the line (its published mean motion), ERFA's Earth and
// skyfield's site, light time iterated: the astrometric place and the topocentric altitude.
constexpr const char* kScript = R"(
import sys, math, warnings
from datetime import datetime, timezone
import numpy as np
from types import SimpleNamespace
from skyfield.api import load, wgs84
from skyfield.data import mpc
from skyfield.constants import AU_KM, C_AUDAY, DAY_S
warnings.simplefilter('ignore')
ts = load.timescale(builtin=True)
class Row(SimpleNamespace):
    def __getitem__(self, key):
        return getattr(self, key)
line, lon, lat, height = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
row = Row(**{n: line[a:b] for n, (a, b) in mpc._MPCORB_COLUMNS})
for n in ('mean_anomaly_degrees', 'argument_of_perihelion_degrees',
          'longitude_of_ascending_node_degrees', 'inclination_degrees', 'eccentricity',
          'mean_daily_motion_degrees', 'semimajor_axis_au'):
    setattr(row, n, float(getattr(row, n)))
motion = math.radians(row.mean_daily_motion_degrees) / DAY_S
orbit = mpc.mpcorb_orbit(row, ts, motion * motion * (row.semimajor_axis_au * AU_KM) ** 3)
site = wgs84.latlon(lat, lon, elevation_m=height)
for seconds in sys.argv[5:]:
    t = ts.from_datetime(datetime.fromtimestamp(float(seconds), timezone.utc))
    observer = erfa.epv00(t.tt, 0.0)[0]['p'] + site.at(t).position.au
    light = 0.0
    for _ in range(6):
        seen = orbit.at(ts.tt_jd(t.tt - light)).position.au - observer
        light = np.linalg.norm(seen) / C_AUDAY
    ra, dec = erfa.c2s(seen)
    print(math.degrees(erfa.anp(ra)), math.degrees(dec))
)";

// The separation must stay below one arcsecond at each hour of the night for both objects.
TEST(PlannerOrbitRowsTest, TwoMinorPlanetsOverANightAgreeWithSkyfield) {
  // East longitude comes first, then latitude and height in metres, the same order as the script's
  // arguments.
  const GeodeticSite site{-70.7366, -30.2407, 2207.0};
  // 2026-10-15 22:00 to 2026-10-16 08:00 UTC by hours.
  const PlannerRange range{1792101600.0, 1792101600.0 + 10 * 3600, 60};
  for (const char* line : kLines) {
    const auto record = ParseMpcorbRecord(line, kElementsMpcorb);
    ASSERT_TRUE(record);
    const std::vector<PlannerRow> rows = PlannerRowsFromOrbit(*record, range, site);
    // Ten hourly steps with both ends included. A step dropped for an invalid position would make
    // this fail before any comparison.
    ASSERT_EQ(rows.size(), 11u);
    std::vector<std::string> args = {line, "-70.7366", "-30.2407", "2207.0"};
    // The times are whole seconds, so the cast loses nothing and both sides compute for the same
    // instant.
    for (const PlannerRow& r : rows) args.push_back(std::to_string(static_cast<long long>(r.time)));
    const auto out =
        varnu::test::PythonOutput("import erfa\nimport skyfield.data.mpc", kScript, args);
    // Leaves the whole test, including the checks on spacing, magnitude, rate and Sun altitude
    // below.
    if (!out) GTEST_SKIP() << "python3 with erfa and skyfield is not installed";
    std::istringstream in(*out);
    for (const PlannerRow& r : rows) {
      double ra = 0, dec = 0;
      // Reading in row order pairs each printed place with its row; missing output fails here with
      // the full text shown.
      ASSERT_TRUE(in >> ra >> dec) << *out;
      // The remainder handles the wrap at 360 degrees: 359.9999 against 0.0001 gives -0.0002, not
      // 359.9998. The cosine turns a right ascension difference into an angle on the sky.
      const double dRa = std::remainder(r.ra - ra, 360.0) * std::cos(dec * std::numbers::pi / 180);
      // Both differences are in degrees; 3600 converts their combined length to arcseconds.
      EXPECT_LT(std::hypot(dRa, r.dec - dec) * 3600, 1.0) << line << " at " << r.time;
    }
    EXPECT_EQ(rows[1].time - rows[0].time, 3600.0);
    EXPECT_TRUE(rows[0].magnitude);
    EXPECT_GT(rows[0].rate, 0.0f);
    // Exactly 0 is what the row gets when the Sun's position cannot be computed, so any other
    // value shows that the calculation ran.
    EXPECT_NE(rows[0].sunAltitude, 0.0f);
  }
}

}  // namespace
