#include "satellites/sun_terminator.h"

#include <cmath>
#include <cstdint>

#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

double JulianDateOf(double t) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(t));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (t - static_cast<double>(whole)));
}

double Wrap180(double deg) {
  while (deg > 180.0) deg -= 360.0;
  while (deg < -180.0) deg += 360.0;
  return deg;
}

}  // namespace

double PlotSatSiderealTime(double time) {
  const double d = JulianDateOf(time) - 2451545.0;
  const double t = d / 36525.0;
  double theta = std::fmod(
      280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0, 360.0);
  if (theta < 0) theta += 360.0;
  return theta;
}

SunTerminator TerminatorFor(double sunRa, double sunDec, double siderealTime) {
  SunTerminator out;
  out.siderealTime = siderealTime;
  out.subsolarLatitude = sunDec;
  out.subsolarLongitude = Wrap180(std::fmod(35640.0 + sunRa - siderealTime, 360.0));
  double tanDec = std::tan(sunDec * kDeg);
  if (std::fabs(tanDec) < 1e-5) tanDec = 1e-8;
  for (int l = -180; l <= 179; ++l)
    out.latitudes[l + 180] =
        std::atan(-std::cos((siderealTime - sunRa + l) * kDeg) / tanDec) / kDeg;
  int anti = static_cast<int>(std::lround(out.subsolarLongitude + 180.0));
  anti = static_cast<int>(Wrap180(anti));
  if (anti == 180) anti = -180;
  const double pole = out.latitudes[anti + 180] < 0 ? 90.0 : -90.0;
  out.night.reserve(363);
  out.night.push_back({pole, -180.0});
  for (int l = -180; l <= 179; ++l) out.night.push_back({out.latitudes[l + 180], double(l)});
  out.night.push_back({out.latitudes[359], 180.0});
  out.night.push_back({pole, 180.0});
  return out;
}

bool ComputeTerminator(double time, SunTerminator& out) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return false;
  const int year = c->tm_year + 1900, month = c->tm_mon + 1, day = c->tm_mday;
  const int hour = c->tm_hour, minute = c->tm_min;
  const auto sun = ComputeSunPosition(year, month, day, hour + minute / 60.0);
  SolarPositionData spa = FixedSolarInputs(year, month, day, hour);
  spa.minute = minute;
  spa.second = 0.0;
  if (!sun || CalculateSolarPosition(spa) != 0) return false;
  out = TerminatorFor(sun->ra, spa.declination, PlotSatSiderealTime(time));
  return true;
}
