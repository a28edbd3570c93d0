#include "reports/extinction.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <numbers>

#include "foundation/horizon_coordinates.h"
#include "foundation/time_conversions.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double JulianDateOf(double time) {
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (time - static_cast<double>(whole)));
}

double Airmass(double altitude) {
  const double cosZ = std::cos((90.0 - altitude) * kDegree);
  return 1.0 / (cosZ + 0.025 * std::exp(-11.0 * cosZ));
}

// Per airmass, at a height in kilometres.
double ExtinctionPerAirmass(double height, double coefficient) {
  return coefficient * std::pow(0.51, -1.3) * std::exp(-height / 1.5) +
         0.1451 * std::exp(-height / 7.996) + 0.016;
}

}  // namespace

double ComputeExtinction(const std::optional<Observatory>& observatory, double time, double ra,
                         double dec, double coefficient) {
  if (!observatory) return 0.0;
  const Observatory& site = *observatory;
  const double latitude = site.latHemisphere == 1 ? -site.latitude : site.latitude;
  const double longitude = site.lonHemisphere == 1 ? -site.longitude : site.longitude;
  const HorizonPosition at = ComputeAltAzFromJD(JulianDateOf(time), latitude, longitude, ra, dec);
  return Airmass(at.altitude) * ExtinctionPerAirmass(site.height / 1000.0, coefficient);
}
