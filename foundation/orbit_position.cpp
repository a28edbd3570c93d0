#include "foundation/orbit_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/day_number.h"
#include "foundation/kepler_solver.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// The J2000 ecliptic of published elements: 84381.448".
constexpr double kObliquityJ2000 = 0.40909280422232897;  // radians

// The phase law of a Lambert sphere, with its 2/3 normalisation.
double PhaseMagnitudeTerm(double phaseAngle) {
  const double f = phaseAngle;
  const double law =
      (2.0 / 3.0) * ((1.0 - f / std::numbers::pi) * std::cos(f) + std::sin(f) / std::numbers::pi);
  return -2.5 * std::log10(law);
}

KeplerSolution AnomalyAndRadius(const HeliocentricOrbit& orbit, double dayNumber) {
  switch (orbit.kind) {
    case OrbitKind::kMeanAnomaly: {
      const double m =
          orbit.meanAnomaly + (dayNumber - OrbitDayNumber(orbit.epoch)) * orbit.meanMotion;
      return SolveKepler(m * kDegree, orbit.eccentricity, orbit.semiMajorAxis);
    }
    case OrbitKind::kEllipticComet:
      return SolveKepler(orbit.meanAnomaly * kDegree, orbit.eccentricity, orbit.semiMajorAxis);
    default:
      return {orbit.trueAnomaly, orbit.radius, 0};
  }
}

OrbitVector InOrbitPlane(const HeliocentricOrbit& orbit, const KeplerSolution& anomaly) {
  const double u = orbit.argumentOfPerihelion * kDegree + anomaly.trueAnomaly;
  const double node = orbit.ascendingNode * kDegree;
  const double i = orbit.inclination * kDegree;
  const double r = anomaly.radius;
  return {r * (std::cos(u) * std::cos(node) - std::sin(u) * std::sin(node) * std::cos(i)),
          r * (std::sin(u) * std::cos(node) * std::cos(i) + std::cos(u) * std::sin(node)),
          r * std::sin(u) * std::sin(i)};
}

// The Sun at a distance and a longitude on the ecliptic of date, in the J2000 ecliptic frame,
// where it leaves the ecliptic by up to 47" a century from 2000: the ecliptic precession
// angles of Lieske et al. (1977), t Julian centuries of TT from J2000.
OrbitVector SunInJ2000Frame(double distance, double longitudeOfDate, double t) {
  constexpr double kArcsec = kDegree / 3600.0;
  const double eta = (47.0029 + (-0.03302 + 0.000060 * t) * t) * t * kArcsec;
  const double node = 174.876384 * kDegree + (-869.8089 + 0.03536 * t) * t * kArcsec;
  const double p = (5029.0966 + (1.11113 - 0.000006 * t) * t) * t * kArcsec;
  const double l = longitudeOfDate * kDegree - node - p;
  const double x = std::cos(l), y = std::sin(l) * std::cos(eta);
  return {distance * (x * std::cos(node) - y * std::sin(node)),
          distance * (x * std::sin(node) + y * std::cos(node)),
          distance * std::sin(l) * std::sin(eta)};
}

}  // namespace

double Length(const OrbitVector& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

OrbitVector HeliocentricPosition(const HeliocentricOrbit& orbit, double dayNumberTt) {
  return InOrbitPlane(orbit, AnomalyAndRadius(orbit, dayNumberTt));
}

OrbitVector EclipticToEquatorial(const OrbitVector& ecliptic) {
  const double ce = std::cos(kObliquityJ2000);
  const double se = std::sin(kObliquityJ2000);
  return {ecliptic.x, ecliptic.y * ce - ecliptic.z * se, ecliptic.y * se + ecliptic.z * ce};
}

OrbitVector EquatorialToEcliptic(const OrbitVector& equatorial) {
  const double ce = std::cos(kObliquityJ2000);
  const double se = std::sin(kObliquityJ2000);
  return {equatorial.x, equatorial.y * ce + equatorial.z * se,
          -equatorial.y * se + equatorial.z * ce};
}

double LambertSphereMagnitude(double h, double r, double delta, double sunDistance) {
  const double cosPhase = std::clamp(
      (delta * delta + r * r - sunDistance * sunDistance) / (2.0 * r * delta), -1.0, 1.0);
  return h + 5.0 * std::log10(r) + 5.0 * std::log10(delta) +
         PhaseMagnitudeTerm(std::acos(cosPhase));
}

double OrbitDayNumber(const OrbitDate& date) {
  return AstronomicalDayNumber(date.year, date.month, date.day, date.hour);
}

double OrbitDayNumberTt(const OrbitDate& date) {
  return OrbitDayNumber(date) + kFixedDeltaT / 86400.0;
}

OrbitSun PlaceOrbitSun(const OrbitDate& date, double sunDistance, double sunLongitude) {
  const OrbitVector sun =
      SunInJ2000Frame(sunDistance, sunLongitude, (OrbitDayNumberTt(date) - 1.5) / 36525.0);
  return {sunDistance, sun.x, sun.y, sun.z};
}

OrbitPosition HeliocentricToGeocentric(const HeliocentricOrbit& orbit, const OrbitDate& date,
                                       double sunDistance, double sunLongitude) {
  return HeliocentricToGeocentric(orbit, date, PlaceOrbitSun(date, sunDistance, sunLongitude));
}

OrbitPosition HeliocentricToGeocentric(const HeliocentricOrbit& orbit, const OrbitDate& date,
                                       const OrbitSun& sun, bool withMagnitude) {
  // Rotating the node to the equinox of date and the longitude back cancels out, so the
  // object stays in the J2000 frame, where the Sun of date is placed.
  const OrbitVector helio = HeliocentricPosition(orbit, OrbitDayNumberTt(date));
  const OrbitVector geo{helio.x + sun.x, helio.y + sun.y, helio.z + sun.z};
  const OrbitVector eq = EclipticToEquatorial(geo);

  OrbitPosition position;
  position.ra = std::fmod(std::atan2(eq.y, eq.x) / kDegree + 720.0, 360.0);
  position.dec = std::atan2(eq.z, std::hypot(eq.x, eq.y)) / kDegree;
  if (withMagnitude && orbit.kind == OrbitKind::kMeanAnomaly)
    position.magnitude =
        LambertSphereMagnitude(orbit.absoluteMagnitude, Length(helio), Length(geo), sun.distance);
  return position;
}
