#include "satellites/sgp4_core.h"

#include <algorithm>
#include <cmath>

#include "satellites/sgp4_constants.h"

namespace sgp4 {

namespace {

double WrapPi(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a < -kPi) a += kTwoPi;
  return a;
}

void InitDragCoefficients(Sgp4State& s, double sfour, double qzms24) {
  const double omeosq = 1.0 - s.e0 * s.e0;
  const double po = s.a0 * omeosq;
  const double pinvsq = 1.0 / (po * po);
  const double tsi = 1.0 / (s.a0 - sfour);
  s.eta = s.a0 * s.e0 * tsi;
  const double etasq = s.eta * s.eta;
  const double eeta = s.e0 * s.eta;
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4.0);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 = coef1 * s.n0 *
                     (s.a0 * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                      0.375 * kJ2 * tsi / psisq * s.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  s.cc1 = s.bstar * cc2;
  double cc3 = 0.0;
  if (s.e0 > 1.0e-4) cc3 = kA30OverK2 * coef * tsi * s.n0 * s.sinio / s.e0;
  s.cc4 = 2.0 * s.n0 * coef1 * s.a0 * omeosq *
          (s.eta * (2.0 + 0.5 * etasq) + s.e0 * (0.5 + 2.0 * etasq) -
           kJ2 * tsi / (s.a0 * psisq) *
               (-3.0 * s.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * s.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * s.argp0)));
  s.cc5 = 2.0 * coef1 * s.a0 * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  const double cosio2 = s.cosio * s.cosio;
  const double cosio4 = cosio2 * cosio2;
  const double rteosq = std::sqrt(omeosq);
  const double temp1 = 1.5 * kJ2 * pinvsq * s.n0;
  const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * s.n0;
  s.mdot = s.n0 + 0.5 * temp1 * rteosq * s.con41 +
           0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  s.argpdot = -0.5 * temp1 * (1.0 - 5.0 * cosio2) +
              0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * s.cosio;
  s.nodedot =
      xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * s.cosio;
  s.omgcof = s.bstar * cc3 * std::cos(s.argp0);
  s.xmcof = s.e0 > 1.0e-4 ? -kTwoThirds * coef * s.bstar / eeta : 0.0;
  s.nodecf = 3.5 * omeosq * xhdot1 * s.cc1;
  s.t2cof = 1.5 * s.cc1;
  const double delmo = 1.0 + s.eta * std::cos(s.m0);
  s.delmo = delmo * delmo * delmo;
  s.sinmao = std::sin(s.m0);
  if (s.simplifiedDrag) return;
  const double cc1sq = s.cc1 * s.cc1;
  s.d2 = 4.0 * s.a0 * tsi * cc1sq;
  const double temp = s.d2 * tsi * s.cc1 / 3.0;
  s.d3 = (17.0 * s.a0 + sfour) * temp;
  s.d4 = 0.5 * temp * s.a0 * tsi * (221.0 * s.a0 + 31.0 * sfour) * s.cc1;
  s.t3cof = s.d2 + 2.0 * cc1sq;
  s.t4cof = 0.25 * (3.0 * s.d3 + s.cc1 * (12.0 * s.d2 + 10.0 * cc1sq));
  s.t5cof = 0.2 * (3.0 * s.d4 + 12.0 * s.cc1 * s.d3 + 6.0 * s.d2 * s.d2 +
                   15.0 * cc1sq * (2.0 * s.d2 + cc1sq));
}

// Newton-Raphson with the second-order correction on E + omega; false without convergence.
bool SolveKepler(double u, double axnl, double aynl, double& eo1) {
  const double limit = 1.25 * std::sqrt(axnl * axnl + aynl * aynl);
  eo1 = u;
  for (int i = 0; i < 10; ++i) {
    const double sine = std::sin(eo1), cose = std::cos(eo1);
    const double ecose = axnl * cose + aynl * sine;
    const double esine = axnl * sine - aynl * cose;
    const double f = u - eo1 + esine;
    const double fdot = 1.0 - ecose;
    double step = f / fdot;
    if (i == 0)
      step = std::clamp(step, -limit, limit);
    else
      step = f / (fdot + 0.5 * esine * step);
    eo1 += step;
    if (std::fabs(step) < 1e-12) return true;
  }
  return false;
}

}  // namespace

