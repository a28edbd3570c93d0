/*
 * Orbital elements are turned into the distances, phase angle, bisector, motion and altitude of
 * photometry entries. EphemerisFromElements computes these values for one instant, and
 * ApplyElementEphemeris does so for each targeted entry still in the session, storing them through
 * SetEntryEphemeris. The counts it returns feed the message built by ElementEphemerisText.
 */
#include "photometry/element_ephemeris.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/horizon_coordinates.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
// Julian date of 1970-01-01 00:00 UTC; JD 2440588.5 thus becomes 86400 seconds.
constexpr double kUnixEpoch = 2440587.5;

double Dot(const OrbitVector& a, const OrbitVector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Needs a vector of non-zero length, since it divides by it.
OrbitVector Unit(const OrbitVector& v) {
  const double n = Length(v);
  return {v.x / n, v.y / n, v.z / n};
}

// The phase angle and the ecliptic longitude and latitude of the phase-angle bisector.
void SetGeometry(EntryEphemeris& e, const SightLine& line) {
  // Both vectors end at the object, so the angle between them is the phase angle. Scaling them to
  // unit length makes their sum point along the bisector; unscaled, it would lean towards the
  // longer one.
  const OrbitVector sun = Unit(line.heliocentric), seen = Unit(line.fromObserver);
  e.distSun = Length(line.heliocentric);
  e.distEarth = Length(line.fromObserver);
  // Rounding can push the product just past 1 when the lines nearly coincide, and acos would then
  // return NaN.
  e.phase = std::acos(std::clamp(Dot(sun, seen), -1.0, 1.0)) * kDegrees;
  const OrbitVector b = EquatorialToEcliptic({sun.x + seen.x, sun.y + seen.y, sun.z + seen.z});
  e.pabl = std::atan2(b.y, b.x) * kDegrees;
  // atan2 returns -180 to 180, so -30 becomes 330.
  if (e.pabl < 0) e.pabl += 360.0;
  e.pabb = std::atan2(b.z, std::hypot(b.x, b.y)) * kDegrees;
}

}  // namespace

std::optional<EntryEphemeris> EphemerisFromElements(OrbitRecord object, double jdUtc,
                                                    const std::optional<GeodeticSite>& site) {
  const double seconds = (jdUtc - kUnixEpoch) * 86400.0;
  const std::optional<ObserverInstant> at = ObserverAt(seconds, site);
  // The second instant is one hour on; the motion is the shift between the two places divided by
  // those 3600 seconds.
  const std::optional<ObserverInstant> later = ObserverAt(seconds + 3600.0, site);
  if (!at || !later) return std::nullopt;
  const std::optional<SightLine> line = SightLineAt(object, *at);
  const std::optional<KnownObjectPlace> place = AstrometricPlace(object, *at, false);
  const std::optional<KnownObjectPlace> next = AstrometricPlace(object, *later, false);
  // A single missing result rejects the whole instant, so callers never get a partly filled
  // ephemeris.
  if (!line || !place || !next) return std::nullopt;
  EntryEphemeris e;
  SetGeometry(e, *line);
  const SkyMotion motion = MotionRateAndPA(place->ra, place->dec, next->ra, next->dec, 3600.0);
  e.motionRate = motion.rate;
  e.motionPa = motion.positionAngle;
  if (site)
    e.altitude =
        ComputeAltAzFromJD(jdUtc, site->latitude, site->eastLongitude, place->ra, place->dec)
            .altitude;
  return e;
}

ElementEphemerisOutcome ApplyElementEphemeris(PhotometrySession& session,
                                              const EphemerisTargets& targets,
                                              const OrbitRecord& object,
                                              const std::optional<GeodeticSite>& site, double g) {
  ElementEphemerisOutcome outcome;
  for (const EphemerisTarget& t : targets)
    for (const PhotoEntry* entry : t.entries) {
      PhotoEntry* live = FindEntry(session, t.set, entry);
      // An entry that has gone counts neither as attached nor as missed.
      if (!live) continue;
      const std::optional<EntryEphemeris> values = EphemerisFromElements(object, live->jd, site);
      if (!values) {
        // The entry keeps whatever ephemeris values it had before.
        ++outcome.missed;
        continue;
      }
      SetEntryEphemeris(*live, *values, g);
      // Has to follow SetEntryEphemeris, which marks altitude and airmass as valid even when the
      // altitude is only the default 0.
      if (!site) {
        live->hasAltitude = live->hasAirmass = 0;
        live->altitude = live->airmass = 0.0;
      }
      ++outcome.attached;
    }
  return outcome;
}

std::string ElementEphemerisText(const OrbitRecord& object, const ElementEphemerisOutcome& o) {
  std::string name = object.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // A name that is blank after trimming is replaced by the packed designation.
  if (name.empty()) name = object.packedDesignation;
  std::string text = PrintfText(
      "No orbit program or online service answered: the ephemeris of %s was computed from its "
      "elements in the known-object database (two-body) for %zu entries.",
      name.c_str(), o.attached);
  if (o.missed > 0) text += PrintfText("\r\n%zu entries got no position.", o.missed);
  return text;
}
