#include "satellites/observer_position.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPolarRatio = 0.9966471416431749;
constexpr double kEquatorialRadiusM = 6378140.0;
constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

double Sgp4SiderealTime(double jd) {
  double f = std::fmod(jd + 0.5, 1.0);
  if (f < 0.0) f += 1.0;
  const double t0 = (jd - f - 2451545.0) / 36525.0;
  double days =
      (24110.54841 + 8640184.812866 * t0 + 0.093104 * t0 * t0 - 6.2e-6 * t0 * t0 * t0) / 86400.0 +
      1.00273790934 * f;
  days = std::fmod(days, 1.0);
  if (days < 0.0) days += 1.0;
  return days * 2.0 * std::numbers::pi;
}

void ObserverGeocentricPosition(double latitudeDeg, double longitudeDeg, double heightM, double jd,
                                std::array<double, 3>& position, ObserverLonLat& lonLat) {
  const double lat = latitudeDeg * kDegree, lon = longitudeDeg * kDegree;
  lonLat = {lon, lat};
  const double u = std::atan2(kPolarRatio * std::sin(lat), std::cos(lat));
  const double h = heightM / kEquatorialRadiusM;
  const double rhoCos = std::cos(u) + h * std::cos(lat);
  const double rhoSin = kPolarRatio * std::sin(u) + h * std::sin(lat);
  const double theta = Sgp4SiderealTime(jd) + lon;
  const double km = kEquatorialRadiusM / 1000.0;
  position = {rhoCos * std::cos(theta) * km, rhoCos * std::sin(theta) * km, rhoSin * km};
}

void ObserverGeocentricPositions(std::span<const double> latitudes,
                                 std::span<const double> longitudes,
                                 std::span<const double> heights, int count,
                                 std::span<const double> jds,
                                 std::span<std::array<double, 3>> positions,
                                 std::span<ObserverLonLat> lonLats) {
  for (int i = 0; i < count; ++i)
    ObserverGeocentricPosition(latitudes[i], longitudes[i], heights[i], jds[i], positions[i],
                               lonLats[i]);
}
