#include "foundation/sun_position.h"

#include <algorithm>
#include <cmath>

#include "foundation/day_number.h"
#include "foundation/orbit_position.h"

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kRadian = 57.29577951308232;

}  // namespace

SolarPositionData FixedSolarInputs(int year, int month, int day, double hour) {
  SolarPositionData spa;
  spa.year = year;
  spa.month = month;
  spa.day = day;
  spa.hour = static_cast<int>(hour);
  const double minutes = (hour - spa.hour) * 60.0;
  spa.minute = static_cast<int>(minutes);
  // Rounding must not turn the last fraction of a minute into second 60.
  spa.second = std::min((minutes - spa.minute) * 60.0, std::nextafter(60.0, 0.0));
  spa.deltaUt1 = 0;
  spa.deltaT = kFixedDeltaT;
  spa.timeZone = 0;
  spa.longitude = 0;
  spa.latitude = 0;
  spa.elevation = 0;
  spa.pressure = 835;
  spa.temperature = 10;
  spa.slope = 0;
  spa.azimuthRotation = 180;
  spa.atmosphericRefraction = 0.5667;
  spa.function = kSolarAll;
  return spa;
}

std::optional<SunPosition> ComputeSunPosition(int year, int month, int day, double hour) {
  SolarPositionData spa = FixedSolarInputs(year, month, day, hour);
  if (CalculateSolarPosition(spa) != 0) return std::nullopt;

  const double d = AstronomicalDayNumber(year, month, day, hour);
  const double eps = (23.4393 - 3.563e-7 * d) * kDegree;
  const double r = spa.earthRadius, theta = spa.geocentricLongitude * kDegree;
  const double x = r * std::cos(theta);
  const double y = r * std::sin(theta) * std::cos(eps);
  const double z = r * std::sin(theta) * std::sin(eps);
  SunPosition sun;
  sun.ra = std::atan2(y, x) * kRadian;
  sun.dec = std::atan2(z, std::sqrt(x * x + y * y)) * kRadian;
  sun.distance = r;
  return sun;
}

SunVector ComputeSunVector(double jd) {
  const double t = (jd - 2451545.0) / 36525.0;
  const double m = 6.240060127262349 + 628.3019551672274 * t;
  const double l = 4.8950631684129755 + 628.3319667861392 * t + 0.03341610876526847 * std::sin(m);
  const double r = 1.495978707e11 * (1.0 - 0.016708634 * std::cos(m));
  return {r * std::cos(l), r * std::sin(l), 0.0, r};
}
