/*
 * Turns a UTC instant and an optional site into the observer's place relative to the Sun, then
 * finds where an orbiting object appears from there. ObserverAt comes first, because its TT day
 * number and position feed SightLineAt; AstrometricPlace calls that and reduces the sight line to
 * angles, distance and magnitude. Vectors are subtracted only once both are in AU on equatorial
 * axes. Failures pass up as an empty optional.
 */
#include "orbits/known_object_place.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kUnixEpochJd = 2440587.5;
// Julian Date of day number 0 (2000 January 0.0).
constexpr double kDayNumberZeroJd = 2451543.5;
// One refinement: the light time from the object at t - lt0 is off by about (radial speed / c) x
// lt0, a few kilometres of motion even for a main-belt object, far under the positions' accuracy.
constexpr int kLightTimeSteps = 2;

// The site in the GCRS, AU.
OrbitVector SiteInGcrs(const GeodeticSite& site, double tt1, double tt2, double ut1, double ut2) {
  double itrs[3] = {};
  // The leading 1 selects WGS84. A refused latitude gives a zero offset, so the caller falls back
  // to the Earth's centre instead of failing.
  if (eraGd2gc(1, site.eastLongitude * kDegree, site.latitude * kDegree, site.height, itrs) != 0)
    return {};
  double c2t[3][3];
  eraC2t06a(tt1, tt2, ut1, ut2, 0.0, 0.0, c2t);
  double gcrs[3] = {};
  // The matrix runs from celestial to terrestrial, so its transpose is applied to go the other
  // way.
  eraTrxp(c2t, itrs, gcrs);
  return {gcrs[0] / ERFA_DAU, gcrs[1] / ERFA_DAU, gcrs[2] / ERFA_DAU};
}

}  // namespace

GeodeticSite SiteOfObservatory(const Observatory& o) {
  return {o.lonHemisphere == 1 ? -o.longitude : o.longitude,
          o.latHemisphere == 1 ? -o.latitude : o.latitude, o.height};
}

std::optional<ObserverInstant> ObserverAt(double utcSeconds,
                                          const std::optional<GeodeticSite>& site) {
  // The date stays split in two so that the fraction of a day keeps its precision beside the large
  // Julian Date.
  const double utc1 = kUnixEpochJd, utc2 = utcSeconds / 86400.0;
  double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
  // A positive status from eraUtctai only marks a doubtful year and is accepted; a negative one
  // means an unusable date.
  if (eraUtctai(utc1, utc2, &tai1, &tai2) < 0 || eraTaitt(tai1, tai2, &tt1, &tt2) != 0)
    return std::nullopt;
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt1, tt2, heliocentric, barycentric);
  ObserverInstant at;
  // The large parts cancel first: 2440587.5 - 2451543.5 is exactly -10956, and the small part is
  // then added without loss.
  at.dayNumberTt = (tt1 - kDayNumberZeroJd) + tt2;
  const OrbitVector offset = site ? SiteInGcrs(*site, tt1, tt2, utc1, utc2) : OrbitVector{};
  at.position = {heliocentric[0][0] + offset.x, heliocentric[0][1] + offset.y,
                 heliocentric[0][2] + offset.z};
  return at;
}

std::optional<SightLine> SightLineAt(OrbitRecord& record, const ObserverInstant& at) {
  // Metres per AU over metres per second over seconds per day: about 0.005776 days per AU.
  const double lightDaysPerAu = ERFA_DAU / ERFA_CMPS / ERFA_DAYSEC;
  double lightTime = 0.0;
  SightLine line;
  // The first pass uses the object's place at the instant itself, the second steps back by the
  // light time found. At 2 AU that is about 0.0116 days. The observer stays fixed throughout.
  for (int step = 0; step < kLightTimeSteps; ++step) {
    const std::optional<OrbitVector> ecliptic = record.HeliocentricAt(at.dayNumberTt - lightTime);
    if (!ecliptic) return std::nullopt;
    const OrbitVector object = EclipticToEquatorial(*ecliptic);
    line.heliocentric = object;
    line.fromObserver = {object.x - at.position.x, object.y - at.position.y,
                         object.z - at.position.z};
    lightTime = Length(line.fromObserver) * lightDaysPerAu;
  }
  return line;
}

std::optional<KnownObjectPlace> AstrometricPlace(OrbitRecord& record, const ObserverInstant& at,
                                                 bool withMagnitude) {
  const std::optional<SightLine> line = SightLineAt(record, at);
  if (!line) return std::nullopt;
  const OrbitVector &object = line->heliocentric, &seen = line->fromObserver;
  double v[3] = {seen.x, seen.y, seen.z};
  double ra = 0, dec = 0;
  eraC2s(v, &ra, &dec);
  // A NaN in the position survives into the angles, so it is reported as no place.
  if (std::isnan(ra) || std::isnan(dec)) return std::nullopt;
  KnownObjectPlace place;
  // eraC2s can return a negative angle; eraAnp wraps it, so -90 degrees becomes 270.
  place.ra = eraAnp(ra) / kDegree;
  place.dec = dec / kDegree;
  place.distance = Length(seen);
  if (withMagnitude && record.elementType != kElementsComet)
    place.magnitude = LambertSphereMagnitude(record.absoluteMagnitude, Length(object),
                                             place.distance, Length(at.position));
  return place;
}
