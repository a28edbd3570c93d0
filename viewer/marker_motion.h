#pragma once
// The straight-line motion that two markers define, and the time span of a stack.

#include "imagemodel/detection_record.h"

struct MarkerMotion {
  double xRate = kNoMotionRate;  // seconds per pixel; kNoMotionRate: no motion on that axis
  double yRate = kNoMotionRate;
  double midX = 0.0, midY = 0.0;
  double startX = 0.0, startY = 0.0;  // extrapolated to the first frame's time
};

// t0: reference time of the set's first frame; t1, t2: the markers' mean reference times.
MarkerMotion ComputeMarkerMotion(double t0, double t1, double x1, double y1, double t2, double x2,
                                 double y2);

struct StackTimeSpan {
  double start = 0.0, mid = 0.0, end = 0.0;
};

// timeMode: what a header time marks, 0 the start, 1 the middle, 2 the end of its exposure.
// (tf, ef) and (tl, el): time and exposure of the first and the last stacked frame.
StackTimeSpan ComputeStackTimeSpan(int timeMode, double tf, double ef, double tl, double el);
