/*
 * Computes the RMSE of four element sets at once, each in its own lane of the AVX2 vectors.
 * GridLaneObservations first prepares what depends only on the observations and the template's
 * epoch; GridRmsFourLanes then initialises the four sets and takes the observations in pairs
 * through secular update, Kepler's equation, position, seen direction and squared separation.
 * Lanes cannot branch apart, so both sides of a choice are computed and a mask selects. Two masks
 * matter: usable lanes are returned as bits, while lanes whose propagation fails keep their bit
 * and get kFailedTleRms. Lanes without a bit are left to the caller.
 */
#include "satellites/grid_fit_lanes.h"

#include <cmath>
#include <numbers>

#include "satellites/lane_math_avx2.h"
#include "satellites/sgp4_constants.h"
#include "satellites/tle_residuals.h"
#include "satellites/topocentric_reductions.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;

}  // namespace

// Entry i joins observations[i], observerPositions[i] and frames[i], so the last two spans must be
// at least as long as the first. The result holds only for templates with the same epoch.
std::vector<GridLaneObservation> GridLaneObservations(
    const Sgp4Satellite& templateTle, std::span<const TleFitObservation> observations,
    std::span<const std::array<double, 3>> observerPositions,
    std::span<const PrecessionMatrix> frames) {
  std::vector<GridLaneObservation> lanes;
  lanes.reserve(observations.size());
  for (std::size_t i = 0; i < observations.size(); ++i) {
    const TleFitObservation& o = observations[i];
    GridLaneObservation l;
    // Days become minutes from the epoch: half a day later is 720, and an observation before the
    // epoch is negative.
    l.minutes = (o.jd - templateTle.epoch) * 1440.0;
    // Right ascension stays in degrees while the declination becomes radians; SquaredSeparation
    // relies on this mix.
    l.ra = o.ra;
    l.dec = o.dec * kDegree;
    l.sinDec = std::sin(l.dec);
    l.cosDec = std::cos(l.dec);
    // The argument is in Julian centuries from J2000: jd 2455197.5 gives 3652.5 / 36525 = 0.1.
    l.aberration = AnnualAberrationTerms((o.jd - 2451545.0) / 36525.0);
    l.observer = observerPositions[i];
    l.frame = frames[i];
    lanes.push_back(l);
  }
  return lanes;
}

#if defined(__x86_64__)

