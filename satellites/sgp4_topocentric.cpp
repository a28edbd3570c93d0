// Where an observer sees a satellite: Sgp4Satellite::ComputeTopocentric.
#include <cmath>
#include <numbers>

#include "foundation/horizon_coordinates.h"
#include "foundation/moon_position.h"
#include "foundation/time_conversions.h"
#include "satellites/low_precision_sun_moon.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/sgp4_state.h"
#include "satellites/topocentric_reductions.h"

namespace {

using Vec = std::array<double, 3>;

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kLaterDays = 1e-5;
constexpr double kLaterMinutes = 0.0144;
constexpr double kArcminPerRadian = 3437.7467707849396;
constexpr double kShadowRadiusSquared = 40680631.59076899;  // km^2
constexpr double kCosObliquity = 0.9174820620691818;
constexpr double kSinObliquity = 0.3977771559319137;

struct Direction {
  double ra = 0, dec = 0, range = 0;
};

// The topocentric direction reduced to J2000 (radians), with the range in km.
Direction ReduceToJ2000(const Vec& satellite, const Vec& observer, double jd) {
  const Vec v = {satellite[0] - observer[0], satellite[1] - observer[1],
                 satellite[2] - observer[2]};
  Direction out;
  out.range = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  double alpha = std::atan2(v[1], v[0]);
  if (alpha < 0) alpha += 2 * kPi;
  double delta = std::asin(v[2] / out.range);
  const double T = (jd - 2451545.0) / 36525.0;
  RemoveAnnualAberration(T, alpha, delta);
  const double years = 100.0 * T;
  const double secondOfTime = kDegree / 240.0;
  const double m = (3.07496 + 0.00186 * T / 2) * secondOfTime;
  const double n = (1.33621 - 0.00057 * T / 2) * secondOfTime;
  out.dec = delta - n * std::cos(alpha) * years;
  out.ra = alpha - (m + n * std::sin(alpha) * std::tan(delta)) * years;
  return out;
}

// A body of date (metres, ecliptic) as a J2000 direction, as EquatorialToAltAz takes it.
void BodyDirection(const std::array<double, 4>& body, double jd, double& ra, double& dec) {
  const double y = kCosObliquity * body[1] - kSinObliquity * body[2];
  const double z = kSinObliquity * body[1] + kCosObliquity * body[2];
  double alpha = std::atan2(y, body[0]);
  if (alpha < 0) alpha += 2 * kPi;
  const std::array<double, 2> ofDate = {alpha, std::asin(z / body[3])};
  PrecessionMatrix m;
  SetupPrecession(m, 2000.0 + (jd - 2451545.0) / 365.25, 2000.0);
  std::array<double, 2> j2000;
  PrecessRaDec(m, ofDate, j2000, false);
  ra = j2000[0];
  dec = j2000[1];
}

bool InShadow(const Vec& p, const std::array<double, 4>& sunEcliptic) {
  const Vec s = {sunEcliptic[0], kCosObliquity * sunEcliptic[1] - kSinObliquity * sunEcliptic[2],
                 kSinObliquity * sunEcliptic[1] + kCosObliquity * sunEcliptic[2]};
  const double ps = p[0] * s[0] + p[1] * s[1] + p[2] * s[2];
  if (ps >= 0) return false;
  const double k = ps / (s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) d2 += (p[i] - k * s[i]) * (p[i] - k * s[i]);
  return d2 < kShadowRadiusSquared;
}

// The Moon's altitude and azimuth at the site by the program's own Moon.
AzimuthAltitude MoonAtSite(double jd, const ObserverSite& site) {
  const std::optional<CalendarDateTime> t = JulianDateToDateTime(jd);
  if (!t) return {};
  const double hour = t->hour + t->minute / 60.0 + t->seconds / 3600.0;
  const SkyPoint moon = ComputeMoonPosition(t->year, t->month, t->day, hour);
  const HorizonPosition h = ComputeAltAz(t->year, t->month, t->day, t->hour, t->minute, t->seconds,
                                         moon.ra, moon.dec, site.latitude, site.longitude);
  return {h.azimuth * kDegree, h.altitude * kDegree};
}

}  // namespace

bool Sgp4Satellite::ComputeTopocentric(double jd, const Vec& observerPosition,
                                       const Vec* observerPositionLater, Vec& satellitePosition,
                                       const ObserverLonLat& lonLat, double& ra, double& dec,
                                       double& range, std::uint8_t& inShadow,
                                       TopocentricAltAz& altAz, double& rate, double& positionAngle,
                                       const std::optional<ObserverSite>& activeSite) const {
  satellitePosition = {0, 0, 0};
  ra = dec = range = rate = positionAngle = 0.0;
  inShadow = 0;
  altAz = {};
  const double minutes = (jd - epoch) * 1440.0;
  const bool deep = SelectModel() != 0;
  Sgp4State state;
  SunMoonCache cache;
  auto propagate = [&](double t, Vec& position) {
    return deep ? PropagateDeepSpace(t, state, position, cache)
                : PropagateNearEarth(t, state, position);
  };
  deep ? InitDeepSpace(state) : InitNearEarth(state);
  Vec position;
  const int code = propagate(minutes, position);
  if (code != kSgp4Ok && code != kSgp4WarnBelowSurface) return false;
  satellitePosition = position;
  const Direction now = ReduceToJ2000(position, observerPosition, jd);
  ra = now.ra / kDegree;
  dec = now.dec / kDegree;
  range = now.range;
  if (!observerPositionLater) return true;

  Vec later;
  propagate(minutes + kLaterMinutes, later);
  const Direction next = ReduceToJ2000(later, *observerPositionLater, jd + kLaterDays);
  const double separation =
      SeparationAndPositionAngle(now.ra - next.ra, now.dec, next.dec, &positionAngle);
  rate = separation * kArcminPerRadian / kLaterMinutes * 60.0;

  if (cache.jd != jd) {
    LowPrecisionSunMoon(jd, cache.moon, cache.sun);
    cache.jd = jd;
  }
  inShadow = InShadow(later, cache.sun) ? 1 : 0;
  // The sidereal time runs on universal time: at TT it would turn the sky by 17 arcminutes.
  EquatorialToAltAz(now.ra, now.dec, lonLat, jd, altAz[0]);
  double bodyRa, bodyDec;
  BodyDirection(cache.sun, jd, bodyRa, bodyDec);
  EquatorialToAltAz(bodyRa, bodyDec, lonLat, jd, altAz[1]);
  BodyDirection(cache.moon, jd, bodyRa, bodyDec);
  EquatorialToAltAz(bodyRa, bodyDec, lonLat, jd, altAz[2]);
  if (!activeSite) return false;
  altAz[2] = MoonAtSite(jd, *activeSite);
  return true;
}
