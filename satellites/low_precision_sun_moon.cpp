#include "satellites/low_precision_sun_moon.h"

#include <cmath>

namespace {

std::array<double, 4> FromSpherical(double longitude, double latitude, double distance) {
  const double cb = std::cos(latitude);
  return {distance * cb * std::cos(longitude), distance * cb * std::sin(longitude),
          distance * std::sin(latitude), distance};
}

}  // namespace

void LowPrecisionSunMoon(double jd, std::array<double, 4>& moon, std::array<double, 4>& sun) {
  const double t = (jd - 2451545.0) / 36525.0;
  const double lp = 3.8103408236230014 + 8399.709111633994 * t;
  const double mp = 2.355555636854262 + 8328.691424759154 * t;
  const double d = 5.198466529842603 + 7771.377144833719 * t;
  const double f = 1.6279051579829402 + 8433.46615806092 * t;
  const double m = 6.240060127262349 + 628.3019551672274 * t;
  const double longitude =
      lp + 0.10975981221381388 * std::sin(mp) + 0.022235965909305797 * std::sin(2 * d - mp) +
      0.011489746811973948 * std::sin(2 * d) + 0.003728337441525247 * std::sin(2 * mp) -
      0.0032317563627478198 * std::sin(m) - 0.001995469840390157 * std::sin(2 * f);
  const double latitude =
      0.08950261334395666 * std::sin(f) + 0.004897428787681129 * std::sin(mp + f) +
      0.004846657159740614 * std::sin(mp - f) + 0.003023556036277417 * std::sin(2 * d - f);
  const double distance = 385000560.0 - 20905355.0 * std::cos(mp) -
                          3699111.0 * std::cos(2 * d - mp) - 2955968.0 * std::cos(2 * d) -
                          569925.0 * std::cos(2 * mp);
  moon = FromSpherical(longitude, latitude, distance);
  const double sunLongitude =
      4.8950631684129755 + 628.3319667861392 * t + 0.03341610876526847 * std::sin(m);
  sun = FromSpherical(sunLongitude, 0.0, 149597870700.0 * (1.0 - 0.016708634 * std::cos(m)));
}
