// SDP4 in device code: the lunar-solar secular and periodic terms and the 12-hour and 24-hour
// geopotential resonances, in the host propagator's order of operations.

#define SDP4_ZNS 1.19459e-5
#define SDP4_ZES 0.01675
#define SDP4_C1SS 2.9864797e-6
#define SDP4_ZNL 1.5835218e-4
#define SDP4_ZEL 0.0549
#define SDP4_C1L 4.7968065e-7
#define SDP4_THREE_DEGREES 0.05235987755982988
#define SDP4_EARTH_ROTATION 4.37526908801129966e-3

typedef struct {
  double s1, s2, s3, s4, s5, s6, s7;
  double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
} BodyTerms;

typedef struct {
  double cosg, sing, cosi, sini, cosh, sinh, cc;
} BodyOrientation;

typedef struct {
  double e, i, argp, node, m, n;
} DeepSecular;

// Greenwich mean sidereal time at a UTC Julian Date, radians in [0, 2 pi).
double Sdp4SiderealTime(double jd) {
  double f = fmod(jd + 0.5, 1.0);
  if (f < 0.0) f += 1.0;
  const double t0 = (jd - f - 2451545.0) / 36525.0;
  double days =
      (24110.54841 + 8640184.812866 * t0 + 0.093104 * t0 * t0 - 6.2e-6 * t0 * t0 * t0) / 86400.0 +
      1.00273790934 * f;
  days = fmod(days, 1.0);
  if (days < 0.0) days += 1.0;
  return days * 2.0 * SGP4_PI;
}

BodyTerms Sdp4BodyTerms(const BodyOrientation* b, double cosim, double sinim, double cosomm,
                        double sinomm, double em, double nm) {
  const double emsq = em * em, betasq = 1.0 - emsq, rtemsq = sqrt(betasq);
  const double a1 = b->cosg * b->cosh + b->sing * b->cosi * b->sinh;
  const double a3 = -b->sing * b->cosh + b->cosg * b->cosi * b->sinh;
  const double a7 = -b->cosg * b->sinh + b->sing * b->cosi * b->cosh;
  const double a8 = b->sing * b->sini;
  const double a9 = b->sing * b->sinh + b->cosg * b->cosi * b->cosh;
  const double a10 = b->cosg * b->sini;
  const double a2 = cosim * a7 + sinim * a8;
  const double a4 = cosim * a9 + sinim * a10;
  const double a5 = -sinim * a7 + cosim * a8;
  const double a6 = -sinim * a9 + cosim * a10;
  const double x1 = a1 * cosomm + a2 * sinomm;
  const double x2 = a3 * cosomm + a4 * sinomm;
  const double x3 = -a1 * sinomm + a2 * cosomm;
  const double x4 = -a3 * sinomm + a4 * cosomm;
  const double x5 = a5 * sinomm, x6 = a6 * sinomm, x7 = a5 * cosomm, x8 = a6 * cosomm;
  BodyTerms t;
  t.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
  t.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
  t.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
  t.z1 = 3.0 * (a1 * a1 + a2 * a2) + t.z31 * emsq;
  t.z2 = 6.0 * (a1 * a3 + a2 * a4) + t.z32 * emsq;
  t.z3 = 3.0 * (a3 * a3 + a4 * a4) + t.z33 * emsq;
  t.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
  t.z12 =
      -6.0 * (a1 * a6 + a3 * a5) + emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
  t.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
  t.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
  t.z22 =
      6.0 * (a4 * a5 + a2 * a6) + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
  t.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
  t.z1 = t.z1 + t.z1 + betasq * t.z31;
  t.z2 = t.z2 + t.z2 + betasq * t.z32;
  t.z3 = t.z3 + t.z3 + betasq * t.z33;
  t.s3 = b->cc / nm;
  t.s2 = -0.5 * t.s3 / rtemsq;
  t.s4 = t.s3 * rtemsq;
  t.s1 = -15.0 * em * t.s4;
  t.s5 = x1 * x3 + x2 * x4;
  t.s6 = x2 * x3 + x1 * x4;
  t.s7 = x2 * x4 - x1 * x3;
  return t;
}

