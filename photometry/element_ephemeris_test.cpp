/*
 * The element ephemeris is checked in two ways. The first test compares distances and angles with
 * an independent two-body solution run in Python, and is skipped where that cannot run. The second
 * applies the ephemeris to a small session three times, without a site, with one, and with an
 * empty orbit record, and checks the entries, counts and message. Those three runs share the same
 * entries, so their order matters.
 */
#include "photometry/element_ephemeris.h"

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/printf_text.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "tests/python_oracle.h"

namespace {

using namespace varnu::test;

// Eros's MPCORB elements solved as two-body by numpy, the Earth from astropy, the light time
// iterated, the phase angle and its bisector from the two lines of sight.
constexpr const char* kOracle = R"(
import sys
t = Time([float(a) for a in sys.argv[1:]], format='jd', scale='utc').tt
epoch, m0, w, node, inc, e, n, a = 2460200.5, 310.55432, 178.92960, 304.29939, 10.82847, 0.2227097, 0.55981780, 1.4579673
eps = np.radians(84381.448 / 3600)
def helio(jd):
    m = np.radians(m0 + n * (jd - epoch))
    E = m.copy()
    for _ in range(50): E = E - (E - e * np.sin(E) - m) / (1 - e * np.cos(E))
    x, y = a * (np.cos(E) - e), a * np.sqrt(1 - e * e) * np.sin(E)
    w_, o, i = np.radians(w), np.radians(node), np.radians(inc)
    P = np.array([np.cos(w_)*np.cos(o) - np.sin(w_)*np.sin(o)*np.cos(i), np.cos(w_)*np.sin(o) + np.sin(w_)*np.cos(o)*np.cos(i), np.sin(w_)*np.sin(i)])
    Q = np.array([-np.sin(w_)*np.cos(o) - np.cos(w_)*np.sin(o)*np.cos(i), -np.sin(w_)*np.sin(o) + np.cos(w_)*np.cos(o)*np.cos(i), np.cos(w_)*np.sin(i)])
    ecl = P[:, None] * x + Q[:, None] * y
    return np.array([ecl[0], ecl[1]*np.cos(eps) - ecl[2]*np.sin(eps), ecl[1]*np.sin(eps) + ecl[2]*np.cos(eps)])
earth = (get_body_barycentric('earth', t) - get_body_barycentric('sun', t)).xyz.to(u.au).value
tau = 0
for _ in range(2):
    obj = helio(t.jd - tau)
    seen = obj - earth
    tau = np.linalg.norm(seen, axis=0) * 499.00478383615643 / 86400
r, d = np.linalg.norm(obj, axis=0), np.linalg.norm(seen, axis=0)
phase = np.degrees(np.arccos(np.sum(obj * seen, axis=0) / (r * d)))
b = obj / r + seen / d
bl = np.array([b[0], b[1]*np.cos(eps) + b[2]*np.sin(eps), -b[1]*np.sin(eps) + b[2]*np.cos(eps)])
pabl = np.degrees(np.arctan2(bl[1], bl[0])) % 360
pabb = np.degrees(np.arctan2(bl[2], np.hypot(bl[0], bl[1])))
for k in range(len(r)): print(f"{r[k]:.9f} {d[k]:.9f} {phase[k]:.6f} {pabl[k]:.6f} {pabb[k]:.6f}")
)";

TEST(ElementEphemerisTest, DistancesPhaseAndBisectorAsAstropyAndNumpyGiveThem) {
  const std::optional<OrbitRecord> eros =
      ParseMpcorbRecord(MpcorbLine(ErosFields()), kElementsMpcorb);
  // The dates lie about 100 to 220 days after the oracle's epoch of 2460200.5, so the mean motion
  // is tested as well as the starting anomaly.
  ASSERT_TRUE(eros);
  // Three nights, and one far from the epoch where the phase is large.
  const double times[] = {2460300.61, 2460302.75, 2460304.9, 2460420.3};
  std::vector<std::string> args;
  // Six decimals carry these dates unchanged to the oracle, as none has more than two.
  for (double jd : times) args.push_back(PrintfText("%.6f", jd));
  const std::optional<std::string> oracle = PythonOutput(
      "import numpy as np\nimport astropy.units as u\nfrom astropy.time import Time\n"
      "from astropy.coordinates import get_body_barycentric",
      kOracle, args);
  if (!oracle) GTEST_SKIP() << "python3 with numpy and astropy is not installed";
  // The oracle prints one row per date in argument order, so the rows are read in step with the
  // loop.
  std::istringstream rows(*oracle);
  for (double jd : times) {
    SCOPED_TRACE(PrintfText("JD %.3f", jd));
    double r = 0, delta = 0, phase = 0, pabl = 0, pabb = 0;
    ASSERT_TRUE(rows >> r >> delta >> phase >> pabl >> pabb) << *oracle;
    // No site means the Earth's centre, which is what the oracle's Earth position stands for.
    const std::optional<EntryEphemeris> e = EphemerisFromElements(*eros, jd, std::nullopt);
    ASSERT_TRUE(e);
    // 1e-6 au is about 150 km. The oracle prints nine decimals for distances and six for angles,
    // so its rounding stays far below the tolerances.
    EXPECT_NEAR(e->distSun, r, 1e-6);
    EXPECT_NEAR(e->distEarth, delta, 1e-6);
    EXPECT_NEAR(e->phase, phase, 1e-4);
    EXPECT_NEAR(e->pabl, pabl, 1e-4);
    EXPECT_NEAR(e->pabb, pabb, 1e-4);
    // The oracle gives no motion, so only its presence is checked.
    EXPECT_GT(e->motionRate, 0.0);
    EXPECT_EQ(e->altitude, 0.0);
  }
}

