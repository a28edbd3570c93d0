#include "satellites/iod_site.h"

#include <cmath>
#include <numbers>

#include "satellites/sat_date_time.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kEarthRadiusKm = 6378.135;
constexpr double kEccentricitySquared = 0.0066943805181245335;
constexpr double kOneMinusEccentricitySquared = 0.9933056194818756;

double Reduce360(double degrees) {
  double value = std::fmod(degrees, 360.0);
  if (value < 0) value += 360.0;
  return value;
}

}  // namespace

void IodSite::Normalize() {
  latitude *= kDegree;
  longitude = Reduce360(longitude);
  altitude = altitude * 0.001 / kEarthRadiusKm;
}

void IodSite::ComputePosition() {
  SatDateTime time;
  time.julianDate = julianDate;
  time.ComputeSiderealTime();
  const double lst = Reduce360(time.siderealTime + longitude) * kDegree;
  const double sinLat = std::sin(latitude), cosLat = std::cos(latitude);
  const double c = 1.0 / std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
  x = (c + altitude) * cosLat * std::cos(lst);
  y = (c + altitude) * cosLat * std::sin(lst);
  z = (kOneMinusEccentricitySquared * c + altitude) * sinLat;
}
