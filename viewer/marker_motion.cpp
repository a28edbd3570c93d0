#include "viewer/marker_motion.h"

namespace {

double RateOf(double dt, double d) {
  return dt != 0.0 && d != 0.0 ? dt / d : kNoMotionRate;
}

double Extrapolated(double at, double elapsed, double rate) {
  return rate == kNoMotionRate ? at : at - elapsed / rate;
}

}  // namespace

MarkerMotion ComputeMarkerMotion(double t0, double t1, double x1, double y1, double t2, double x2,
                                 double y2) {
  MarkerMotion m;
  const double dt = t2 - t1;
  m.xRate = RateOf(dt, x2 - x1);
  m.yRate = RateOf(dt, y2 - y1);
  m.midX = (x1 + x2) / 2.0;
  m.midY = (y1 + y2) / 2.0;
  m.startX = Extrapolated(x1, t1 - t0, m.xRate);
  m.startY = Extrapolated(y1, t1 - t0, m.yRate);
  return m;
}

StackTimeSpan ComputeStackTimeSpan(int timeMode, double tf, double ef, double tl, double el) {
  switch (timeMode) {
    case 0:
      return {tf, ((tf + ef / 2.0) + (tl + el / 2.0)) / 2.0, tl + el};
    case 1:
      return {tf - ef / 2.0, (tf + tl) / 2.0, tl + el / 2.0};
    default:
      return {tf - ef, ((tf - ef / 2.0) + (tl - el / 2.0)) / 2.0, tl};
  }
}
