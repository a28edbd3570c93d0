#include "charts/std_pair_lines.h"

#include <algorithm>
#include <cmath>

double StdPairSpread(std::span<const StdPairPoint> points, double slope, double intercept) {
  double sum = 0.0;
  int n = 0;
  for (const StdPairPoint& p : points)
    if (p.used) sum += std::fabs(slope * p.x + intercept - p.y), ++n;
  if (n == 0) return 0.0;
  const double mean = sum / n;
  double squares = 0.0;
  for (const StdPairPoint& p : points)
    if (p.used) {
      const double r = std::fabs(slope * p.x + intercept - p.y) - mean;
      squares += r * r;
    }
  return std::sqrt(squares / (n > 1 ? n - 1 : n));
}

std::optional<PixelSegment> ClippedPairLine(const GraphSettings& s, const GraphLayout& l, double c,
                                            double d) {
  double xa = s.xMin, xb = s.xMax;
  double ya = c * xa + d, yb = c * xb + d;
  const auto xAt = [&](double y) { return c != 0.0 ? (y - d) / c : 0.0; };
  if (c >= 0.0) {
    if (ya < s.yMin) xa = xAt(s.yMin), ya = s.yMin;
    if (yb > s.yMax) xb = xAt(s.yMax), yb = s.yMax;
  } else {
    if (yb < s.yMin) xb = xAt(s.yMin), yb = s.yMin;
    if (ya > s.yMax) xa = xAt(s.yMax), ya = s.yMax;
  }
  const PixelSegment seg{MapToPixel(s, l, xa, ya), MapToPixel(s, l, xb, yb)};
  const int top = std::min(l.topYTick, l.bottomYTick), bottom = std::max(l.topYTick, l.bottomYTick);
  const auto inside = [&](GraphPixel p) {
    return p.x >= l.firstXTick && p.x <= l.lastXTick && p.y >= top && p.y <= bottom;
  };
  if (!inside(seg.a) || !inside(seg.b)) return std::nullopt;
  return seg;
}
