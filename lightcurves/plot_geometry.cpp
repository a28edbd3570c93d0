/*
 * Computes positions and ranges for a lightcurve plot from plain values, keeping no state between
 * calls. The hit tests turn a pixel into a grip number, which ApplyGripDelta turns into moved
 * sides. ComputeMagnitudeTicks first fits ticks to the pixel height and then lets the graph
 * settings override count, step and limits; MagnitudeTicks::Values derives the tick values from
 * that result. PlotPhase and ExpandPhaseTimestamps both work in whole periods, one folding a time,
 * the other repeating it.
 */
#include "lightcurves/plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/printf_text.h"

namespace {

bool Near(int a, int b) {
  return std::abs(a - b) <= kHitTolerance;
}

int Mid(int a, int b) {
  return static_cast<int>((a + b) * 0.5);
}

}  // namespace

int HitTestGrip(int x, int y, const ElementRect& r) {
  const int midX = Mid(r.left, r.right), midY = Mid(r.top, r.bottom);
  if (Near(x, r.left) && Near(y, r.top)) return 0;
  if (Near(x, midX) && Near(y, r.top)) return 1;
  // No match here falls through to the bottom and left tests, which matters for a rectangle so
  // narrow that both sides are within tolerance.
  if (Near(x, r.right)) {
    if (Near(y, r.top)) return 2;
    if (Near(y, midY)) return 3;
    if (Near(y, r.bottom)) return 4;
  }
  if (Near(x, midX) && Near(y, r.bottom)) return 5;
  if (!Near(x, r.left)) return -1;
  if (Near(y, r.bottom)) return 6;
  if (Near(y, midY)) return 7;
  return -1;
}

int HitTestEdge(int x, int y, const ElementRect& r) {
  const bool inX = r.left <= x && x <= r.right, inY = r.top <= y && y <= r.bottom;
  if (Near(x, r.left) && Near(y, r.top)) return 0;
  // The top edge is tested before the right corner, so for a right side of 200 a click at x = 200
  // gives 1 and one at 205, outside inX, gives 2.
  if (inX && Near(y, r.top)) return 1;
  if (Near(x, r.right)) {
    if (Near(y, r.top)) return 2;
    if (inY) return 3;
    if (Near(y, r.bottom)) return 4;
  }
  if (inX && Near(y, r.bottom)) return 5;
  if (!Near(x, r.left)) return -1;
  if (Near(y, r.bottom)) return 6;
  if (inY) return 7;
  return -1;
}

// A grip of -1 moves nothing. The sides are not reordered, so a drag past the opposite side leaves
// left greater than right.
ElementRect ApplyGripDelta(ElementRect r, int grip, int dx, int dy) {
  const bool left = grip == 0 || grip == 6 || grip == 7 || grip == 8;
  const bool top = grip == 0 || grip == 1 || grip == 2 || grip == 8;
  const bool right = grip == 2 || grip == 3 || grip == 4 || grip == 8;
  const bool bottom = grip == 4 || grip == 5 || grip == 6 || grip == 8;
  if (left) r.left += dx;
  if (top) r.top += dy;
  if (right) r.right += dx;
  if (bottom) r.bottom += dy;
  return r;
}

double PlotPhase(const PhaseFold& f, double x, bool* secondHalf) {
  if (secondHalf) *secondHalf = false;
  if (f.mode == kPlotRaw) return x;
  if (f.mode != kPlotPhased && f.mode != kPlotSplit) return 0.0;
  // Adding 3650 whole periods leaves the phase unchanged but keeps the dividend positive for times
  // up to that many periods before the epoch plus offset; fmod would otherwise return a negative
  // phase. The period must not be 0.
  const double phase = std::fmod(f.period * 3650.0 + (x - f.epoch - f.offset), f.period) / f.period;
  if (f.mode == kPlotPhased || phase < 0.5) return phase;
  if (secondHalf) *secondHalf = true;
  return std::fmod(phase, 0.5);
}

LightcurveViewRanges ComputeViewRanges(const LightcurvePointList& points, bool raw) {
  LightcurveViewRanges v;
  const LightcurveExtents e = GetExtents(points);
  if (!e.earliest) return v;
  v.xMin = e.earliest->time;
  v.xMax = e.latest->time;
  double span = std::abs(e.faintest->magnitude - e.brightest->magnitude);
  // 1.1 times 0.1090909 is about 0.12, the smallest range shown.
  if (span < 0.12) span = 0.1090909;
  v.yLow = e.middleMagnitude - 0.55 * span;
  v.yHigh = e.middleMagnitude + 0.55 * span;
  if (raw && v.xMax - v.xMin >= 1.0) {
    v.xMin = static_cast<double>(static_cast<long long>(v.xMin));
    // Adding 1 before truncating puts the limit past the last point, even when that point falls
    // exactly on a whole day.
    v.xMax = static_cast<double>(static_cast<long long>(v.xMax + 1.0));
  }
  return v;
}