double BrouwerMeanMotion(double meanMotion, double eccentricity, double inclination) {
  const double cosio = std::cos(inclination);
  const double omeosq = 1.0 - eccentricity * eccentricity;
  const double a1 = std::pow(kKe / meanMotion, kTwoThirds);
  const double d1 = 0.75 * kJ2 * (3.0 * cosio * cosio - 1.0) / (std::sqrt(omeosq) * omeosq);
  double del = d1 / (a1 * a1);
  const double adel = a1 * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  return meanMotion / (1.0 + del);
}

void InitCommon(const Sgp4Satellite& sat, Sgp4State& s) {
  s = Sgp4State{};
  s.epoch = sat.epoch;
  if (!(sat.meanMotion > 0.0) || !(sat.eccentricity >= 0.0) || !(sat.eccentricity < 1.0)) return;
  s.e0 = sat.eccentricity;
  s.i0 = sat.inclination;
  s.node0 = sat.ascendingNode;
  s.argp0 = sat.argPerigee;
  s.m0 = sat.meanAnomaly;
  s.bstar = sat.bstar;
  s.cosio = std::cos(s.i0);
  s.sinio = std::sin(s.i0);
  s.n0 = BrouwerMeanMotion(sat.meanMotion, s.e0, s.i0);
  s.a0 = std::pow(kKe / s.n0, kTwoThirds);
  const PeriodicCoefficients c = CoefficientsForInclination(s.i0);
  s.con41 = c.con41;
  s.x1mth2 = c.x1mth2;
  s.x7thm1 = c.x7thm1;
  s.xlcof = c.xlcof;
  s.aycof = c.aycof;

  const double rp = s.a0 * (1.0 - s.e0);
  s.simplifiedDrag = rp < kSimplifiedDragPerigee;
  double sfour = kS;
  double qzms24 = kQ0MinusSToFourth;
  const double perigee = (rp - 1.0) * kEarthRadiusKm;
  if (perigee < 156.0) {
    double sKm = perigee <= 98.0 ? 20.0 : perigee - 78.0;
    const double q = (120.0 - sKm) / kEarthRadiusKm;
    qzms24 = q * q * q * q;
    sfour = sKm / kEarthRadiusKm + 1.0;
  }
  InitDragCoefficients(s, sfour, qzms24);
  s.valid = true;
}

SecularTerms SecularUpdate(const Sgp4State& s, double t) {
  SecularTerms r;
  const double xmdf = s.m0 + s.mdot * t;
  const double argpdf = s.argp0 + s.argpdot * t;
  const double t2 = t * t;
  r.m = xmdf;
  r.argp = argpdf;
  r.node = s.node0 + s.nodedot * t + s.nodecf * t2;
  r.tempa = 1.0 - s.cc1 * t;
  r.tempe = s.bstar * s.cc4 * t;
  r.templ = s.t2cof * t2;
  if (s.simplifiedDrag) return r;
  const double delomg = s.omgcof * t;
  const double delmtemp = 1.0 + s.eta * std::cos(xmdf);
  const double delm = s.xmcof * (delmtemp * delmtemp * delmtemp - s.delmo);
  const double temp = delomg + delm;
  r.m = xmdf + temp;
  r.argp = argpdf - temp;
  const double t3 = t2 * t, t4 = t3 * t;
  r.tempa -= s.d2 * t2 + s.d3 * t3 + s.d4 * t4;
  r.tempe += s.bstar * s.cc5 * (std::sin(r.m) - s.sinmao);
  r.templ += s.t3cof * t3 + t4 * (s.t4cof + t * s.t5cof);
  return r;
}

