#include "satellites/fg_series.h"

void FGSeries(const OrbitVec& position, const OrbitVec& velocity, double tau, double& f,
              double& g) {
  const double r2 = Dot(position, position);
  const double r = std::sqrt(r2);
  const double u = 1 / (r2 * r);
  const double p = Dot(position, velocity) / r2;
  const double q = Dot(velocity, velocity) / r2 - u;
  const double p2 = p * p, p4 = p2 * p2, p6 = p4 * p2, q2 = q * q, u2 = u * u;
  const double f5 = -(u * p / 8) * (u - 7 * p2 + 3 * q);
  const double f6 =
      -(u / 720) * (u2 - 6 * (35 * p2 - 4 * q) * u + 45 * (21 * p4 - 14 * p2 * q + q2));
  const double f7 =
      (u * p / 80) * (u2 - 2 * (25 * p2 - 7 * q) * u + 5 * (33 * p4 - 30 * p2 * q + 5 * q2));
  const double f8 = (u / 40320) * (u2 * u - 9 * (245 * p2 - 13 * q) * u2 +
                                   27 * (1925 * p4 - 910 * p2 * q + 41 * q2) * u -
                                   315 * (429 * p6 - 495 * p4 * q + 135 * p2 * q2 - 5 * q2 * q));
  const double g6 = -(u * p / 24) * (u - 14 * p2 + 6 * q);
  const double g7 =
      -(u / 5040) * (u2 - 18 * (35 * p2 - 3 * q) * u + 225 * (21 * p4 - 14 * p2 * q + q2));
  const double g8 =
      (u * p / 320) * (u2 - 4 * (25 * p2 - 6 * q) * u + 15 * (33 * p4 - 30 * p2 * q + 5 * q2));
  const double t2 = tau * tau, t3 = t2 * tau, t4 = t3 * tau, t5 = t4 * tau;
  const double t6 = t5 * tau, t7 = t6 * tau, t8 = t7 * tau;
  f = 1 - (u / 2) * t2 + (u * p / 2) * t3 + u * (u - 15 * p2 + 3 * q) / 24 * t4 + f5 * t5 +
      f6 * t6 + f7 * t7 + f8 * t8;
  g = tau - (u / 6) * t3 + (u * p / 4) * t4 + u * (u - 45 * p2 + 9 * q) / 120 * t5 + g6 * t6 +
      g7 * t7 + g8 * t8;
}
