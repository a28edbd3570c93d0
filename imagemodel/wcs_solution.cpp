#include "imagemodel/wcs_solution.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kRadian = 180.0 / std::numbers::pi;

// asin(z) in degrees, or near the poles the better-conditioned acos of the horizontal part.
double LatitudeDegrees(double x, double y, double z) {
  if (std::fabs(z) > 0.99) return std::copysign(std::acos(std::sqrt(x * x + y * y)) * kRadian, z);
  return std::asin(z) * kRadian;
}

double KeepRaSign(double ra, double crval1) {
  if (crval1 >= 0.0 && ra < 0.0) ra += 360.0;
  if (crval1 < 0.0 && ra > 0.0) ra -= 360.0;
  if (ra > 360.0) ra -= 360.0;
  if (ra < -360.0) ra += 360.0;
  return ra;
}

}  // namespace

double EvaluateSip(const SipCoefficients& t, double u, double v) {
  const double u2 = u * u, v2 = v * v;
  return t[kSip00] + t[kSip01] * v + t[kSip10] * u + t[kSip02] * v2 + t[kSip03] * v2 * v +
         t[kSip11] * u * v + t[kSip12] * u * v2 + t[kSip20] * u2 + t[kSip21] * u2 * v +
         t[kSip30] * u2 * u;
}

PlaneAngles GnomonicProject(PlaneAngles native) {
  const double phi = native.first * kDegree;
  const double r = kRadian / std::tan(native.second * kDegree);
  return {r * std::sin(phi), -r * std::cos(phi)};
}

PlaneAngles GnomonicDeproject(PlaneAngles plane) {
  const double xi = plane.first, eta = plane.second;
  return {std::atan2(xi, -eta) * kRadian,
          std::atan2(kRadian, std::sqrt(xi * xi + eta * eta)) * kRadian};
}

void WCSSolution::ComputeCdInverse() {
  const double det = CD1_1 * CD2_2 - CD1_2 * CD2_1;
  cdInverse = {CD2_2 / det, -CD1_2 / det, -CD2_1 / det, CD1_1 / det};
}

PlaneAngles WCSSolution::SkyToNative(double ra, double dec) const {
  const double d = dec * kDegree, d0 = CRVAL2 * kDegree, da = (ra - CRVAL1) * kDegree;
  const double x = std::sin(d) * std::cos(d0) - std::cos(d) * std::sin(d0) * std::cos(da);
  const double y = -std::cos(d) * std::sin(da);
  const double z = std::sin(d) * std::sin(d0) + std::cos(d) * std::cos(d0) * std::cos(da);
  double phi = std::fmod(std::atan2(y, x) * kRadian + 180.0, 360.0);
  if (phi > 180.0) phi -= 360.0;
  if (phi < -180.0) phi += 360.0;
  return {phi, LatitudeDegrees(x, y, z)};
}

SkyPosition WCSSolution::NativeToSky(PlaneAngles native) const {
  const double t = native.second * kDegree, d0 = CRVAL2 * kDegree;
  const double dp = (native.first - 180.0) * kDegree;
  const double x = std::sin(t) * std::cos(d0) - std::cos(t) * std::sin(d0) * std::cos(dp);
  const double y = -std::cos(t) * std::sin(dp);
  const double z = std::sin(t) * std::sin(d0) + std::cos(t) * std::cos(d0) * std::cos(dp);
  return {KeepRaSign(std::atan2(y, x) * kRadian + CRVAL1, CRVAL1), LatitudeDegrees(x, y, z)};
}

PixelPosition WCSSolution::SkyToPixel(double ra, double dec) const {
  const PlaneAngles plane = GnomonicProject(SkyToNative(ra, dec));
  const double u = cdInverse[0] * plane.first + cdInverse[1] * plane.second;
  const double v = cdInverse[2] * plane.first + cdInverse[3] * plane.second;
  return {u + EvaluateSip(AP, u, v) + CRPIX1, v + EvaluateSip(BP, u, v) + CRPIX2};
}

SkyPosition WCSSolution::PixelToSky(double x, double y) const {
  const double u = x - CRPIX1, v = y - CRPIX2;
  const double uc = u + EvaluateSip(A, u, v), vc = v + EvaluateSip(B, u, v);
  const PlaneAngles plane{CD1_1 * uc + CD1_2 * vc, CD2_1 * uc + CD2_2 * vc};
  return NativeToSky(GnomonicDeproject(plane));
}