namespace {

using namespace lanes;
using namespace sgp4;

// The epoch quantities of four element sets, as InitCommon makes them.
struct NearEarthLanes {
  V n0, a0, e0, i0, node0, argp0, m0, bstar;
  V cosio, sinio, con41, x1mth2, x7thm1, xlcof, aycof;
  V mdot, argpdot, nodedot, nodecf, omgcof, xmcof;
  V eta, cc1, cc4, cc5, d2, d3, d4, delmo, sinmao;
  V t2cof, t3cof, t4cof, t5cof;
  // Lanes with a low perigee, which leave out the higher drag terms; set by InitNearEarth before
  // the drag coefficients are made.
  M simplifiedDrag;
};

struct MeanElementLanes {
  V a, e, node, argp, m;  // the inclination stays i0 near the Earth
};

// Takes the J2 effect out of the given mean motion: a first semi-major axis from Kepler's third
// law is corrected, and the correction is computed again from the better axis. With cosio squared
// at 1/3, d1 is 0 and the motion comes back unchanged; for an equatorial orbit d1 is positive and
// the result is smaller. An eccentricity of 1 or more gives meaningless numbers, which the usable
// mask covers.
VARNU_LANES V BrouwerMeanMotion(V meanMotion, V eccentricity, V cosio) {
  const V omeosq = 1.0 - eccentricity * eccentricity;
  const V a1 = Pow(kKe / meanMotion, kTwoThirds);
  const V d1 = 0.75 * kJ2 * (3.0 * cosio * cosio - 1.0) / (Sqrt(omeosq) * omeosq);
  V del = d1 / (a1 * a1);
  const V adel = a1 * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  return meanMotion / (1.0 + del);
}

// Must run before InitDragCoefficients, which reads con41 and x1mth2. For an equatorial orbit,
// cosio = 1, they are 2 and 0, and x7thm1 is 6.
VARNU_LANES void InitInclinationTerms(NearEarthLanes& s) {
  const V cosisq = s.cosio * s.cosio;
  s.con41 = 3.0 * cosisq - 1.0;
  s.x1mth2 = 1.0 - cosisq;
  s.x7thm1 = 7.0 * cosisq - 1.0;
  s.aycof = 0.25 * kA30OverK2 * s.sinio;
  // At an inclination of 180 degrees cosio + 1 is 0; the floor keeps the division finite.
  const V denominator = Abs(s.cosio + 1.0) > 1.5e-12 ? s.cosio + 1.0 : Splat(1.5e-12);
  s.xlcof = 0.125 * kA30OverK2 * s.sinio * (3.0 + 5.0 * s.cosio) / denominator;
}

// Expects the elements, n0, a0, the inclination terms and simplifiedDrag in s. The density
// parameters sfour and qzms24 come per lane, because they depend on the perigee height.
VARNU_LANES void InitDragCoefficients(NearEarthLanes& s, V sfour, V qzms24) {
  const V omeosq = 1.0 - s.e0 * s.e0;
  const V po = s.a0 * omeosq;
  const V pinvsq = 1.0 / (po * po);
  const V tsi = 1.0 / (s.a0 - sfour);
  s.eta = s.a0 * s.e0 * tsi;
  const V etasq = s.eta * s.eta;
  const V eeta = s.e0 * s.eta;
  // eta can exceed 1, and the absolute value keeps the square root in coef1 real; the product
  // there is psisq to the power 3.5.
  const V psisq = Abs(1.0 - etasq);
  const V tsi2 = tsi * tsi;
  const V coef = qzms24 * (tsi2 * tsi2);
  const V coef1 = coef / (psisq * psisq * psisq * Sqrt(psisq));
  const V cc2 = coef1 * s.n0 *
                (s.a0 * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                 0.375 * kJ2 * tsi / psisq * s.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  s.cc1 = s.bstar * cc2;
  // cc3 and xmcof divide by the eccentricity. Near-circular lanes get 0 instead, and the quotient
  // computed for them, infinite at e0 = 0, is dropped by the selection.
  const M eccentric = s.e0 > 1.0e-4;
  const V cc3 = eccentric ? kA30OverK2 * coef * tsi * s.n0 * s.sinio / s.e0 : Splat(0.0);
  V sinArgp, cosArgp, sin2Argp, cos2Argp;
  SinCos(s.argp0, sinArgp, cosArgp);
  SinCos(2.0 * s.argp0, sin2Argp, cos2Argp);
  s.cc4 = 2.0 * s.n0 * coef1 * s.a0 * omeosq *
          (s.eta * (2.0 + 0.5 * etasq) + s.e0 * (0.5 + 2.0 * etasq) -
           kJ2 * tsi / (s.a0 * psisq) *
               (-3.0 * s.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * s.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * cos2Argp));
  s.cc5 = 2.0 * coef1 * s.a0 * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  const V cosio2 = s.cosio * s.cosio;
  const V cosio4 = cosio2 * cosio2;
  const V rteosq = Sqrt(omeosq);
  const V temp1 = 1.5 * kJ2 * pinvsq * s.n0;
  const V temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const V temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * s.n0;
  s.mdot = s.n0 + 0.5 * temp1 * rteosq * s.con41 +
           0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  s.argpdot = -0.5 * temp1 * (1.0 - 5.0 * cosio2) +
              0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const V xhdot1 = -temp1 * s.cosio;
  s.nodedot =
      xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * s.cosio;
  s.omgcof = s.bstar * cc3 * cosArgp;
  s.xmcof = eccentric ? -kTwoThirds * coef * s.bstar / eeta : Splat(0.0);
  s.nodecf = 3.5 * omeosq * xhdot1 * s.cc1;
  s.t2cof = 1.5 * s.cc1;
  V sinM, cosM;
  SinCos(s.m0, sinM, cosM);
  const V delmo = 1.0 + s.eta * cosM;
  // delmo and sinmao are the values at the epoch. SecularUpdate subtracts them, so at t = 0 its
  // periodic drag corrections are exactly what they should start from, zero.
  s.delmo = delmo * delmo * delmo;
  s.sinmao = sinM;
  const V cc1sq = s.cc1 * s.cc1;
  const V zero = Splat(0.0);
  const M full = ~s.simplifiedDrag;
  s.d2 = full ? 4.0 * s.a0 * tsi * cc1sq : zero;
  const V temp = s.d2 * tsi * s.cc1 / 3.0;
  s.d3 = full ? (17.0 * s.a0 + sfour) * temp : zero;
  s.d4 = full ? 0.5 * temp * s.a0 * tsi * (221.0 * s.a0 + 31.0 * sfour) * s.cc1 : zero;
  s.t3cof = full ? s.d2 + 2.0 * cc1sq : zero;
  s.t4cof = full ? 0.25 * (3.0 * s.d3 + s.cc1 * (12.0 * s.d2 + 10.0 * cc1sq)) : zero;
  s.t5cof = full ? 0.2 * (3.0 * s.d4 + 12.0 * s.cc1 * s.d3 + 6.0 * s.d2 * s.d2 +
                          15.0 * cc1sq * (2.0 * s.d2 + cc1sq))
                 : zero;
}

// The lanes' element sets as InitCommon takes them; returns the lanes that are valid and
// propagated near the Earth.
VARNU_LANES M InitNearEarth(const Sgp4Satellite& t, const GridLaneValues& values,
                            NearEarthLanes& s) {
  // Turns the values from one row per lane into one row per element, ready to load as vectors. The
  // order is inclination, node, eccentricity, argument of perigee, mean anomaly, mean motion, with
  // angles in radians and the motion in radians per minute.
  alignas(32) double v[kGridElementCount][kGridLanes];
  for (int lane = 0; lane < kGridLanes; ++lane)
    for (int e = 0; e < kGridElementCount; ++e) v[e][lane] = values[lane][e];
  s.i0 = Load(v[0]);
  s.node0 = Load(v[1]);
  s.e0 = Load(v[2]);
  s.argp0 = Load(v[3]);
  s.m0 = Load(v[4]);
  const V meanMotion = Load(v[5]);
  s.bstar = Splat(t.bstar);
  // Comparisons with NaN are false, so a NaN in the mean motion or eccentricity also clears the
  // lane. Cleared lanes still run through the arithmetic below and their numbers are ignored.
  M usable = (meanMotion > 0.0) & (s.e0 >= 0.0) & (s.e0 < 1.0);
  SinCos(s.i0, s.sinio, s.cosio);
  s.n0 = BrouwerMeanMotion(meanMotion, s.e0, s.cosio);
  const bool typed = t.ephemerisType == '2' || t.ephemerisType == '4';
  // Types 2 and 4 stay near the Earth whatever their period. For others the corrected motion
  // decides: n0 = 0.0628 means a period of about 100 minutes.
  if (!typed) usable &= kTwoPi / s.n0 < kDeepSpacePeriod;
  s.a0 = Pow(kKe / s.n0, kTwoThirds);
  InitInclinationTerms(s);

  const V rp = s.a0 * (1.0 - s.e0);
  s.simplifiedDrag = rp < kSimplifiedDragPerigee;
  const V perigee = (rp - 1.0) * kEarthRadiusKm;
  const M low = perigee < 156.0;
  // The density parameter follows the perigee height: 90 km gives sKm = 20, 120 km gives 42, and
  // from 156 km upwards the standard constants are used. The pieces meet at 98 km, where both give
  // 20.
  const V sKm = perigee <= 98.0 ? Splat(20.0) : perigee - 78.0;
  const V q = (120.0 - sKm) / kEarthRadiusKm;
  const V sfour = low ? sKm / kEarthRadiusKm + 1.0 : Splat(kS);
  const V qzms24 = low ? q * q * q * q : Splat(kQ0MinusSToFourth);
  InitDragCoefficients(s, sfour, qzms24);
  return usable;
}

struct Vec3 {
  V x, y, z;
};

// Brings an angle into -pi to pi: 3.5 becomes about -2.783. After FmodTwoPi a single turn is
// enough.
VARNU_LANES V WrapPi(V angle) {
  V a = FmodTwoPi(angle);
  a = a > kPi ? a - kTwoPi : a;
  return a < -kPi ? a + kTwoPi : a;
}

// The mean elements after the secular update of gravity and drag at t minutes, angles reduced,
// as SecularUpdate, DraggedEccentricity and Reduce make them; failed gains the lanes whose
// eccentricity the drag drives out of range.
VARNU_LANES MeanElementLanes SecularUpdate(const NearEarthLanes& s, double t, M& failed) {
  // t is one number for the four lanes, because all grid points share the template's epoch and are
  // compared with the same observation.
  const V xmdf = s.m0 + s.mdot * t;
  const V argpdf = s.argp0 + s.argpdot * t;
  const double t2 = t * t;
  const V node = s.node0 + s.nodedot * t + s.nodecf * t2;
  V tempa = 1.0 - s.cc1 * t;
  V tempe = s.bstar * s.cc4 * t;
  V templ = s.t2cof * t2;
  const M full = ~s.simplifiedDrag;
  const V delomg = s.omgcof * t;
  const V delmtemp = 1.0 + s.eta * Cos(xmdf);
  const V delm = s.xmcof * (delmtemp * delmtemp * delmtemp - s.delmo);
  const V temp = delomg + delm;
  // What the correction adds to the mean anomaly it takes from the argument of perigee, so their
  // sum, and with it the mean longitude, is unaffected.
  const V m = full ? xmdf + temp : xmdf;
  const V argp = full ? argpdf - temp : argpdf;
  const double t3 = t2 * t, t4 = t3 * t;
  tempa = full ? tempa - (s.d2 * t2 + s.d3 * t3 + s.d4 * t4) : tempa;
  tempe = full ? tempe + s.bstar * s.cc5 * (Sin(m) - s.sinmao) : tempe;
  templ = full ? templ + (s.t3cof * t3 + t4 * (s.t4cof + t * s.t5cof)) : templ;

  MeanElementLanes mean;
  // The square keeps the sign of tempa: -0.1 gives -0.01 times a0, a negative axis that
  // LongPeriodTerms refuses. A plain square would hide the decayed orbit.
  mean.a = s.a0 * tempa * Abs(tempa);
  const V em = s.e0 - tempe;
  // Written as not below 1 so that NaN fails too. Values from -0.001 up to 1e-6 pass and are
  // raised to 1e-6 in the next line; -0.0005, for example, is accepted.
  failed |= ~(em < 1.0) | (em < -0.001);
  mean.e = em > 1.0e-6 ? em : Splat(1.0e-6);
  const V xlm = FmodTwoPi(m + s.n0 * templ + argp + node);
  mean.node = FmodTwoPi(node);
  mean.argp = FmodTwoPi(argp);
  mean.m = FmodTwoPi(xlm - mean.argp - mean.node);
  return mean;
}

// The long-period terms of the final step and Kepler's equation on E + omega.
struct KeplerLanes {
  // axnl and aynl are the eccentricity vector's components and el2 its squared length. eo1 starts
  // at u and is improved in place by SolveKepler.
  V axnl, aynl, el2, u, eo1;
  M failed;
};

// FinalStep up to Kepler's equation; the lanes it refuses are added to failed.
VARNU_LANES KeplerLanes LongPeriodTerms(const NearEarthLanes& s, const MeanElementLanes& mean,
                                        M failed) {
  KeplerLanes k;
  V sinArgp, cosArgp;
  SinCos(mean.argp, sinArgp, cosArgp);
  k.axnl = mean.e * cosArgp;
  const V temp0 = 1.0 / (mean.a * (1.0 - mean.e * mean.e));
  k.aynl = mean.e * sinArgp + temp0 * s.aycof;
  const V xl = mean.m + mean.argp + mean.node + temp0 * s.xlcof * k.axnl;
  k.el2 = k.axnl * k.axnl + k.aynl * k.aynl;
  // The limit on el2 keeps 1 - el2 positive for the square root and the divisions in
  // ShortPeriodPosition; the negated comparison also catches NaN.
  k.failed = failed | ~(k.el2 <= 0.999999) | (mean.a < 0.0);
  k.u = WrapPi(xl - mean.node);
  k.eo1 = k.u;
  return k;
}

// Kepler's equation of n observations at once, as SolveKepler solves it, each lane until its
// own step is below 1e-12; the lanes that do not converge in 10 steps fail.
template <int n>
VARNU_LANES void SolveKepler(KeplerLanes (&k)[n]) {
  V limit[n];
  M active[n], converged[n];
  for (int j = 0; j < n; ++j) {
    // The solution differs from the start value u by at most the length of (axnl, aynl), so a
    // longer first step is certainly an overshoot. Components 0.06 and 0.08 have length 0.1 and
    // limit the step to 0.125.
    limit[j] = 1.25 * Sqrt(k[j].axnl * k[j].axnl + k[j].aynl * k[j].aynl);
    // Lanes that failed earlier never become active and so do not prolong the loop.
    active[j] = ~k[j].failed;
    converged[j] = NoLanes();
  }
  for (int i = 0; i < 10; ++i) {
    M any = NoLanes();
    for (int j = 0; j < n; ++j) any |= active[j];
    if (!Any(any)) break;
    for (int j = 0; j < n; ++j) {
      V sine, cose;
      SinCos(k[j].eo1, sine, cose);
      const V ecose = k[j].axnl * cose + k[j].aynl * sine;
      const V esine = k[j].axnl * sine - k[j].aynl * cose;
      const V f = k[j].u - k[j].eo1 + esine;
      const V fdot = 1.0 - ecose;
      // The first round takes a limited Newton step; later rounds use the Newton step to add the
      // second-derivative term to the denominator.
      V step = f / fdot;
      if (i == 0)
        step = step < -limit[j] ? -limit[j] : limit[j] < step ? limit[j] : step;
      else
        step = f / (fdot + 0.5 * esine * step);
      // Finished lanes are frozen, so a lane's result does not depend on how many rounds its
      // neighbours need.
      k[j].eo1 = active[j] ? k[j].eo1 + step : k[j].eo1;
      // Tested after the step was applied, so the last small step is included. A NaN step never
      // passes and the lane fails after the tenth round.
      const M done = active[j] & (Abs(step) < 1e-12);
      converged[j] |= done;
      active[j] &= ~done;
    }
  }
  for (int j = 0; j < n; ++j) k[j].failed |= ~converged[j];
}

// FinalStep after Kepler's equation: the short-period periodics and the position (km).
VARNU_LANES Vec3 ShortPeriodPosition(const NearEarthLanes& s, const MeanElementLanes& mean,
                                     const KeplerLanes& k) {
  const V am = mean.a;
  V sineo1, coseo1;
  // Computed afresh, since the sines inside SolveKepler belong to the angle before its last step.
  SinCos(k.eo1, sineo1, coseo1);
  const V ecose = k.axnl * coseo1 + k.aynl * sineo1;
  const V esine = k.axnl * sineo1 - k.aynl * coseo1;
  const V pl = am * (1.0 - k.el2);
  const V rl = am * (1.0 - ecose);
  const V betal = Sqrt(1.0 - k.el2);
  const V temp = esine / (1.0 + betal);
  const V sinu = am / rl * (sineo1 - k.aynl - k.axnl * temp);
  const V cosu = am / rl * (coseo1 - k.axnl + k.aynl * temp);
  V su = Atan2(sinu, cosu);
  // The double angle comes from sinu and cosu without another SinCos. The J2 corrections below use
  // it for radius, latitude argument, node and inclination.
  const V sin2u = (cosu + cosu) * sinu;
  const V cos2u = 1.0 - 2.0 * sinu * sinu;
  const V temp1 = 0.5 * kJ2 / pl;
  const V temp2 = temp1 / pl;
  const V mrt = rl * (1.0 - 1.5 * temp2 * betal * s.con41) + 0.5 * temp1 * s.x1mth2 * cos2u;
  su -= 0.25 * temp2 * s.x7thm1 * sin2u;
  const V xnode = mean.node + 1.5 * temp2 * s.cosio * sin2u;
  const V xinc = s.i0 + 1.5 * temp2 * s.cosio * s.sinio * cos2u;
  V sinsu, cossu, snod, cnod, sini, cosi;
  SinCos(su, sinsu, cossu);
  SinCos(xnode, snod, cnod);
  SinCos(xinc, sini, cosi);
  const V xmx = -snod * cosi, xmy = cnod * cosi;
  return {(xmx * sinsu + cnod * cossu) * mrt * kEarthRadiusKm,
          (xmy * sinsu + snod * cossu) * mrt * kEarthRadiusKm, sini * sinsu * mrt * kEarthRadiusKm};
}

struct RaDecLanes {
  V ra, dec;  // degrees
};

// Where the observer sees the position: the topocentric direction on J2000 with the annual
// aberration removed, as TopocentricRaDec gives it.
VARNU_LANES RaDecLanes SeenFrom(const Vec3& p, const GridLaneObservation& o) {
  // The observer has to be in km on the same axes as the position; the frame matrix turns the
  // direction to J2000 only after the subtraction.
  const V v0 = p.x - o.observer[0], v1 = p.y - o.observer[1], v2 = p.z - o.observer[2];
  const V length = Sqrt(v0 * v0 + v1 * v1 + v2 * v2);
  const auto& f = o.frame;
  const V w0 = (f[0][0] * v0 + f[0][1] * v1 + f[0][2] * v2) / length;
  const V w1 = (f[1][0] * v0 + f[1][1] * v1 + f[1][2] * v2) / length;
  const V w2 = (f[2][0] * v0 + f[2][1] * v1 + f[2][2] * v2) / length;
  V alpha = Atan2(v1, v0);
  alpha = alpha < 0.0 ? alpha + kTwoPi : alpha;
  // Keeps the J2000 angle next to alpha instead of letting it jump at the full circle: with alpha
  // at 359.9 degrees and a rotated angle of 0.1 the result is 360.1. SquaredSeparation uses only
  // sine and cosine of the difference, so whole turns do no harm.
  const V a = alpha + WrapPi(Atan2(w1, w0) - alpha);
  // Rounding can push the component slightly past 1, where Asin would give NaN.
  const V d = Asin(w2 < -1.0 ? Splat(-1.0) : w2 > 1.0 ? Splat(1.0) : w2);
  const auto [x, y, z] = o.aberration;
  V sinA, cosA, sinD, cosD;
  SinCos(a, sinA, cosA);
  SinCos(d, sinD, cosD);
  // The right ascension part is divided by cosD because a step in that angle covers less sky away
  // from the equator; at declination 60 degrees the correction doubles.
  return {(a - (y * cosA - x * sinA) / (kAberrationSpeed * cosD)) / kDegree,
          (d + ((x * cosA + y * sinA) * sinD - z * cosD) / kAberrationSpeed) / kDegree};
}

// The squared separation (degrees squared) of the observation from the model's place, as
// TleRmsResidual takes it from SeparationAndPositionAngle.
VARNU_LANES V SquaredSeparation(const RaDecLanes& model, const GridLaneObservation& o) {
  const V dA = (o.ra - model.ra) * kDegree;
  const V d2 = model.dec * kDegree;
  V sinDA, cosDA, sinD2, cosD2, sinDD, cosDD;
  SinCos(dA, sinDA, cosDA);
  SinCos(d2, sinD2, cosD2);
  SinCos(d2 - o.dec, sinDD, cosDD);
  const V g = sinDA * cosD2;
  // l and g are the sine of the separation split along declination and right ascension, and c is
  // its cosine. The form with 1 - cosDA avoids subtracting two nearly equal products when the
  // places almost coincide.
  const V l = o.sinDec * (1.0 - cosDA) * cosD2 + sinDD;
  const V c = cosDD - o.cosDec * (1.0 - cosDA) * cosD2;
  const V far = Asin(Sqrt(l * l + g * g));
  // Acos loses digits near 0 and 180 degrees and Asin near 90, so each is used where it is
  // accurate. For c = -0.9 far is about 0.451 and the separation pi - 0.451 = 2.691 radians.
  const V separation = (c > -0.7) & (c < 0.7) ? Acos(c) : c < 0.0 ? Splat(kPi) - far : far;
  const V s = separation / kDegree;
  return s * s;
}

// The squared separations of n observations from their places, in order, added to sum; failed
// gains the lanes whose propagation fails. Their equations of Kepler are solved together.
template <int n>
VARNU_LANES void AddSquaredSeparations(const NearEarthLanes& s, const GridLaneObservation* o,
                                       M& failed, V& sum) {
  MeanElementLanes mean[n];
  KeplerLanes kepler[n];
  for (int j = 0; j < n; ++j) {
    // Each observation collects failures in its own copy; they join the common mask after Kepler's
    // equation is solved.
    M f = failed;
    mean[j] = SecularUpdate(s, o[j].minutes, f);
    kepler[j] = LongPeriodTerms(s, mean[j], f);
  }
  SolveKepler<n>(kepler);
  for (int j = 0; j < n; ++j) {
    failed |= kepler[j].failed;
    // Failed lanes may add NaN here, which does not matter because RmsFourLanes replaces their
    // result.
    sum += SquaredSeparation(SeenFrom(ShortPeriodPosition(s, mean[j], kepler[j]), o[j]), o[j]);
  }
}

// Compiled for AVX2 and FMA whatever the rest of the build uses, so it may run only where
// GridLanesSupported is true. The observations must not be empty, because the sum is divided by
// their number.
__attribute__((target("avx2,fma"))) unsigned RmsFourLanes(
    const Sgp4Satellite& templateTle, const GridLaneValues& values,
    std::span<const GridLaneObservation> observations, std::array<double, kGridLanes>& rms) {
  NearEarthLanes s;
  const M usable = InitNearEarth(templateTle, values, s);
  if (!Any(usable)) return 0;
  M failed = ~usable;
  V sum = Splat(0.0);
  std::size_t i = 0;
  // Five observations go as two pairs and a single one. The loop stops early once no lane is left
  // that could still give a valid RMSE.
  for (; i + 1 < observations.size() && Any(~failed); i += 2)
    AddSquaredSeparations<2>(s, &observations[i], failed, sum);
  if (i < observations.size() && Any(~failed))
    AddSquaredSeparations<1>(s, &observations[i], failed, sum);
  const V result = Sqrt(sum / static_cast<double>(observations.size()));
  // A usable lane that failed gets the failure score and still has its bit set, so that score is
  // final for the grid point.
  Store(rms.data(), failed ? Splat(kFailedTleRms) : result);
  return LaneBits(usable);
}

}  // namespace

bool GridLanesSupported() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

// Bit k of the result says that rms[k] holds the RMSE of values[k]. When 0 is returned, rms is
// left untouched.
unsigned GridRmsFourLanes(const Sgp4Satellite& templateTle, const GridLaneValues& values,
                          std::span<const GridLaneObservation> observations,
                          std::array<double, kGridLanes>& rms) {
  const char type = templateTle.ephemerisType;
  if (type == 'H' || type == '3' || type == '5') return 0;  // deep space
  if (observations.empty()) {
    rms.fill(0.0);
    // Without observations all lanes count as done with RMSE 0, which avoids 0 / 0; four lanes
    // give the bits 15.
    return (1u << kGridLanes) - 1;
  }
  return RmsFourLanes(templateTle, values, observations, rms);
}

#else

bool GridLanesSupported() {
  return false;
}

// On other processors no lane is ever reported as done, so a caller that heeds the bits needs no
// special case.
unsigned GridRmsFourLanes(const Sgp4Satellite&, const GridLaneValues&,
                          std::span<const GridLaneObservation>, std::array<double, kGridLanes>&) {
  return 0;
}

#endif
