#include "tracker/fast_detection.h"

#include <algorithm>
#include <cmath>

#include "foundation/positional_astronomy.h"
#include "imagemodel/wcs_solution.h"

namespace {

SkyPosition ToSky(const WCSSolution* solution, double x, double y) {
  return solution ? solution->PixelToSky(x, y) : SkyPosition{};
}

// The position of pixel index i's centre.
double Centre(std::int32_t i) {
  return i + kPixelCentre;
}

// The pixel that holds position v.
std::int32_t PixelOf(double v) {
  return static_cast<std::int32_t>(std::floor(v));
}

struct EndPoint {
  std::int32_t x, y;
};

}  // namespace

bool HasZeroPixelNear(const PixelFrame& frame, std::int32_t x, std::int32_t y) {
  for (std::int32_t j = std::max(0, y - 7); j <= std::min(frame.height - 1, y + 7); ++j)
    for (std::int32_t i = std::max(0, x - 7); i <= std::min(frame.width - 1, x + 7); ++i)
      if (frame.At(i, j) == 0) return true;
  return false;
}

bool IsOffUsableArea(const PixelFrame& frame, double x, double y) {
  if (HasZeroPixelNear(frame, PixelOf(x), PixelOf(y))) return true;
  return x < 10.0 || x >= frame.width - 10.0 || y < 10.0 || y >= frame.height - 10.0;
}

void ComputeSkyPosition(FastDetection& d, const WCSSolution* solution) {
  const SkyPosition sky = ToSky(solution, d.X, d.Y);
  d.RA = sky.ra;
  d.Dec = sky.dec;
}

void ComputeDirection(FastDetection& d, const WCSSolution* solution) {
  const SkyPosition a = ToSky(solution, Centre(d.End1X), Centre(d.End1Y));
  const SkyPosition b = ToSky(solution, Centre(d.End2X), Centre(d.End2Y));
  d.PAForward = MotionRateAndPA(a.ra, a.dec, b.ra, b.dec, 100.0).positionAngle;
  d.PABackward = MotionRateAndPA(b.ra, b.dec, a.ra, a.dec, 100.0).positionAngle;
}

void ComputeGeometry(FastDetection& d, const WCSSolution* solution) {
  const std::int32_t dx = d.MaxX - d.MinX, dy = d.MaxY - d.MinY;
  if (dx < dy) {
    d.End1X = d.XAtMinY, d.End1Y = d.MinY, d.End2X = d.XAtMaxY, d.End2Y = d.MaxY;
  } else {
    d.End1X = d.MinX, d.End1Y = d.YAtMinX, d.End2X = d.MaxX, d.End2Y = d.YAtMaxX;
  }
  d.Length = std::sqrt(double(dx) * dx + double(dy) * dy);
  d.X = (Centre(d.End1X) + Centre(d.End2X)) / 2.0;
  d.Y = (Centre(d.End1Y) + Centre(d.End2Y)) / 2.0;
  ComputeSkyPosition(d, solution);
  ComputeDirection(d, solution);
}

void MergeDetectionFragments(const PixelFrame& frame, const WCSSolution* solution, FastDetection& a,
                             FastDetection& b, double gap) {
  if (&a == &b || a.Removed || b.Removed) return;
  const bool joined = std::hypot(a.End1X - b.End2X, a.End1Y - b.End2Y) <= gap ||
                      std::hypot(a.End2X - b.End1X, a.End2Y - b.End1Y) <= gap;
  if (!joined) return;
  const EndPoint ends[] = {
      {a.End1X, a.End1Y}, {a.End2X, a.End2Y}, {b.End1X, b.End1Y}, {b.End2X, b.End2Y}};
  a.MinX = a.MaxX = ends[0].x, a.YAtMinX = a.YAtMaxX = ends[0].y;
  a.MinY = a.MaxY = ends[0].y, a.XAtMinY = a.XAtMaxY = ends[0].x;
  for (const EndPoint& e : ends) {
    if (e.x < a.MinX) a.MinX = e.x, a.YAtMinX = e.y;
    if (e.x > a.MaxX) a.MaxX = e.x, a.YAtMaxX = e.y;
    if (e.y < a.MinY) a.MinY = e.y, a.XAtMinY = e.x;
    if (e.y > a.MaxY) a.MaxY = e.y, a.XAtMaxY = e.x;
  }
  ComputeGeometry(a, solution);
  if (IsOffUsableArea(frame, a.X, a.Y)) {
    a.Removed = true;
  } else {
    if (a.MergeCount == 0.0) {
      a.MergeCount = 2.0;
      a.MergeSum = a.Signal + b.Signal;
    } else {
      a.MergeCount += 1.0;
      a.MergeSum += b.Signal;
    }
    a.Signal = a.MergeSum / a.MergeCount;
    a.PixelCount += b.PixelCount;
  }
  b.Removed = true;
}

void CountCellPixelsAboveSky(const PixelFrame& frame, FastDetection& d) {
  const std::int32_t cx = PixelOf(d.X), cy = PixelOf(d.Y);
  d.Shape.fill(0);
  for (std::int32_t j = 0; j < 25; ++j)
    for (std::int32_t i = 0; i < 25; ++i) {
      const std::int32_t x = cx - 12 + i, y = cy - 12 + j;
      if (frame.Contains(x, y) && frame.At(x, y) > d.SkyLevel) ++d.Shape[(j / 5) * 5 + i / 5];
    }
}

std::int32_t CountStaticPixels(const PixelFrame& median, const FastDetection& d,
                               std::int32_t threshold) {
  const std::int32_t cx = PixelOf(d.X), cy = PixelOf(d.Y);
  std::int32_t count = 0;
  for (std::int32_t y = cy - 2; y <= cy + 2; ++y)
    for (std::int32_t x = cx - 2; x <= cx + 2; ++x)
      if (median.Contains(x, y) && median.At(x, y) >= threshold) ++count;
  return count;
}

double ShapeDistance(const FastDetection& a, const FastDetection& b) {
  double sum = 0.0;
  for (std::int32_t r = 0; r < 5; ++r)
    for (std::int32_t c = 0; c < 5; ++c) {
      const bool inner = r >= 1 && r <= 3 && c >= 1 && c <= 3;
      const std::int32_t k = 5 * r + c;
      sum += std::abs(int(a.Shape[k]) - int(b.Shape[k])) * (inner ? 1.0 : 0.4);
    }
  return sum;
}

double PercentDifference(double a, double b) {
  return std::abs(a - b) / std::max(0.0001, std::min(a, b)) * 100.0;
}

double AngularDifference(double a, double b) {
  return std::min(std::fmod(a - b + 1440.0, 360.0), std::fmod(b - a + 1440.0, 360.0));
}
