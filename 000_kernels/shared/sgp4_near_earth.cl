// SGP4 in device code: the epoch initialisation, the secular update of gravity and drag and
// the final step from mean elements to a position, in the host propagator's order of operations.

#define SGP4_PI 3.141592653589793
#define SGP4_TWO_PI 6.283185307179586
#define SGP4_KE 0.07436691613317341
#define SGP4_EARTH_RADIUS_KM 6378.135
#define SGP4_J2 1.082616e-3
#define SGP4_J4 -1.65597e-6
#define SGP4_A30_OVER_K2 0.004690139440023056
#define SGP4_Q0_MINUS_S4 1.8802791590152705e-9
#define SGP4_S 1.0122292801892716
#define SGP4_TWO_THIRDS (2.0 / 3.0)
#define SGP4_SIMPLIFIED_DRAG_PERIGEE 1.034492841559484
#define SGP4_DEEP_SPACE_PERIOD 225.0

#define SGP4_OK 0
#define SGP4_NEARLY_PARABOLIC -1
#define SGP4_NEGATIVE_SEMI_MAJOR_AXIS -2
#define SGP4_WARN_BELOW_SURFACE -4
#define SGP4_NEGATIVE_MEAN_MOTION -5
#define SGP4_KEPLER_NO_CONVERGENCE -6

// The host's element set, byte for byte (104 bytes).
typedef struct {
  double epoch, ndot, nddot, bstar;
  double inclination, ascendingNode, eccentricity, argPerigee, meanAnomaly, meanMotion;
  int catalogNumber, elementSetNumber, revolutionNumber;
  char classification, ephemerisType;
  char designator[9];
} Sgp4Satellite;

typedef struct {
  double e3, ee2, se2, se3, sgh2, sgh3, sgh4, sh2, sh3;
  double si2, si3, sl2, sl3, sl4, xgh2, xgh3, xgh4, xh2;
  double xh3, xi2, xi3, xl2, xl3, xl4, zmol, zmos;
  double time;
  double pe, pinc, pl, pgh, ph;
} LunarSolarPeriodics;

typedef struct {
  int kind;
  double d2201, d2211, d3210, d3222, d4410, d4422, d5220;
  double d5232, d5421, d5433, del1, del2, del3;
  double xfact, xlamo;
  double atime, xli, xni;
} ResonanceState;

typedef struct {
  int valid, simplifiedDrag;
  double n0, a0, e0, i0, node0, argp0, m0, bstar;
  double cosio, sinio, con41, x1mth2, x7thm1;
  double mdot, argpdot, nodedot, nodecf, omgcof, xmcof;
  double eta, cc1, cc4, cc5, d2, d3, d4, delmo, sinmao;
  double t2cof, t3cof, t4cof, t5cof, xlcof, aycof;
  double epoch, gsto;
  double dedt, didt, dmdt, dnodt, domdt;
  LunarSolarPeriodics periodics;
  ResonanceState resonance;
} Sgp4State;

typedef struct {
  double a, e, i, node, argp, m;
} MeanElements;

typedef struct {
  double argp, node, m, tempa, tempe, templ;
} SecularTerms;

typedef struct {
  double xlcof, aycof, con41, x1mth2, x7thm1;
} PeriodicCoefficients;

double Sgp4WrapPi(double angle) {
  double a = fmod(angle, SGP4_TWO_PI);
  if (a > SGP4_PI) a -= SGP4_TWO_PI;
  if (a < -SGP4_PI) a += SGP4_TWO_PI;
  return a;
}

double Sgp4BrouwerMeanMotion(double meanMotion, double eccentricity, double inclination) {
  const double cosio = cos(inclination);
  const double omeosq = 1.0 - eccentricity * eccentricity;
  const double a1 = pow(SGP4_KE / meanMotion, SGP4_TWO_THIRDS);
  const double d1 = 0.75 * SGP4_J2 * (3.0 * cosio * cosio - 1.0) / (sqrt(omeosq) * omeosq);
  double del = d1 / (a1 * a1);
  const double adel = a1 * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  return meanMotion / (1.0 + del);
}

// 1 deep space, 0 near Earth, -1 invalid; state vectors (type 'H') are not modelled here.
int Sgp4SelectModel(const Sgp4Satellite* sat) {
  if (sat->ephemerisType == 'H') return -1;
  if (!(sat->meanMotion > 0.0) || sat->eccentricity > 1.0 || sat->eccentricity < 0.0) return -1;
  if (sat->ephemerisType == '2' || sat->ephemerisType == '4') return 0;
  if (sat->ephemerisType == '3' || sat->ephemerisType == '5') return 1;
  const double n = Sgp4BrouwerMeanMotion(sat->meanMotion, sat->eccentricity, sat->inclination);
  return SGP4_TWO_PI / n >= SGP4_DEEP_SPACE_PERIOD ? 1 : 0;
}

