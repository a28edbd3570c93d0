#include "satellites/equinoctial_elements.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;
constexpr double kGm = 398600.4415;  // km^3/s^2

double EccentricAnomaly(double meanAnomaly, double e) {
  double E = meanAnomaly;
  for (int i = 0; i < 2001; ++i) {
    const double step = (E - e * std::sin(E) - meanAnomaly) / (1 - e * std::cos(E));
    E -= step;
    if (std::fabs(step) <= 1e-9) break;
  }
  return E;
}

// A negative angle into [0, 2 pi); positive ones stay as they are.
double RaiseNegative(double angle) {
  return angle < 0 ? std::fmod(angle + 8 * kPi, kTwoPi) : angle;
}

}  // namespace

EquinoctialElements ElementsToEquinoctial(const Sgp4Satellite& s) {
  const double e = s.eccentricity;
  const double E = EccentricAnomaly(s.meanAnomaly, e);
  double nu =
      2 * std::atan2(std::sqrt(1 + e) * std::sin(E / 2), std::sqrt(1 - e) * std::cos(E / 2));
  if (nu < 0) nu += kTwoPi;
  const double revPerDay = s.meanMotion * 1440 / kTwoPi;
  const double radPerSecond = revPerDay * kTwoPi / 86400;
  const double a = std::cbrt(kGm / (radPerSecond * radPerSecond));
  const double t = std::tan(s.inclination / 2);
  const double lonPerigee = s.argPerigee + s.ascendingNode;
  return {a * (1 - e * e),
          e * std::cos(lonPerigee),
          e * std::sin(lonPerigee),
          t * std::cos(s.ascendingNode),
          t * std::sin(s.ascendingNode),
          lonPerigee + nu};
}

double EquinoctialToElements(const EquinoctialElements& q, Sgp4Satellite& s) {
  const auto [p, f, g, h, k, L] = q;
  const double e = std::hypot(f, g);
  const double a = p / (1 - e * e);
  const double nodeRaw = std::atan2(k, h);
  const double argPerigeeRaw = std::atan2(g, f) - nodeRaw;
  const double node = RaiseNegative(nodeRaw);
  const double argPerigee = RaiseNegative(argPerigeeRaw);
  const double nu = RaiseNegative(L - nodeRaw - argPerigeeRaw);
  double E = nu;
  if (e >= 1e-8) {
    E = 2 * std::atan(std::sqrt((1 - e) / (1 + e)) * std::tan(nu / 2));
    if (E < 0) E += kTwoPi;
  }
  double M = E - e * std::sin(E);
  if (M < 0) M += kTwoPi;
  s.inclination = 2 * std::atan(std::hypot(h, k));
  s.ascendingNode = node;
  s.eccentricity = e;
  s.argPerigee = argPerigee;
  s.meanAnomaly = M;
  s.meanMotion = std::sqrt(kGm / (a * a * a)) * 60;
  return s.meanMotion;
}
