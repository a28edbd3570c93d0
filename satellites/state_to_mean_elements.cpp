#include "satellites/state_to_mean_elements.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kCk2 = 0.0005413079;
constexpr double kOneAndHalfCk2 = 0.00081196185;
constexpr double kA3ovk2Quarter = 0.0011725350766172082;
constexpr double kA3ovk2Eighth = 0.0005862675383086041;
constexpr double kXkeSquared = 0.005530438210224439;
constexpr double kMeanMotionDivisor = 0.05867299831800716;  // a^-1.5 per revolution a day
constexpr double kTolerance = 1e-13;
constexpr int kLoopLimit = 99;

double ClampedAcos(double x) {
  return std::acos(std::clamp(x, -1.0, 1.0));
}

double Reduce2Pi(double x) {
  x = std::fmod(x, kTwoPi);
  return x < 0 ? x + kTwoPi : x;
}

// One fixed-point loop: step(values) gives the next values and the change.
template <class Values, class Step>
Values RunLoop(Values values, int mode, double& lastChange, Step step) {
  Values best = values;
  bool haveBest = false;
  double bestChange = std::numeric_limits<double>::infinity();
  double previous = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kLoopLimit; ++i) {
    const double change = step(values);
    lastChange = change;
    if (change < kTolerance) {
      if (mode == kStopOnIncreaseMode || i == 0) return values;
      break;
    }
    if (mode == kStopOnIncreaseMode && change > previous) return values;
    if (change < bestChange) {
      bestChange = change;
      best = values;
      haveBest = true;
    }
    previous = change;
  }
  return mode == kKeepBestMode && haveBest ? best : values;
}

struct Osculating {
  double r = 0, rdot = 0, rfdot = 0, u = 0, inclination = 0, node = 0, argPerigee = 0;
  double p = 0, a = 0, n = 0;
};

Osculating OsculatingElements(const OrbitVec& r, const OrbitVec& v) {
  Osculating o;
  const OrbitVec vc = (1.0 / kXke) * v;
  const OrbitVec h = Cross(r, vc);
  const OrbitVec node = {-h[1], h[0], 0.0};
  o.r = Norm(r);
  o.rdot = Dot(r, v) / o.r;
  o.rfdot = Norm(h) * kXke / o.r;
  o.u = ClampedAcos(Dot(r, node) / (o.r * Norm(node)));
  if (r[2] < 0) o.u = kTwoPi - o.u;
  o.inclination = ClampedAcos(h[2] / Norm(h));
  o.node = ClampedAcos(node[0] / Norm(node));
  if (h[0] < 0) o.node = std::fmod(kTwoPi - o.node, kTwoPi);
  const OrbitVec e = Cross(vc, h) - (1.0 / o.r) * r;
  o.argPerigee = ClampedAcos(Dot(e, node) / (Norm(e) * Norm(node)));
  if (e[2] < 0) o.argPerigee = std::fmod(kTwoPi - o.argPerigee, kTwoPi);
  o.p = Dot(h, h);
  o.a = o.p / (1 - Dot(e, e));
  o.n = kXke * std::pow(o.a, -1.5);
  return o;
}

struct ShortPeriod {
  double p = 0, a = 0, n = 0, inclination = 0, u = 0;
  double r = 0, node = 0, rfdot = 0, rdot = 0;
};

ShortPeriod RemoveShortPeriod(const Osculating& o, int mode, double& change) {
  ShortPeriod start{o.p, o.a, o.n, o.inclination, o.u, o.r, o.node, o.rfdot, o.rdot};
  return RunLoop(start, mode, change, [&o](ShortPeriod& m) {
    const double x = kCk2 / m.p, y = x / m.p;
    const double c = std::cos(m.inclination), s = std::sin(m.inclination);
    const double s2 = std::sin(2 * m.u), c2 = std::cos(2 * m.u);
    const double c2i = c * c;
    m.r = (o.r - x / 2 * (1 - c2i) * c2) / (1 - std::sqrt(m.p / m.a) * 1.5 * y * (3 * c2i - 1));
    m.node = o.node - 1.5 * y * c * s2;
    m.inclination = o.inclination - 1.5 * y * c * s * c2;
    m.rfdot = o.rfdot - x * m.n * ((1 - c2i) * c2 + 1.5 * (3 * c2i - 1));
    m.rdot = o.rdot + x * m.n * (1 - c2i) * s2;
    m.a = 1 / (2 / m.r - (m.rfdot * m.rfdot + m.rdot * m.rdot) / kXkeSquared);
    const double pNew = std::pow(m.rfdot * m.r / kXke, 2);
    m.u = o.u + (7 * c2i - 1) * (y / 4) * s2;
    m.n = kXke * std::pow(m.a, -1.5);
    const double delta = std::fabs(m.p - pNew);
    m.p = pNew;
    return delta;
  });
}