PeriodicCoefficients CoefficientsForInclination(double inclination) {
  PeriodicCoefficients c;
  const double sini = std::sin(inclination), cosi = std::cos(inclination);
  const double cosisq = cosi * cosi;
  c.con41 = 3.0 * cosisq - 1.0;
  c.x1mth2 = 1.0 - cosisq;
  c.x7thm1 = 7.0 * cosisq - 1.0;
  c.aycof = 0.25 * kA30OverK2 * sini;
  const double denominator = std::fabs(cosi + 1.0) > 1.5e-12 ? 1.0 + cosi : 1.5e-12;
  c.xlcof = 0.125 * kA30OverK2 * sini * (3.0 + 5.0 * cosi) / denominator;
  return c;
}

int FinalStep(const MeanElements& mean, const PeriodicCoefficients& c,
              std::array<double, 3>& position, std::array<double, 3>& velocity) {
  position = {0.0, 0.0, 0.0};
  velocity = {0.0, 0.0, 0.0};
  const double am = mean.a, ep = mean.e;
  const double axnl = ep * std::cos(mean.argp);
  const double temp0 = 1.0 / (am * (1.0 - ep * ep));
  const double aynl = ep * std::sin(mean.argp) + temp0 * c.aycof;
  const double xl = mean.m + mean.argp + mean.node + temp0 * c.xlcof * axnl;
  const double el2 = axnl * axnl + aynl * aynl;
  if (!(el2 <= 0.999999)) return kSgp4NearlyParabolic;
  if (am < 0.0) return kSgp4NegativeSemiMajorAxis;
  const double e = std::sqrt(el2);
  const int code = (am * (1.0 - e) < 1.0 || am * (1.0 + e) < 1.0) ? kSgp4WarnBelowSurface : kSgp4Ok;

  double eo1 = 0.0;
  if (!SolveKepler(WrapPi(xl - mean.node), axnl, aynl, eo1)) return kSgp4KeplerNoConvergence;
  const double sineo1 = std::sin(eo1), coseo1 = std::cos(eo1);
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double pl = am * (1.0 - el2);
  const double rl = am * (1.0 - ecose);
  const double betal = std::sqrt(1.0 - el2);
  const double temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  const double temp1 = 0.5 * kJ2 / pl;
  const double temp2 = temp1 / pl;
  const double cosip = std::cos(mean.i), sinip = std::sin(mean.i);
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * c.con41) + 0.5 * temp1 * c.x1mth2 * cos2u;
  const double nm = kKe / (am * std::sqrt(am));
  const double mvt = std::sqrt(am) * esine / rl - nm * temp1 * c.x1mth2 * sin2u / kKe;
  const double rvdot = std::sqrt(pl) / rl + nm * temp1 * (c.x1mth2 * cos2u + 1.5 * c.con41) / kKe;
  su -= 0.25 * temp2 * c.x7thm1 * sin2u;
  const double xnode = mean.node + 1.5 * temp2 * cosip * sin2u;
  const double xinc = mean.i + 1.5 * temp2 * cosip * sinip * cos2u;
  const double sinsu = std::sin(su), cossu = std::cos(su);
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double sini = std::sin(xinc), cosi = std::cos(xinc);
  const double xmx = -snod * cosi, xmy = cnod * cosi;
  const std::array<double, 3> u = {xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu,
                                   sini * sinsu};
  const std::array<double, 3> v = {xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu,
                                   sini * cossu};
  constexpr double kKmPerMinute = kEarthRadiusKm * kKe;
  for (int k = 0; k < 3; ++k) {
    position[k] = u[k] * mrt * kEarthRadiusKm;
    velocity[k] = (mvt * u[k] + rvdot * v[k]) * kKmPerMinute;
  }
  return code;
}

}  // namespace sgp4