// Values run outward from the middle, not in ascending order. Both sides go to count / 2, so a
// count of 9 gives 9 values and 10 gives 11.
std::vector<double> MagnitudeTicks::Values() const {
  const double c = (shownMin + shownMax) / 2.0;
  std::vector<double> v = {c};
  for (int j = 1; j <= count / 2; ++j) {
    v.push_back(c - j * step);
    v.push_back(c + j * step);
  }
  return v;
}

MagnitudeTicks ComputeMagnitudeTicks(const MagnitudeTickInput& in) {
  MagnitudeTicks t;
  const int h = in.labelHeight, m = in.tickMargin;
  double s = 2.0 * h;
  const double avail = (in.plotBottom - in.plotTop) - h - m;
  // Each gap takes two label heights; a height of 0 gives no gaps and one tick, avoiding the
  // division.
  const int g = h > 0 ? static_cast<int>(avail / (2.0 * h)) : 0;
  int n = g + 1;
  double step = n > 1 ? (in.yMax - in.yMin) / (n - 1) : 0.0;
  // An odd count puts a tick on the centre. The step keeps its value from the even count, while
  // the spacing is stretched to match.
  if (in.centre && !in.alternate && n % 2 == 0 && g > 0) {
    n = g;
    s = (g + 1.0) / g * 2.0 * h;
  }
  double c = (in.yMin + in.yMax) / 2.0;
  double low = c - (n / 2.0) * step, high = c + (n / 2.0) * step;
  const LightcurveGraphSettings* gs = in.graph;
  if (!in.alternate && gs) {
    const double span = in.yMax - in.yMin;
    const double interval = gs->magFixedInterval;
    if (gs->magFixedRangeOn) {
      const double half = std::max(span / 4.0, gs->magFixedRange) / 2.0;
      // Rounds the centre to the nearest 0.05: 14.13 becomes 14.15.
      if (!in.centre && span > 0.1) c = std::trunc(20.0 * c + 0.5) / 20.0;
      if (gs->magFixedIntervalOn && interval > 0) {
        const double k = std::trunc(2.0 * half / interval);
        // Compared while still a double, so a tiny interval cannot overflow the int; from 3000 on,
        // the automatic ticks and limits stay.
        if (k < 3000) {
          n = static_cast<int>(k);
          step = interval;
          low = c - half;
          high = c + half;
          s = k > 0 ? avail / k : s;
        }
      } else {
        low = c - half;
        high = c + half;
        if (n % 2 == 0) {
          n += 1;
          s = avail / n;
        }
        step = n > 1 ? 2.0 * half / (n - 1) : 0.0;
      }
    } else if (gs->magFixedIntervalOn && interval > 0) {
      step = interval;
      if (!in.centre) c = std::trunc(c / interval + 0.5) * interval;
      low = c - (n / 2.0) * interval;
      high = c + (n / 2.0) * interval;
    }
  }
  t.spacing = s;
  t.step = step;
  t.shownMin = low;
  t.shownMax = high;
  t.count = n;
  t.pixelBottom = in.plotBottom - h / 2 - m;
  t.pixelTop = in.alternate ? in.plotTop + h / 2 + m : in.plotTop;
  return t;
}

std::string MagnitudeLabelText(const std::string& format, double value, bool centred, double c) {
  double label = centred ? value - c : value;
  // Also removes the minus sign that a value such as -0.004 would keep when printed as -0.00.
  if (std::abs(label) < 0.01) label = 0.0;
  return PrintfText(format.c_str(), label);
}

std::optional<std::string> ExpandPhaseTimestamps(const std::vector<double>& targets, double start,
                                                 double end, double stepMinutes, double period,
                                                 std::vector<double>& out) {
  if (period <= 0.0) return std::string("Invalid period; cannot add phase timestamps.");
  if (stepMinutes <= 0.0) return std::string("Invalid time step; cannot add phase timestamps.");
  if (start > end) return std::nullopt;
  const double step = stepMinutes / 1440.0;
  for (double d = start; d <= end; d += step) {
    for (double t : targets) {
      // The whole number of periods that brings t closest to d. The result can lie up to half a
      // period outside start to end, and neighbouring steps can add the same time twice.
      const double k = std::trunc(std::abs(d - t) / period + 0.5);
      out.push_back(d < t ? t - k * period : t + k * period);
    }
  }
  return std::nullopt;
}
