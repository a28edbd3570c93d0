#include "satellites/state_vector_orbit.h"

#include <algorithm>
#include <cmath>

#include "satellites/low_precision_sun_moon.h"

namespace sgp4 {

namespace {

using Vec = std::array<double, 3>;

constexpr double kCosObliquity = 0.9174820620691818;
constexpr double kSinObliquity = 0.3977771559319137;
constexpr double kGmEarth = 3.9860044e14;
constexpr double kGmSun = 1.3271243994e20;
constexpr double kGmMoon = 4.902798e12;
constexpr double kSecondsPerDay = 86400.0;

Vec ToEcliptic(const Vec& v) {
  return {v[0], kCosObliquity * v[1] + kSinObliquity * v[2],
          -kSinObliquity * v[1] + kCosObliquity * v[2]};
}

Vec ToEquator(const Vec& v) {
  return {v[0], kCosObliquity * v[1] - kSinObliquity * v[2],
          kSinObliquity * v[1] + kCosObliquity * v[2]};
}

double Norm(const Vec& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void AddThirdBody(double gm, const std::array<double, 4>& body, const Vec& r, Vec& a) {
  const Vec s = {body[0], body[1], body[2]};
  const Vec d = {s[0] - r[0], s[1] - r[1], s[2] - r[2]};
  const double dd = Norm(d), ss = Norm(s);
  for (int k = 0; k < 3; ++k) a[k] += gm * (d[k] / (dd * dd * dd) - s[k] / (ss * ss * ss));
}

Vec Acceleration(double jd, const Vec& r, SunMoonCache& cache) {
  if (cache.jd != jd) {
    LowPrecisionSunMoon(jd, cache.moon, cache.sun);
    cache.jd = jd;
  }
  const double rr = Norm(r);
  Vec a = {-kGmEarth * r[0] / (rr * rr * rr), -kGmEarth * r[1] / (rr * rr * rr),
           -kGmEarth * r[2] / (rr * rr * rr)};
  AddThirdBody(kGmSun, cache.sun, r, a);
  AddThirdBody(kGmMoon, cache.moon, r, a);
  return a;
}

Vec Along(const Vec& base, const Vec& rate, double h) {
  return {base[0] + rate[0] * h, base[1] + rate[1] * h, base[2] + rate[2] * h};
}

// One classical Runge-Kutta step of h seconds from day t (days since the epoch).
void Step(double epoch, double t, double h, Vec& r, Vec& v, const Vec& a1, SunMoonCache& cache) {
  const double jd = epoch + t;
  const double half = jd + 0.5 * h / kSecondsPerDay;
  const Vec r1 = r, v1 = v;
  const Vec r2 = Along(r, v1, 0.5 * h), v2 = Along(v, a1, 0.5 * h);
  const Vec a2 = Acceleration(half, r2, cache);
  const Vec r3 = Along(r, v2, 0.5 * h), v3 = Along(v, a2, 0.5 * h);
  const Vec a3 = Acceleration(half, r3, cache);
  const Vec r4 = Along(r, v3, h), v4 = Along(v, a3, h);
  const Vec a4 = Acceleration(jd + h / kSecondsPerDay, r4, cache);
  for (int k = 0; k < 3; ++k) {
    r[k] = r1[k] + h / 6.0 * (v1[k] + 2 * v2[k] + 2 * v3[k] + v4[k]);
    v[k] = v1[k] + h / 6.0 * (a1[k] + 2 * a2[k] + 2 * a3[k] + a4[k]);
  }
}

// Days: the largest step that moves no acceleration component by more than 0.001 of it.
double StepDays(const Vec& a) {
  double h = 1.0;
  for (double component : a)
    if (component != 0.0) h = std::min(h, 0.001 / std::fabs(component));
  return std::max(h, 1e-5);
}

}  // namespace

void InitStateVector(const Sgp4Satellite& satellite, Sgp4State& state) {
  state = Sgp4State{};
  state.valid = true;
  state.stateVector = true;
  state.epoch = satellite.epoch;
  state.r0 = ToEcliptic({satellite.inclination, satellite.ascendingNode, satellite.eccentricity});
  state.v0 = ToEcliptic({satellite.argPerigee, satellite.meanAnomaly, satellite.meanMotion});
}

int PropagateStateVector(double minutes, Sgp4State& state, std::array<double, 3>& position,
                         SunMoonCache& cache) {
  Vec r = state.r0, v = state.v0;
  const double end = minutes / 1440.0;
  double t = 0.0;
  while (t != end) {
    const Vec a = Acceleration(state.epoch + t, r, cache);
    double h = StepDays(a);
    const double remaining = end - t;
    if (h >= std::fabs(remaining)) h = std::fabs(remaining);
    h = std::copysign(h, remaining);
    Step(state.epoch, t, h * kSecondsPerDay, r, v, a, cache);
    t = std::fabs(h) == std::fabs(remaining) ? end : t + h;
  }
  const Vec re = ToEquator(r), ve = ToEquator(v);
  position = {re[0] / 1000.0, re[1] / 1000.0, re[2] / 1000.0};
  state.velocity = {ve[0] * 0.06, ve[1] * 0.06, ve[2] * 0.06};
  return 0;
}

}  // namespace sgp4