PeriodicCoefficients Sgp4CoefficientsForInclination(double inclination) {
  PeriodicCoefficients c;
  const double sini = sin(inclination), cosi = cos(inclination);
  const double cosisq = cosi * cosi;
  c.con41 = 3.0 * cosisq - 1.0;
  c.x1mth2 = 1.0 - cosisq;
  c.x7thm1 = 7.0 * cosisq - 1.0;
  c.aycof = 0.25 * SGP4_A30_OVER_K2 * sini;
  const double denominator = fabs(cosi + 1.0) > 1.5e-12 ? 1.0 + cosi : 1.5e-12;
  c.xlcof = 0.125 * SGP4_A30_OVER_K2 * sini * (3.0 + 5.0 * cosi) / denominator;
  return c;
}

void Sgp4InitDragCoefficients(Sgp4State* s, double sfour, double qzms24) {
  const double omeosq = 1.0 - s->e0 * s->e0;
  const double po = s->a0 * omeosq;
  const double pinvsq = 1.0 / (po * po);
  const double tsi = 1.0 / (s->a0 - sfour);
  s->eta = s->a0 * s->e0 * tsi;
  const double etasq = s->eta * s->eta;
  const double eeta = s->e0 * s->eta;
  const double psisq = fabs(1.0 - etasq);
  const double coef = qzms24 * pow(tsi, 4.0);
  const double coef1 = coef / pow(psisq, 3.5);
  const double cc2 =
      coef1 * s->n0 *
      (s->a0 * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
       0.375 * SGP4_J2 * tsi / psisq * s->con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  s->cc1 = s->bstar * cc2;
  double cc3 = 0.0;
  if (s->e0 > 1.0e-4) cc3 = SGP4_A30_OVER_K2 * coef * tsi * s->n0 * s->sinio / s->e0;
  s->cc4 = 2.0 * s->n0 * coef1 * s->a0 * omeosq *
           (s->eta * (2.0 + 0.5 * etasq) + s->e0 * (0.5 + 2.0 * etasq) -
            SGP4_J2 * tsi / (s->a0 * psisq) *
                (-3.0 * s->con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                 0.75 * s->x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * cos(2.0 * s->argp0)));
  s->cc5 = 2.0 * coef1 * s->a0 * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  const double cosio2 = s->cosio * s->cosio;
  const double cosio4 = cosio2 * cosio2;
  const double rteosq = sqrt(omeosq);
  const double temp1 = 1.5 * SGP4_J2 * pinvsq * s->n0;
  const double temp2 = 0.5 * temp1 * SGP4_J2 * pinvsq;
  const double temp3 = -0.46875 * SGP4_J4 * pinvsq * pinvsq * s->n0;
  s->mdot = s->n0 + 0.5 * temp1 * rteosq * s->con41 +
            0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  s->argpdot = -0.5 * temp1 * (1.0 - 5.0 * cosio2) +
               0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
               temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * s->cosio;
  s->nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) *
                            s->cosio;
  s->omgcof = s->bstar * cc3 * cos(s->argp0);
  s->xmcof = s->e0 > 1.0e-4 ? -SGP4_TWO_THIRDS * coef * s->bstar / eeta : 0.0;
  s->nodecf = 3.5 * omeosq * xhdot1 * s->cc1;
  s->t2cof = 1.5 * s->cc1;
  const double delmo = 1.0 + s->eta * cos(s->m0);
  s->delmo = delmo * delmo * delmo;
  s->sinmao = sin(s->m0);
  if (s->simplifiedDrag) return;
  const double cc1sq = s->cc1 * s->cc1;
  s->d2 = 4.0 * s->a0 * tsi * cc1sq;
  const double temp = s->d2 * tsi * s->cc1 / 3.0;
  s->d3 = (17.0 * s->a0 + sfour) * temp;
  s->d4 = 0.5 * temp * s->a0 * tsi * (221.0 * s->a0 + 31.0 * sfour) * s->cc1;
  s->t3cof = s->d2 + 2.0 * cc1sq;
  s->t4cof = 0.25 * (3.0 * s->d3 + s->cc1 * (12.0 * s->d2 + 10.0 * cc1sq));
  s->t5cof = 0.2 * (3.0 * s->d4 + 12.0 * s->cc1 * s->d3 + 6.0 * s->d2 * s->d2 +
                    15.0 * cc1sq * (2.0 * s->d2 + cc1sq));
}

