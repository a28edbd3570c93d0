#include "satellites/topocentric_reductions.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "satellites/observer_position.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kArcsec = 4.84813681109536e-6;
constexpr double kDegree = kPi / 180.0;
constexpr double kCosObliquity2000 = 0.9174820620691818;
constexpr double kTtMinusUtcDays = 0.0008007407407407408;  // 69.184 s

using Matrix = PrecessionMatrix;

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

Matrix Transposed(const Matrix& a) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = a[j][i];
  return m;
}

// Coordinates in a frame turned by angle about x (1) or z (3).
Matrix RotateX(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

Matrix RotateZ(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// Equatorial J2000 to the mean equator and equinox of the year.
Matrix PrecessionFrom2000(double year) {
  const double t = (year - 2000.0) / 100.0;
  const double node = 174.876383889 * kDegree + (-869.8089 + 0.03536 * t) * t * kArcsec;
  const double eta = (47.0029 + (-0.03302 + 0.00006 * t) * t) * t * kArcsec;
  const double p = (5029.0966 + (1.11113 - 0.00006 * t) * t) * t * kArcsec;
  Matrix m = RotateX(MeanObliquity(0.0));
  m = Multiply(RotateZ(node), m);
  m = Multiply(RotateX(eta), m);
  m = Multiply(RotateZ(-(node + p)), m);
  return Multiply(RotateX(-MeanObliquity(t)), m);
}

double WrapPi(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a < -kPi) a += kTwoPi;
  return a;
}

}  // namespace

std::array<double, 3> AnnualAberrationTerms(double T) {
  const double l = 1.7534703 + 628.3075849 * T;
  const double sl = std::sin(l), cl = std::cos(l), s2l = std::sin(2 * l), c2l = std::cos(2 * l);
  return {-1719914 * sl - 25 * cl + 6434 * s2l + 28007 * c2l,
          25 * sl + 1578089 * cl + 25697 * s2l - 5904 * c2l,
          10 * sl + 684185 * cl + 11141 * s2l - 2559 * c2l};
}

void RemoveAnnualAberration(double T, double& ra, double& dec) {
  const auto [x, y, z] = AnnualAberrationTerms(T);
  constexpr double c = kAberrationSpeed;
  const double a = ra, d = dec;
  ra = a - (y * std::cos(a) - x * std::sin(a)) / (c * std::cos(d));
  dec = d + ((x * std::cos(a) + y * std::sin(a)) * std::sin(d) - z * std::cos(d)) / c;
}

double SeparationAndPositionAngle(double dA, double d1, double d2, double* positionAngle) {
  const double g = std::sin(dA) * std::cos(d2);
  const double l = std::sin(d1) * (1 - std::cos(dA)) * std::cos(d2) + std::sin(d2 - d1);
  const double o = std::cos(d2 - d1) - std::cos(d1) * (1 - std::cos(dA)) * std::cos(d2);
  double separation;
  if (o > -0.7 && o < 0.7) {
    separation = std::acos(o);
  } else {
    separation = std::asin(std::sqrt(l * l + g * g));
    if (o < 0) separation = kPi - separation;
  }
  if (positionAngle) {
    double pa = 0.0;
    if (g != 0.0 || l != 0.0) {
      pa = std::atan2(l, g) - kPi / 2;
      if (pa < 0) pa += kTwoPi;
    }
    *positionAngle = pa / kDegree;
  }
  return separation;
}

void EquatorialToAltAz(double ra, double dec, const ObserverLonLat& lonLat, double jd,
                       AzimuthAltitude& altAz) {
  const double d = jd - 2451545.0;
  const double T = d / 36525.0;
  const double year = 2000.0 + 100.0 * T;
  if (year != 2000.0) {
    PrecessionMatrix m;
    SetupPrecession(m, year, 2000.0);
    std::array<double, 2> ofDate;
    PrecessRaDec(m, {ra, dec}, ofDate, true);
    ra = ofDate[0];
    dec = ofDate[1];
  }
  const double whole = std::floor(d);
  const double gmst = 280.46061837 + 360.98564736629 * (d - whole) + 0.98564736629 * whole +
                      (0.000387933 - T / 38710000.0) * T * T;
  const double equinoxes = NutationInLongitude(T) * kCosObliquity2000 / 3600.0;
  const double lat = lonLat.latitude;
  const double h = WrapPi((gmst + equinoxes) * kDegree + lonLat.longitude - ra);
  const double sinAlt = std::cos(lat) * std::cos(dec) * std::cos(h) + std::sin(dec) * std::sin(lat);
  const double altitude = sinAlt >= 1.0 ? kPi / 2 : sinAlt <= -1.0 ? -kPi / 2 : std::asin(sinAlt);
  double azimuth;
  if (std::cos(lat) < 1e-5) {
    azimuth = kPi - h;
  } else {
    const double c =
        (std::sin(dec) - std::sin(altitude) * std::sin(lat)) / (std::cos(altitude) * std::cos(lat));
    const double a = std::acos(std::clamp(c, -1.0, 1.0));
    azimuth = std::sin(h) > 0 ? kTwoPi - a : a;
  }
  azimuth = std::fmod(azimuth, kTwoPi);
  if (azimuth < 0) azimuth += kTwoPi;
  altAz = {azimuth, altitude};
}

