#include "tracker/fast_image_detections.h"

#include <algorithm>
#include <cmath>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_centroids.h"
#include "astrometry/star_quality.h"
#include "astrometry/trail_fit.h"
#include "imagemodel/wcs_solution.h"
#include "tracker/fast_tracker_params.h"

namespace {

struct Pixel {
  std::int32_t x, y;
};

void TakeExtremes(FastDetection& d, std::int32_t x, std::int32_t y) {
  if (!d.ExtremesSet) {
    d.ExtremesSet = true;
    d.MinX = d.MaxX = x, d.YAtMinX = d.YAtMaxX = y;
    d.MinY = d.MaxY = y, d.XAtMinY = d.XAtMaxY = x;
  }
  if (x < d.MinX) d.MinX = x, d.YAtMinX = y;
  if (x > d.MaxX) d.MaxX = x, d.YAtMaxX = y;
  if (y < d.MinY) d.MinY = y, d.XAtMinY = x;
  if (y > d.MaxY) d.MaxY = y, d.XAtMaxY = x;
}

double Eccentricity(const PixelFrame& s, std::int32_t x, std::int32_t y) {
  const double e = MeasureStarEccentricity(s.pixels, s.width, s.height, x, y, 1);
  return std::isnan(e) ? -1.0 : e;
}

// A compact detection's centre from the frame's star centroid.
void RefineCentre(const PixelFrame& frame, const WCSSolution* solution, FastDetection& d) {
  const IntegerPosition at = FindStarCentroid(frame, static_cast<std::int32_t>(std::floor(d.X)),
                                              static_cast<std::int32_t>(std::floor(d.Y)));
  CentroidResult result;
  if (CentroidInBox(frame, at.x, at.y, result, 7).nonZeroPixels > 0) {
    d.X = result.x, d.Y = result.y;
  } else {
    d.X = at.x + kPixelCentre, d.Y = at.y + kPixelCentre;
  }
  ComputeSkyPosition(d, solution);
  ComputeDirection(d, solution);
}

bool IsCompact(const FastDetection& d) {
  return d.Length < 20.0 && (d.PixelCount < 50 || d.Eccentricity < 0.6);
}

// A streak's centre moved onto the middle of the trail fitted along its ends.
void RefineTrailCentre(const PixelFrame& frame, const WCSSolution* solution, FastDetection& d) {
  const double length = TrailLengthOfStreak(d.Length);
  const double angle = std::atan2(d.End2Y - d.End1Y, d.End2X - d.End1X);
  const auto middle =
      TrailMiddle(frame, {d.X, d.Y}, {length * std::cos(angle), length * std::sin(angle)});
  if (!middle) return;
  d.X = middle->x;
  d.Y = middle->y;
  ComputeSkyPosition(d, solution);
}

void JoinFragments(const FastTrackerParams& p, const FastImageInput& image,
                   FastDetectionList& list) {
  for (FastDetection& a : list) {
    if (a.Removed) continue;
    for (FastDetection& b : list)
      MergeDetectionFragments(image.frame, image.solution, a, b, p.FragmentGap);
  }
  list.remove_if([](const FastDetection& d) { return d.Removed; });
}

void Measure(const FastImageInput& image, FastDetection& d) {
  ApertureSettings aperture;  // radius 4, sky from 6 to 15 pixels
  const ApertureResult r = MeasureApertureCircular(image.frame, aperture, SkyBackgroundSettings{},
                                                   d.X, d.Y, 0, image.gain);
  d.SNR = r.snr;
  d.SkyLevel = r.skyMedian;
  CountCellPixelsAboveSky(image.frame, d);
}

}  // namespace

void FloodFillBlob(const PixelFrame& s, std::span<std::uint8_t> visited, std::int32_t x,
                   std::int32_t y, FastDetection& d) {
  static constexpr Pixel kSteps[] = {{0, -1}, {1, 0}, {0, 1},  {-1, 0},
                                     {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  std::vector<Pixel> stack{{x, y}};
  while (!stack.empty()) {
    const Pixel at = stack.back();
    stack.pop_back();
    if (!s.Contains(at.x, at.y)) continue;
    std::uint8_t& seen = visited[std::size_t(at.y) * s.width + at.x];
    if (seen) continue;
    seen = 1;
    const std::uint16_t value = s.At(at.x, at.y);
    if (value == 0) continue;
    d.Signal += value;
    ++d.PixelCount;
    TakeExtremes(d, at.x, at.y);
    for (const Pixel& step : kSteps) stack.push_back({at.x + step.x, at.y + step.y});
  }
}

void ExtractFastDetections(const PixelFrame& s, const PixelFrame& frame,
                           const WCSSolution* solution, std::span<std::uint8_t> visited,
                           std::int32_t minPixels, double minSignal, FastDetectionList& list) {
  std::fill(visited.begin(), visited.end(), std::uint8_t{0});
  for (std::int32_t y = 10; y <= s.height - 11; ++y)
    for (std::int32_t x = 10; x <= s.width - 11; ++x) {
      // A visited pixel would give an empty group.
      if (s.At(x, y) < 1 || visited[std::size_t(y) * s.width + x]) continue;
      if (HasZeroPixelNear(frame, x, y)) continue;
      FastDetection d;
      FloodFillBlob(s, visited, x, y, d);
      if (d.PixelCount < minPixels) continue;
      d.Signal /= d.PixelCount;
      if (d.Signal < minSignal) continue;
      ComputeGeometry(d, solution);
      if (IsOffUsableArea(frame, d.X, d.Y)) continue;
      const auto cx = static_cast<std::int32_t>(std::floor(d.X));
      const auto cy = static_cast<std::int32_t>(std::floor(d.Y));
      d.Eccentricity = Eccentricity(s, cx, cy);
      if (IsCompact(d)) RefineCentre(frame, solution, d);
      list.push_back(d);
    }
}

FastDetectionList IdentifyDetections(const FastTrackerParams& p, const FastImageInput& image,
                                     const SignificanceAt& significance,
                                     std::vector<std::uint8_t>& visited) {
  const std::int32_t w = image.frame.width, h = image.frame.height;
  visited.resize(std::size_t(w) * h);
  const double area = double(w) * h / 262144.0;
  FastDetectionList list;
  bool dense = true;
  for (int step = 0; step < 4 && dense; ++step) {
    list.clear();
    const PixelFrame s{significance(p.StartFactor + 0.25 * step), w, h};
    if (s.Empty()) return {};
    ExtractFastDetections(s, image.frame, image.solution, visited, p.MinPixels, p.MinSignal, list);
    dense = double(list.size()) > p.MaxDensity * area;
  }
  if (dense) return {};
  JoinFragments(p, image, list);
  for (FastDetection& d : list)
    if (!IsCompact(d)) RefineTrailCentre(image.frame, image.solution, d);
  for (FastDetection& d : list) Measure(image, d);
  list.remove_if([&](const FastDetection& d) { return d.SNR < p.MinSNR; });
  for (FastDetection& d : list)
    d.StaticCount = CountStaticPixels(image.median, d, image.staticThreshold);
  list.remove_if([](const FastDetection& d) { return d.StaticCount >= 22; });
  return list;
}
