#pragma once
// The Sun as the two-body position model is given it: its longitude on the mean ecliptic of
// date, the latitude there dropped. By ERFA's 1976 precession and 1980 obliquity.

#include <erfa.h>

#include <array>
#include <cmath>
#include <numbers>

namespace varnu::test {

struct SunOfDate {
  double longitude = 0.0;         // degrees, ecliptic of date
  double distance = 0.0;          // AU
  std::array<double, 3> j2000{};  // that Sun without latitude, J2000 ecliptic frame, AU
};

// sun: geocentric, J2000 ecliptic frame, AU; jdTt: the date.
inline SunOfDate SunOfDateFromJ2000(const std::array<double, 3>& sun, double jdTt) {
  double precession[3][3], toDate[3][3];
  eraPmat76(jdTt, 0.0, precession);
  eraIr(toDate);
  eraRx(-eraObl80(2451545.0, 0.0), toDate);
  eraRxr(precession, toDate, toDate);
  eraRx(eraObl80(jdTt, 0.0), toDate);
  double j2000[3] = {sun[0], sun[1], sun[2]}, ofDate[3], flat[3];
  eraRxp(toDate, j2000, ofDate);
  SunOfDate out;
  out.longitude = eraAnp(std::atan2(ofDate[1], ofDate[0])) * 180.0 / std::numbers::pi;
  out.distance = eraPm(ofDate);
  const double across = std::hypot(ofDate[0], ofDate[1]);
  ofDate[0] *= out.distance / across;
  ofDate[1] *= out.distance / across;
  ofDate[2] = 0.0;
  eraTrxp(toDate, ofDate, flat);
  out.j2000 = {flat[0], flat[1], flat[2]};
  return out;
}

}  // namespace varnu::test