void Sgp4InitCommon(const Sgp4Satellite* sat, Sgp4State* s) {
  s->valid = 0;
  s->simplifiedDrag = 0;
  s->epoch = sat->epoch;
  s->gsto = 0.0;
  s->dedt = s->didt = s->dmdt = s->dnodt = s->domdt = 0.0;
  s->d2 = s->d3 = s->d4 = s->t3cof = s->t4cof = s->t5cof = 0.0;
  s->resonance.kind = 0;
  s->periodics.time = 1e20;
  if (!(sat->meanMotion > 0.0) || !(sat->eccentricity >= 0.0) || !(sat->eccentricity < 1.0))
    return;
  s->e0 = sat->eccentricity;
  s->i0 = sat->inclination;
  s->node0 = sat->ascendingNode;
  s->argp0 = sat->argPerigee;
  s->m0 = sat->meanAnomaly;
  s->bstar = sat->bstar;
  s->cosio = cos(s->i0);
  s->sinio = sin(s->i0);
  s->n0 = Sgp4BrouwerMeanMotion(sat->meanMotion, s->e0, s->i0);
  s->a0 = pow(SGP4_KE / s->n0, SGP4_TWO_THIRDS);
  const PeriodicCoefficients c = Sgp4CoefficientsForInclination(s->i0);
  s->con41 = c.con41;
  s->x1mth2 = c.x1mth2;
  s->x7thm1 = c.x7thm1;
  s->xlcof = c.xlcof;
  s->aycof = c.aycof;

  const double rp = s->a0 * (1.0 - s->e0);
  s->simplifiedDrag = rp < SGP4_SIMPLIFIED_DRAG_PERIGEE;
  double sfour = SGP4_S;
  double qzms24 = SGP4_Q0_MINUS_S4;
  const double perigee = (rp - 1.0) * SGP4_EARTH_RADIUS_KM;
  if (perigee < 156.0) {
    const double sKm = perigee <= 98.0 ? 20.0 : perigee - 78.0;
    const double q = (120.0 - sKm) / SGP4_EARTH_RADIUS_KM;
    qzms24 = q * q * q * q;
    sfour = sKm / SGP4_EARTH_RADIUS_KM + 1.0;
  }
  Sgp4InitDragCoefficients(s, sfour, qzms24);
  s->valid = 1;
}

SecularTerms Sgp4SecularUpdate(const Sgp4State* s, double t) {
  SecularTerms r;
  const double xmdf = s->m0 + s->mdot * t;
  const double argpdf = s->argp0 + s->argpdot * t;
  const double t2 = t * t;
  r.m = xmdf;
  r.argp = argpdf;
  r.node = s->node0 + s->nodedot * t + s->nodecf * t2;
  r.tempa = 1.0 - s->cc1 * t;
  r.tempe = s->bstar * s->cc4 * t;
  r.templ = s->t2cof * t2;
  if (s->simplifiedDrag) return r;
  const double delomg = s->omgcof * t;
  const double delmtemp = 1.0 + s->eta * cos(xmdf);
  const double delm = s->xmcof * (delmtemp * delmtemp * delmtemp - s->delmo);
  const double temp = delomg + delm;
  r.m = xmdf + temp;
  r.argp = argpdf - temp;
  const double t3 = t2 * t, t4 = t3 * t;
  r.tempa -= s->d2 * t2 + s->d3 * t3 + s->d4 * t4;
  r.tempe += s->bstar * s->cc5 * (sin(r.m) - s->sinmao);
  r.templ += s->t3cof * t3 + t4 * (s->t4cof + t * s->t5cof);
  return r;
}

// Newton-Raphson with the second-order correction on E + omega; 0 without convergence.
int Sgp4SolveKepler(double u, double axnl, double aynl, double* eo1) {
  const double limit = 1.25 * sqrt(axnl * axnl + aynl * aynl);
  *eo1 = u;
  for (int i = 0; i < 10; ++i) {
    const double sine = sin(*eo1), cose = cos(*eo1);
    const double ecose = axnl * cose + aynl * sine;
    const double esine = axnl * sine - aynl * cose;
    const double f = u - *eo1 + esine;
    const double fdot = 1.0 - ecose;
    double step = f / fdot;
    if (i == 0)
      step = step < -limit ? -limit : (limit < step ? limit : step);
    else
      step = f / (fdot + 0.5 * esine * step);
    *eo1 += step;
    if (fabs(step) < 1e-12) return 1;
  }
  return 0;
}