void Sdp4StorePeriodics(const BodyTerms* sun, const BodyTerms* moon, double emsq,
                        LunarSolarPeriodics* p) {
  p->se2 = 2.0 * sun->s1 * sun->s6;
  p->se3 = 2.0 * sun->s1 * sun->s7;
  p->si2 = 2.0 * sun->s2 * sun->z12;
  p->si3 = 2.0 * sun->s2 * (sun->z13 - sun->z11);
  p->sl2 = -2.0 * sun->s3 * sun->z2;
  p->sl3 = -2.0 * sun->s3 * (sun->z3 - sun->z1);
  p->sl4 = -2.0 * sun->s3 * (-21.0 - 9.0 * emsq) * SDP4_ZES;
  p->sgh2 = 2.0 * sun->s4 * sun->z32;
  p->sgh3 = 2.0 * sun->s4 * (sun->z33 - sun->z31);
  p->sgh4 = -18.0 * sun->s4 * SDP4_ZES;
  p->sh2 = -2.0 * sun->s2 * sun->z22;
  p->sh3 = -2.0 * sun->s2 * (sun->z23 - sun->z21);
  p->ee2 = 2.0 * moon->s1 * moon->s6;
  p->e3 = 2.0 * moon->s1 * moon->s7;
  p->xi2 = 2.0 * moon->s2 * moon->z12;
  p->xi3 = 2.0 * moon->s2 * (moon->z13 - moon->z11);
  p->xl2 = -2.0 * moon->s3 * moon->z2;
  p->xl3 = -2.0 * moon->s3 * (moon->z3 - moon->z1);
  p->xl4 = -2.0 * moon->s3 * (-21.0 - 9.0 * emsq) * SDP4_ZEL;
  p->xgh2 = 2.0 * moon->s4 * moon->z32;
  p->xgh3 = 2.0 * moon->s4 * (moon->z33 - moon->z31);
  p->xgh4 = -18.0 * moon->s4 * SDP4_ZEL;
  p->xh2 = -2.0 * moon->s2 * moon->z22;
  p->xh3 = -2.0 * moon->s2 * (moon->z23 - moon->z21);
}

void Sdp4InitSecularRates(Sgp4State* s, const BodyTerms* sun, const BodyTerms* moon) {
  const double emsq = s->e0 * s->e0;
  const double sinim = s->sinio, cosim = s->cosio;
  const double ses = sun->s1 * SDP4_ZNS * sun->s5;
  const double sis = sun->s2 * SDP4_ZNS * (sun->z11 + sun->z13);
  const double sls = -SDP4_ZNS * sun->s3 * (sun->z1 + sun->z3 - 14.0 - 6.0 * emsq);
  const double sghs = sun->s4 * SDP4_ZNS * (sun->z31 + sun->z33 - 6.0);
  double shs = -SDP4_ZNS * sun->s2 * (sun->z21 + sun->z23);
  if (s->i0 < SDP4_THREE_DEGREES) shs = 0.0;
  if (sinim != 0.0) shs /= sinim;
  const double sgs = sghs - cosim * shs;
  s->dedt = ses + moon->s1 * SDP4_ZNL * moon->s5;
  s->didt = sis + moon->s2 * SDP4_ZNL * (moon->z11 + moon->z13);
  s->dmdt = sls - SDP4_ZNL * moon->s3 * (moon->z1 + moon->z3 - 14.0 - 6.0 * emsq);
  const double sghl = moon->s4 * SDP4_ZNL * (moon->z31 + moon->z33 - 6.0);
  double shll = -SDP4_ZNL * moon->s2 * (moon->z21 + moon->z23);
  if (s->i0 < SDP4_THREE_DEGREES) shll = 0.0;
  s->domdt = sgs + sghl;
  s->dnodt = shs;
  if (sinim != 0.0) {
    s->domdt -= cosim / sinim * shll;
    s->dnodt += shll / sinim;
  }
}