struct LongPeriod {
  double e = 0, eSinW = 0, axn = 0, argPerigee = 0;
  double sinEw = 0, cosEw = 0, m = 0, beta2 = 0;
};

struct MeanShape {
  LongPeriod values;
  double eSinE = 0, xlcof = 0;
};

MeanShape RemoveLongPeriod(const Osculating& o, const ShortPeriod& sp, int mode, double& change) {
  MeanShape shape;
  const double e0 = std::sqrt(1 - sp.p / sp.a);
  const double eCosE = 1 - sp.r / sp.a;
  const double eSinE = sp.r * sp.rdot / (std::sqrt(sp.a) * kXke);
  const double c = std::cos(sp.inclination), s = std::sin(sp.inclination);
  const double aycof = kA3ovk2Quarter * s;
  shape.xlcof = kA3ovk2Eighth * s * (3 + 5 * c) / (1 + c);
  shape.eSinE = eSinE;
  const double kDenominator = 1 + std::sqrt(1 - e0 * e0);
  const double ra = sp.r / sp.a;
  LongPeriod start;
  start.e = e0;
  start.argPerigee = o.argPerigee;
  start.axn = e0 * std::cos(o.argPerigee);
  start.eSinW = e0 * std::sin(o.argPerigee);
  shape.values = RunLoop(start, mode, change, [&](LongPeriod& l) {
    l.beta2 = 1 - l.e * l.e;
    l.m = 1 / (sp.a * l.beta2);
    const double aynl = aycof * l.m;
    const double k = eSinE / kDenominator;
    l.sinEw = l.eSinW + aynl + ra * std::sin(sp.u) + l.axn * k;
    l.cosEw = l.axn + ra * std::cos(sp.u) - (l.eSinW + aynl) * k;
    l.eSinW = l.sinEw * eCosE - l.cosEw * eSinE - aynl;
    l.axn = l.sinEw * eSinE + l.cosEw * eCosE;
    l.argPerigee = Reduce2Pi(std::atan2(l.eSinW, l.axn));
    const double eNew = l.axn / std::cos(l.argPerigee);
    const double delta = std::fabs(l.e - eNew);
    l.e = eNew;
    return delta;
  });
  return shape;
}

// The Kozai semi-major axis of the Brouwer one.
double KozaiAxis(double a, double inclination, double beta2, int mode, double& change) {
  const double c = std::cos(inclination);
  const double del = kOneAndHalfCk2 * (3 * c * c - 1) / std::pow(beta2, 1.5);
  const std::pair<double, double> start{a, a};
  return RunLoop(start, mode, change,
                 [&](std::pair<double, double>& v) {
                   v.first = (1 - del / (v.first * v.first)) * a;
                   const double d = del / (v.second * v.second);
                   const double a1 = v.first / (1 - d / 3 - d * d - 134 * d * d * d / 81);
                   const double delta = std::fabs(v.second - a1);
                   v.second = a1;
                   return delta;
                 })
      .second;
}

}  // namespace

bool StateToMeanElements(OrbitSolution& solution, OrbitVec position, OrbitVec velocity, int mode,
                         double& residualSum) {
  const Osculating o = OsculatingElements(position, velocity);
  double change1 = 0, change2 = 0, change3 = 0;
  const ShortPeriod sp = RemoveShortPeriod(o, mode, change1);
  const MeanShape shape = RemoveLongPeriod(o, sp, mode, change2);
  const LongPeriod& lp = shape.values;
  const double meanAnomaly = Reduce2Pi(std::atan2(lp.sinEw, lp.cosEw) - shape.eSinE -
                                       shape.xlcof * lp.m * lp.axn - lp.argPerigee);
  const double a1 = KozaiAxis(sp.a, sp.inclination, lp.beta2, mode, change3);
  residualSum += change1 + change2 + change3;
  solution.eccentricity = lp.e;
  solution.inclination = sp.inclination;
  solution.ascendingNode = sp.node;
  solution.argPerigee = lp.argPerigee;
  solution.meanAnomaly = meanAnomaly;
  if (std::isnan(a1)) return false;
  solution.meanMotion = std::pow(a1, -1.5) / kMeanMotionDivisor;
  return true;
}