int Sgp4FinalStep(const MeanElements* mean, const PeriodicCoefficients* c, double* position) {
  position[0] = position[1] = position[2] = 0.0;
  const double am = mean->a, ep = mean->e;
  const double axnl = ep * cos(mean->argp);
  const double temp0 = 1.0 / (am * (1.0 - ep * ep));
  const double aynl = ep * sin(mean->argp) + temp0 * c->aycof;
  const double xl = mean->m + mean->argp + mean->node + temp0 * c->xlcof * axnl;
  const double el2 = axnl * axnl + aynl * aynl;
  if (!(el2 <= 0.999999)) return SGP4_NEARLY_PARABOLIC;
  if (am < 0.0) return SGP4_NEGATIVE_SEMI_MAJOR_AXIS;
  const double e = sqrt(el2);
  const int code =
      (am * (1.0 - e) < 1.0 || am * (1.0 + e) < 1.0) ? SGP4_WARN_BELOW_SURFACE : SGP4_OK;

  double eo1 = 0.0;
  if (!Sgp4SolveKepler(Sgp4WrapPi(xl - mean->node), axnl, aynl, &eo1))
    return SGP4_KEPLER_NO_CONVERGENCE;
  const double sineo1 = sin(eo1), coseo1 = cos(eo1);
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double pl = am * (1.0 - el2);
  const double rl = am * (1.0 - ecose);
  const double betal = sqrt(1.0 - el2);
  const double temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  const double temp1 = 0.5 * SGP4_J2 / pl;
  const double temp2 = temp1 / pl;
  const double cosip = cos(mean->i), sinip = sin(mean->i);
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * c->con41) + 0.5 * temp1 * c->x1mth2 * cos2u;
  su -= 0.25 * temp2 * c->x7thm1 * sin2u;
  const double xnode = mean->node + 1.5 * temp2 * cosip * sin2u;
  const double xinc = mean->i + 1.5 * temp2 * cosip * sinip * cos2u;
  const double sinsu = sin(su), cossu = cos(su);
  const double snod = sin(xnode), cnod = cos(xnode);
  const double sini = sin(xinc), cosi = cos(xinc);
  const double xmx = -snod * cosi, xmy = cnod * cosi;
  position[0] = (xmx * sinsu + cnod * cossu) * mrt * SGP4_EARTH_RADIUS_KM;
  position[1] = (xmy * sinsu + snod * cossu) * mrt * SGP4_EARTH_RADIUS_KM;
  position[2] = (sini * sinsu) * mrt * SGP4_EARTH_RADIUS_KM;
  return code;
}

// The mean elements in the final step's form, angles reduced.
MeanElements Sgp4Reduce(double am, double em, double inclination, double node, double argp,
                        double m) {
  const double xlm = fmod(m + argp + node, SGP4_TWO_PI);
  MeanElements mean;
  mean.a = am;
  mean.e = em;
  mean.i = inclination;
  mean.node = fmod(node, SGP4_TWO_PI);
  mean.argp = fmod(argp, SGP4_TWO_PI);
  mean.m = fmod(xlm - mean.argp - mean.node, SGP4_TWO_PI);
  return mean;
}

double Sgp4SemiMajorAxis(double meanMotion, double tempa) {
  return pow(SGP4_KE / meanMotion, SGP4_TWO_THIRDS) * tempa * fabs(tempa);
}

// The mean eccentricity after drag, at least 1e-6; 0 when driven out of range.
int Sgp4DraggedEccentricity(double e, double tempe, double* em) {
  const double value = e - tempe;
  if (!(value < 1.0) || value < -0.001) return 0;
  *em = fmax(value, 1.0e-6);
  return 1;
}

int Sgp4PropagateNearEarth(const Sgp4State* state, double minutes, double* position) {
  position[0] = position[1] = position[2] = 0.0;
  if (!state->valid) return SGP4_NEARLY_PARABOLIC;
  const SecularTerms sec = Sgp4SecularUpdate(state, minutes);
  const double am = Sgp4SemiMajorAxis(state->n0, sec.tempa);
  double em;
  if (!Sgp4DraggedEccentricity(state->e0, sec.tempe, &em)) return SGP4_NEARLY_PARABOLIC;
  const MeanElements mean =
      Sgp4Reduce(am, em, state->i0, sec.node, sec.argp, sec.m + state->n0 * sec.templ);
  PeriodicCoefficients c;
  c.xlcof = state->xlcof;
  c.aycof = state->aycof;
  c.con41 = state->con41;
  c.x1mth2 = state->x1mth2;
  c.x7thm1 = state->x7thm1;
  return Sgp4FinalStep(&mean, &c, position);
}