void Sdp4InitHalfDayResonance(Sgp4State* s, double aonv, double theta) {
  ResonanceState* r = &s->resonance;
  const double em = s->e0, emsq = em * em, eoc = em * emsq;
  const double sinim = s->sinio, cosim = s->cosio, cosisq = cosim * cosim;
  const double g201 = -0.306 - (em - 0.64) * 0.440;
  double g211, g310, g322, g410, g422, g520, g533, g521, g532;
  if (em <= 0.65) {
    g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
    g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
    g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
    g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
    g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
    g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
  } else {
    g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
    g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
    g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
    g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
    g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
    if (em > 0.715)
      g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
    else
      g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
  }
  if (em < 0.7) {
    g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
    g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
    g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
  } else {
    g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
    g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
    g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
  }
  const double sini2 = sinim * sinim;
  const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
  const double f221 = 1.5 * sini2;
  const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
  const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
  const double f441 = 35.0 * sini2 * f220;
  const double f442 = 39.3750 * sini2 * sini2;
  const double f522 = 9.84375 * sinim *
                      (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                       0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
  const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                               6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
  const double f542 =
      29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
  const double f543 =
      29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
  const double root22 = 1.7891679e-6, root32 = 3.7393792e-7, root44 = 7.3636953e-9;
  const double root52 = 1.1428639e-7, root54 = 2.1765803e-9;
  const double nm = s->n0;
  double temp1 = 3.0 * nm * nm * aonv * aonv;
  double temp = temp1 * root22;
  r->d2201 = temp * f220 * g201;
  r->d2211 = temp * f221 * g211;
  temp1 *= aonv;
  temp = temp1 * root32;
  r->d3210 = temp * f321 * g310;
  r->d3222 = temp * f322 * g322;
  temp1 *= aonv;
  temp = 2.0 * temp1 * root44;
  r->d4410 = temp * f441 * g410;
  r->d4422 = temp * f442 * g422;
  temp1 *= aonv;
  temp = temp1 * root52;
  r->d5220 = temp * f522 * g520;
  r->d5232 = temp * f523 * g532;
  temp = 2.0 * temp1 * root54;
  r->d5421 = temp * f542 * g521;
  r->d5433 = temp * f543 * g533;
  r->xlamo = fmod(s->m0 + s->node0 + s->node0 - theta - theta, SGP4_TWO_PI);
  r->xfact = s->mdot + s->dmdt + 2.0 * (s->nodedot + s->dnodt - SDP4_EARTH_ROTATION) - s->n0;
}

void Sdp4InitSynchronousResonance(Sgp4State* s, double aonv, double theta) {
  ResonanceState* r = &s->resonance;
  const double q22 = 1.7891679e-6, q31 = 2.1460748e-6, q33 = 2.2123015e-7;
  const double emsq = s->e0 * s->e0, sinim = s->sinio, cosim = s->cosio;
  const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
  const double g310 = 1.0 + 2.0 * emsq;
  const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
  const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
  const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
  double f330 = 1.0 + cosim;
  f330 = 1.875 * f330 * f330 * f330;
  const double del1 = 3.0 * s->n0 * s->n0 * aonv * aonv;
  r->del2 = 2.0 * del1 * f220 * g200 * q22;
  r->del3 = 3.0 * del1 * f330 * g300 * q33 * aonv;
  r->del1 = del1 * f311 * g310 * q31 * aonv;
  r->xlamo = fmod(s->m0 + s->node0 + s->argp0 - theta, SGP4_TWO_PI);
  r->xfact = s->mdot + (s->argpdot + s->nodedot) - SDP4_EARTH_ROTATION + s->dmdt + s->domdt +
             s->dnodt - s->n0;
}

void Sdp4InitLunarSolar(Sgp4State* s) {
  s->simplifiedDrag = 1;
  LunarSolarPeriodics* p = &s->periodics;
  const double day = s->epoch - 2433281.5 + 18261.5;
  const double xnodce = fmod(4.5236020 - 9.2422029e-4 * day, SGP4_TWO_PI);
  const double stem = sin(xnodce), ctem = cos(xnodce);
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  const double zsinil = sqrt(1.0 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  const double zcoshl = sqrt(1.0 - zsinhl * zsinhl);
  const double gam = 5.8351514 + 0.0019443680 * day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  zx = gam + atan2(zx, zy) - xnodce;
  const double snodm = sin(s->node0), cnodm = cos(s->node0);
  const double sinomm = sin(s->argp0), cosomm = cos(s->argp0);

  BodyOrientation sunAxes;
  sunAxes.cosg = 0.1945905;
  sunAxes.sing = -0.98088458;
  sunAxes.cosi = 0.91744867;
  sunAxes.sini = 0.39785416;
  sunAxes.cosh = cnodm;
  sunAxes.sinh = snodm;
  sunAxes.cc = SDP4_C1SS;
  BodyOrientation moonAxes;
  moonAxes.cosg = cos(zx);
  moonAxes.sing = sin(zx);
  moonAxes.cosi = zcosil;
  moonAxes.sini = zsinil;
  moonAxes.cosh = zcoshl * cnodm + zsinhl * snodm;
  moonAxes.sinh = snodm * zcoshl - cnodm * zsinhl;
  moonAxes.cc = SDP4_C1L;
  const BodyTerms sun = Sdp4BodyTerms(&sunAxes, s->cosio, s->sinio, cosomm, sinomm, s->e0, s->n0);
  const BodyTerms moon =
      Sdp4BodyTerms(&moonAxes, s->cosio, s->sinio, cosomm, sinomm, s->e0, s->n0);
  Sdp4StorePeriodics(&sun, &moon, s->e0 * s->e0, p);
  p->zmol = fmod(4.7199672 + 0.22997150 * day - gam, SGP4_TWO_PI);
  p->zmos = fmod(6.2565837 + 0.017201977 * day, SGP4_TWO_PI);
  Sdp4InitSecularRates(s, &sun, &moon);

  const double nm = s->n0;
  s->resonance.kind = 0;
  if (nm < 0.005235987755982988 && nm > 0.003490658503988659)
    s->resonance.kind = 1;
  else if (nm >= 8.26e-3 && nm <= 9.24e-3 && s->e0 >= 0.5)
    s->resonance.kind = 2;
  if (s->resonance.kind == 0) return;
  const double aonv = pow(nm / SGP4_KE, SGP4_TWO_THIRDS);
  if (s->resonance.kind == 2)
    Sdp4InitHalfDayResonance(s, aonv, s->gsto);
  else
    Sdp4InitSynchronousResonance(s, aonv, s->gsto);
  s->resonance.xli = s->resonance.xlamo;
  s->resonance.xni = s->n0;
  s->resonance.atime = 0.0;
}

void Sdp4ResonanceRates(const Sgp4State* s, double* xndt, double* xldot, double* xnddt) {
  const ResonanceState* r = &s->resonance;
  const double xli = r->xli;
  *xldot = r->xni + r->xfact;
  if (r->kind == 1) {
    const double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
    *xndt = r->del1 * sin(xli - fasx2) + r->del2 * sin(2.0 * (xli - fasx4)) +
            r->del3 * sin(3.0 * (xli - fasx6));
    *xnddt = r->del1 * cos(xli - fasx2) + 2.0 * r->del2 * cos(2.0 * (xli - fasx4)) +
             3.0 * r->del3 * cos(3.0 * (xli - fasx6));
  } else {
    const double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330;
    const double g54 = 4.4108898;
    const double xomi = s->argp0 + s->argpdot * r->atime;
    const double x2omi = xomi + xomi, x2li = xli + xli;
    *xndt = r->d2201 * sin(x2omi + xli - g22) + r->d2211 * sin(xli - g22) +
            r->d3210 * sin(xomi + xli - g32) + r->d3222 * sin(-xomi + xli - g32) +
            r->d4410 * sin(x2omi + x2li - g44) + r->d4422 * sin(x2li - g44) +
            r->d5220 * sin(xomi + xli - g52) + r->d5232 * sin(-xomi + xli - g52) +
            r->d5421 * sin(xomi + x2li - g54) + r->d5433 * sin(-xomi + x2li - g54);
    *xnddt = r->d2201 * cos(x2omi + xli - g22) + r->d2211 * cos(xli - g22) +
             r->d3210 * cos(xomi + xli - g32) + r->d3222 * cos(-xomi + xli - g32) +
             r->d5220 * cos(xomi + xli - g52) + r->d5232 * cos(-xomi + xli - g52) +
             2.0 * (r->d4410 * cos(x2omi + x2li - g44) + r->d4422 * cos(x2li - g44) +
                    r->d5421 * cos(xomi + x2li - g54) + r->d5433 * cos(-xomi + x2li - g54));
  }
  *xnddt *= *xldot;
}

void Sdp4IntegrateResonance(Sgp4State* s, double t, double theta, DeepSecular* mean) {
  ResonanceState* r = &s->resonance;
  const double step = 720.0, step2 = 259200.0;
  if (r->atime == 0.0 || t * r->atime <= 0.0 || fabs(t) < fabs(r->atime)) {
    r->atime = 0.0;
    r->xni = s->n0;
    r->xli = r->xlamo;
  }
  const double delt = t > 0.0 ? step : -step;
  double xndt, xldot, xnddt;
  Sdp4ResonanceRates(s, &xndt, &xldot, &xnddt);
  while (fabs(t - r->atime) >= step) {
    r->xli += xldot * delt + xndt * step2;
    r->xni += xndt * delt + xnddt * step2;
    r->atime += delt;
    Sdp4ResonanceRates(s, &xndt, &xldot, &xnddt);
  }
  const double ft = t - r->atime;
  const double nm = r->xni + xndt * ft + xnddt * ft * ft * 0.5;
  const double xl = r->xli + xldot * ft + xndt * ft * ft * 0.5;
  if (r->kind == 1)
    mean->m = xl - mean->node - mean->argp + theta;
  else
    mean->m = xl - 2.0 * mean->node + 2.0 * theta;
  mean->n = nm;
}

void Sdp4ApplyDeepSecular(Sgp4State* s, double t, DeepSecular* mean) {
  const double theta = fmod(s->gsto + t * SDP4_EARTH_ROTATION, SGP4_TWO_PI);
  mean->e += s->dedt * t;
  mean->i += s->didt * t;
  mean->argp += s->domdt * t;
  mean->node += s->dnodt * t;
  mean->m += s->dmdt * t;
  if (s->resonance.kind != 0) Sdp4IntegrateResonance(s, t, theta, mean);
}

double Sdp4BodyPhase(double zm, double zeccentricity, double* f2, double* f3) {
  const double zf = zm + 2.0 * zeccentricity * sin(zm);
  const double sinzf = sin(zf);
  *f2 = 0.5 * sinzf * sinzf - 0.25;
  *f3 = -0.5 * sinzf * cos(zf);
  return sinzf;
}

void Sdp4ApplyLunarSolarPeriodics(Sgp4State* s, double t, DeepSecular* mean) {
  LunarSolarPeriodics* p = &s->periodics;
  if (fabs(p->time - t) >= 30.0) {
    double f2, f3;
    double sinzf = Sdp4BodyPhase(p->zmos + SDP4_ZNS * t, SDP4_ZES, &f2, &f3);
    const double ses = p->se2 * f2 + p->se3 * f3;
    const double sis = p->si2 * f2 + p->si3 * f3;
    const double sls = p->sl2 * f2 + p->sl3 * f3 + p->sl4 * sinzf;
    const double sghs = p->sgh2 * f2 + p->sgh3 * f3 + p->sgh4 * sinzf;
    const double shs = p->sh2 * f2 + p->sh3 * f3;
    sinzf = Sdp4BodyPhase(p->zmol + SDP4_ZNL * t, SDP4_ZEL, &f2, &f3);
    p->pe = ses + p->ee2 * f2 + p->e3 * f3;
    p->pinc = sis + p->xi2 * f2 + p->xi3 * f3;
    p->pl = sls + p->xl2 * f2 + p->xl3 * f3 + p->xl4 * sinzf;
    p->pgh = sghs + p->xgh2 * f2 + p->xgh3 * f3 + p->xgh4 * sinzf;
    p->ph = shs + p->xh2 * f2 + p->xh3 * f3;
    p->time = t;
  }
  mean->i += p->pinc;
  mean->e += p->pe;
  const double sinip = sin(mean->i), cosip = cos(mean->i);
  if (mean->i >= 0.2) {
    const double ph = p->ph / sinip;
    mean->argp += p->pgh - cosip * ph;
    mean->node += ph;
    mean->m += p->pl;
    return;
  }
  // Lyddane's modification near the equator.
  const double sinop = sin(mean->node), cosop = cos(mean->node);
  double alfdp = sinip * sinop, betdp = sinip * cosop;
  alfdp += p->ph * cosop + p->pinc * cosip * sinop;
  betdp += -p->ph * sinop + p->pinc * cosip * cosop;
  const double nodep = fmod(mean->node, SGP4_TWO_PI);
  const double xls =
      mean->m + mean->argp + cosip * nodep + p->pl + p->pgh - p->pinc * nodep * sinip;
  double node = atan2(alfdp, betdp);
  if (fabs(nodep - node) > SGP4_PI) node += node < nodep ? SGP4_TWO_PI : -SGP4_TWO_PI;
  mean->m += p->pl;
  mean->node = node;
  mean->argp = xls - mean->m - cosip * node;
}

void Sdp4InitDeepSpace(const Sgp4Satellite* sat, Sgp4State* state) {
  Sgp4InitCommon(sat, state);
  if (!state->valid) return;
  state->gsto = Sdp4SiderealTime(sat->epoch);
  Sdp4InitLunarSolar(state);
}

int Sdp4PropagateDeepSpace(Sgp4State* state, double minutes, double* position) {
  position[0] = position[1] = position[2] = 0.0;
  if (!state->valid) return SGP4_NEARLY_PARABOLIC;
  const SecularTerms sec = Sgp4SecularUpdate(state, minutes);
  DeepSecular mean;
  mean.e = state->e0;
  mean.i = state->i0;
  mean.argp = sec.argp;
  mean.node = sec.node;
  mean.m = sec.m;
  mean.n = state->n0;
  Sdp4ApplyDeepSecular(state, minutes, &mean);
  if (mean.n <= 0.0) return SGP4_NEGATIVE_MEAN_MOTION;
  const double am = Sgp4SemiMajorAxis(mean.n, sec.tempa);
  double em;
  if (!Sgp4DraggedEccentricity(mean.e, sec.tempe, &em)) return SGP4_NEARLY_PARABOLIC;
  const MeanElements reduced =
      Sgp4Reduce(am, em, mean.i, mean.node, mean.argp, mean.m + state->n0 * sec.templ);
  DeepSecular periodic;
  periodic.e = reduced.e;
  periodic.i = reduced.i;
  periodic.argp = reduced.argp;
  periodic.node = reduced.node;
  periodic.m = reduced.m;
  periodic.n = mean.n;
  Sdp4ApplyLunarSolarPeriodics(state, minutes, &periodic);
  if (periodic.i < 0.0) {
    periodic.i = -periodic.i;
    periodic.node += SGP4_PI;
    periodic.argp -= SGP4_PI;
  }
  MeanElements final = reduced;
  final.e = periodic.e;
  final.i = periodic.i;
  final.node = periodic.node;
  final.argp = periodic.argp;
  final.m = periodic.m;
  const PeriodicCoefficients c = Sgp4CoefficientsForInclination(periodic.i);
  return Sgp4FinalStep(&final, &c, position);
}