double MeanObliquity(double centuries) {
  if (centuries == 0.0) return 0.40909280422232897;
  if (centuries > 100.0) return 0.3946448717193407;
  if (centuries < -100.0) return 0.4229428644995907;
  constexpr double kTerms[] = {84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67,
                               -39.05,    7.12,     27.87, 5.79,    2.45};
  const double t = centuries / 100.0;
  double sum = 0.0;
  for (int i = 10; i >= 0; --i) sum = sum * t + kTerms[i];
  return sum * kArcsec;
}

void SetupPrecession(PrecessionMatrix& matrix, double yearFrom, double yearTo) {
  if (std::fabs(yearFrom - yearTo) < 1e-5) {
    matrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return;
  }
  matrix = Multiply(PrecessionFrom2000(yearTo), Transposed(PrecessionFrom2000(yearFrom)));
}

void PrecessRaDec(const PrecessionMatrix& matrix, const std::array<double, 2>& raDec,
                  std::array<double, 2>& result, bool backwards) {
  const Matrix m = backwards ? Transposed(matrix) : matrix;
  const double cd = std::cos(raDec[1]);
  const double v[3] = {cd * std::cos(raDec[0]), cd * std::sin(raDec[0]), std::sin(raDec[1])};
  double w[3];
  for (int i = 0; i < 3; ++i) w[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  double ra = std::atan2(w[1], w[0]);
  ra = raDec[0] + WrapPi(ra - raDec[0]);
  const double z = w[2];
  result = {ra, z >= 1.0 ? kPi / 2 : z <= -1.0 ? -kPi / 2 : std::asin(z)};
}

PrecessionMatrix TemeToJ2000(double jd) {
  double dpsi = 0, deps = 0, epsa = 0, rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
  eraPn00b(jd, kTtMinusUtcDays, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
  const double apparent =
      eraGmst00(jd, 0.0, jd, kTtMinusUtcDays) + eraEe00(jd, kTtMinusUtcDays, epsa, dpsi);
  eraRz(apparent - eraGmst82(jd, 0.0), rbpn);
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = rbpn[j][i];
  return m;
}

std::array<double, 2> TemeDirectionToJ2000(const std::array<double, 3>& direction,
                                           const PrecessionMatrix& temeToJ2000) {
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);
  double w[3];
  for (int i = 0; i < 3; ++i)
    w[i] = (temeToJ2000[i][0] * direction[0] + temeToJ2000[i][1] * direction[1] +
            temeToJ2000[i][2] * direction[2]) /
           length;
  double alpha = std::atan2(direction[1], direction[0]);
  if (alpha < 0) alpha += kTwoPi;
  return {alpha + WrapPi(std::atan2(w[1], w[0]) - alpha), std::asin(std::clamp(w[2], -1.0, 1.0))};
}

AzimuthAltitude TemeToAltAz(const std::array<double, 3>& direction, const ObserverLonLat& lonLat,
                            double jd) {
  const double theta = Sgp4SiderealTime(jd) + lonLat.longitude;
  const double ct = std::cos(theta), st = std::sin(theta);
  const double cl = std::cos(lonLat.latitude), sl = std::sin(lonLat.latitude);
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);
  const double x = direction[0] / length, y = direction[1] / length, z = direction[2] / length;
  const double up = cl * ct * x + cl * st * y + sl * z;
  const double east = -st * x + ct * y;
  const double north = -sl * ct * x - sl * st * y + cl * z;
  double azimuth = std::atan2(east, north);
  if (azimuth < 0) azimuth += kTwoPi;
  return {azimuth, std::asin(std::clamp(up, -1.0, 1.0))};
}
