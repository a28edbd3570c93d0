// The topocentric direction of a satellite reduced to J2000 (annual aberration removed, then
// precession to J2000), and the angular separation of two directions.

#define SAT_DEGREE 0.017453292519943295

void SatRemoveAnnualAberration(double T, double* ra, double* dec) {
  const double l = 1.7534703 + 628.3075849 * T;
  const double sl = sin(l), cl = cos(l), s2l = sin(2 * l), c2l = cos(2 * l);
  const double x = -1719914 * sl - 25 * cl + 6434 * s2l + 28007 * c2l;
  const double y = 25 * sl + 1578089 * cl + 25697 * s2l - 5904 * c2l;
  const double z = 10 * sl + 684185 * cl + 11141 * s2l - 2559 * c2l;
  const double c = 17314463350.0;
  const double a = *ra, d = *dec;
  *ra = a - (y * cos(a) - x * sin(a)) / (c * cos(d));
  *dec = d + ((x * cos(a) + y * sin(a)) * sin(d) - z * cos(d)) / c;
}

// satellite and observer in km, the propagator's frame; ra and dec out in radians.
void SatReduceToJ2000(const double* satellite, const double* observer, double jd, double* ra,
                      double* dec) {
  const double v0 = satellite[0] - observer[0];
  const double v1 = satellite[1] - observer[1];
  const double v2 = satellite[2] - observer[2];
  const double range = sqrt(v0 * v0 + v1 * v1 + v2 * v2);
  double alpha = atan2(v1, v0);
  if (alpha < 0) alpha += 2 * SGP4_PI;
  double delta = asin(v2 / range);
  const double T = (jd - 2451545.0) / 36525.0;
  SatRemoveAnnualAberration(T, &alpha, &delta);
  const double years = 100.0 * T;
  const double secondOfTime = SAT_DEGREE / 240.0;
  const double m = (3.07496 + 0.00186 * T / 2) * secondOfTime;
  const double n = (1.33621 - 0.00057 * T / 2) * secondOfTime;
  *dec = delta - n * cos(alpha) * years;
  *ra = alpha - (m + n * sin(alpha) * tan(delta)) * years;
}

double SatSeparation(double dA, double d1, double d2) {
  const double g = sin(dA) * cos(d2);
  const double l = sin(d1) * (1 - cos(dA)) * cos(d2) + sin(d2 - d1);
  const double o = cos(d2 - d1) - cos(d1) * (1 - cos(dA)) * cos(d2);
  if (o > -0.7 && o < 0.7) return acos(o);
  double separation = asin(sqrt(l * l + g * g));
  if (o < 0) separation = SGP4_PI - separation;
  return separation;
}