// Entries of the targets get the values, the light-time-corrected time and the reduced
// magnitude; without a site no altitude or airmass is claimed, with one both are set.
TEST(ElementEphemerisTest, AttachesEveryEntryAndSaysSo) {
  std::optional<OrbitRecord> eros = ParseMpcorbRecord(MpcorbLine(ErosFields()), kElementsMpcorb);
  ASSERT_TRUE(eros);
  PhotometrySession session;
  auto set = std::make_unique<PhotoSet>(1);
  for (double jd : {2460300.61, 2460300.71}) {
    PhotoEntry e;
    e.jd = jd;
    e.magMeasured = 11.0;
    set->Add(std::move(e));
  }
  session.sets.push_back(std::move(set));
  // Taken from the session after the move, because the local pointer is empty by then.
  PhotoSet* selected[] = {session.sets[0].get()};
  // The targets hold plain pointers to the set and its entries. They serve all three runs because
  // nothing is added to or removed from the session in between.
  const EphemerisTargets targets = CollectEphemerisTargets(selected);
  ElementEphemerisOutcome outcome = ApplyElementEphemeris(session, targets, *eros, {}, 0.15);
  EXPECT_EQ(outcome.attached, 2u);
  // Refers to the stored entry itself, so the checks after the second run see the new values.
  const PhotoEntry& first = *session.sets[0]->entries[0];
  EXPECT_EQ(first.hasDistances, 1);
  EXPECT_EQ(first.hasReducedMag, 1);
  EXPECT_EQ(first.hasAltitude, 0);
  EXPECT_EQ(first.hasAirmass, 0);
  // At 1 au the correction is 499 / 86400 = 0.005776 days. Doubles near JD 2460300 are about
  // 4.7e-10 apart, so this tolerance in effect demands the identical value.
  EXPECT_NEAR(first.jdLtc, first.jd - first.distEarth * 499.0 / 86400.0, 1e-12);
  EXPECT_LT(first.magReduced, first.magMeasured);
  EXPECT_EQ(ElementEphemerisText(*eros, outcome),
            "No orbit program or online service answered: the ephemeris of Eros was computed "
            "from its elements in the known-object database (two-body) for 2 entries.");

  // East longitude comes first, then latitude; negative means west.
  const GeodeticSite site{-111.76, 32.42, 2100.0};
  outcome = ApplyElementEphemeris(session, targets, *eros, site, 0.15);
  EXPECT_EQ(first.hasAltitude, 1);
  EXPECT_GE(first.altitude, -90.0);
  EXPECT_LE(first.altitude, 90.0);
  // The site moves the object by the Earth's radius at most.
  const std::optional<EntryEphemeris> centre = EphemerisFromElements(*eros, first.jd, {});
  ASSERT_TRUE(centre);
  // The Earth's equatorial radius is 6378 km, or 4.26e-5 au, just under the bound. The inequality
  // that follows shows that the site really entered the calculation.
  EXPECT_NEAR(first.distEarth, centre->distEarth, 4.3e-5);
  EXPECT_NE(first.distEarth, centre->distEarth);

  // A default record yields no position, so both entries count as missed. Its name is empty too,
  // which is why only the second line of the message is looked for.
  OrbitRecord none;
  outcome = ApplyElementEphemeris(session, targets, none, {}, 0.15);
  EXPECT_EQ(outcome.missed, 2u);
  EXPECT_NE(ElementEphemerisText(none, outcome).find("2 entries got no position"),
            std::string::npos);
}

}  // namespace
