#include "tracker/stamp_measures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "improc/list_statistics.h"
#include "improc/neighbourhood_queries.h"

namespace {

struct MeanSpread {
  double mean = 0.0, deviation = 0.0;
};

// The deviation divides by n - 1 (by n for one value).
MeanSpread MeanAndDeviation(const ValueList& values) {
  const auto n = static_cast<double>(values.size());
  if (values.empty()) return {};
  double sum = 0.0;
  for (double v : values) sum += v;
  const double mean = sum / n;
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return {mean, std::sqrt(squares / (values.size() > 1 ? n - 1.0 : 1.0))};
}

struct Blob {
  std::int32_t pixels = 0;
  bool central = false;
};

// The 8-connected group of pixels >= threshold grown from seed; visited marks them.
Blob GrowBlob(const PixelFrame& s, std::int32_t seed, std::uint16_t threshold,
              std::vector<bool>& visited) {
  static constexpr std::int32_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  std::vector<std::int32_t> open{seed};
  visited[static_cast<std::size_t>(seed)] = true;
  double sumX = 0.0, sumY = 0.0;
  Blob blob;
  while (!open.empty()) {
    const std::int32_t at = open.back();
    open.pop_back();
    const std::int32_t x = at % s.width, y = at / s.width;
    ++blob.pixels;
    sumX += x;
    sumY += y;
    for (const auto& step : kSteps) {
      const std::int32_t nx = x + step[0], ny = y + step[1], next = ny * s.width + nx;
      if (!s.Contains(nx, ny) || visited[static_cast<std::size_t>(next)] ||
          s.At(nx, ny) < threshold)
        continue;
      visited[static_cast<std::size_t>(next)] = true;
      open.push_back(next);
    }
  }
  const auto cx = std::clamp<std::int32_t>(std::lround(sumX / blob.pixels), 0, s.width - 1);
  const auto cy = std::clamp<std::int32_t>(std::lround(sumY / blob.pixels), 0, s.height - 1);
  blob.central = std::hypot(cx - s.width / 2, cy - s.height / 2) <= 6.0;
  return blob;
}

std::uint16_t TenthBrightestNearCentre(const PixelFrame& s) {
  std::vector<std::uint16_t> block;
  for (std::int32_t y = s.height / 2 - 6; y <= s.height / 2 + 6; ++y)
    for (std::int32_t x = s.width / 2 - 6; x <= s.width / 2 + 6; ++x)
      if (s.Contains(x, y)) block.push_back(s.At(x, y));
  if (block.empty()) return 0;
  std::sort(block.begin(), block.end());
  return block[block.size() > 10 ? block.size() - 10 : 0];
}

// The stamp's pixels >= 1 within two pixels of its edge.
ValueList BorderBand(const PixelFrame& s) {
  ValueList band;
  for (std::int32_t y = 0; y < s.height; ++y)
    for (std::int32_t x = 0; x < s.width; ++x) {
      const bool edge = x < 2 || y < 2 || x >= s.width - 2 || y >= s.height - 2;
      if (edge && s.At(x, y) >= 1) band.push_back(s.At(x, y));
    }
  return band;
}

double FitResidual(const PixelFrame& s, PixelPeak peak, double background, double amplitude,
                   double sigma) {
  double residual = 0.0;
  for (std::int32_t dy = -5; dy <= 5; ++dy)
    for (std::int32_t dx = -5; dx <= 5; ++dx) {
      const std::int32_t d2 = dx * dx + dy * dy;
      if (d2 > 25 || !s.Contains(peak.x + dx, peak.y + dy)) continue;
      const double model = amplitude * std::exp(-d2 / (2.0 * sigma * sigma));
      const double e = s.At(peak.x + dx, peak.y + dy) - background - model;
      residual += e * e;
    }
  return residual;
}

}  // namespace

double ComputeAnnulusNormalizedValue(const PixelFrame& stamp, double radius, std::int32_t x,
                                     std::int32_t y, bool refine, const AnnulusOptions& options) {
  if (refine) {
    const PixelPeak moved = FindPeak5x5(stamp, x, y);
    x = moved.x;
    y = moved.y;
  }
  const double peak = FindPeak5x5(stamp, x, y).value;
  const auto inner = static_cast<std::int32_t>(radius) + 2;
  ValueList background;
  CollectAnnulusPixels(stamp, x, y, inner, inner + 15, background, options);
  RejectOutliersIQR(background);
  const MeanSpread b = MeanAndDeviation(background);
  const double low = std::max(0.0, b.mean - 2.0 * b.deviation);
  const double range = b.mean + 2.0 * b.deviation - low;
  return range > 0.0 ? (peak - low) / range : peak - low;
}

double MeanOfBlock3x3(const PixelFrame& stamp, std::int32_t x, std::int32_t y) {
  double sum = 0.0;
  for (std::int32_t j = y - 1; j <= y + 1; ++j)
    for (std::int32_t i = x - 1; i <= x + 1; ++i)
      if (stamp.Contains(i, j)) sum += stamp.At(i, j);
  return sum / 9.0;
}

std::int32_t CountBrighterAroundPeak(const PixelFrame& stamp, std::int32_t x, std::int32_t y) {
  PixelPeak best{x, y, 0};
  bool found = false;
  for (std::int32_t i = x - 1; i <= x + 1; ++i)
    for (std::int32_t j = y - 1; j <= y + 1; ++j)
      if (stamp.Contains(i, j) && (!found || stamp.At(i, j) >= best.value)) {
        best = {i, j, stamp.At(i, j)};
        found = true;
      }
  std::int32_t brighter = 0;
  for (std::int32_t j = best.y - 2; j <= best.y + 2; ++j)
    for (std::int32_t i = best.x - 2; i <= best.x + 2; ++i)
      if (stamp.Contains(i, j) && stamp.At(i, j) > best.value) ++brighter;
  return brighter;
}

double MeasureStampFwhm(const PixelFrame& stamp) {
  const double background = QuantileOfList(BorderBand(stamp), 0.5);
  const PixelPeak peak = FindPeak5x5(stamp, stamp.width / 2, stamp.height / 2);
  const double amplitude = std::max(1.0, peak.value - background);
  double bestSigma = 0.1, bestResidual = -1.0;
  for (int step = 1; step <= 250; ++step) {
    const double sigma = step / 10.0;
    const double residual = FitResidual(stamp, peak, background, amplitude, sigma);
    if (bestResidual < 0.0 || residual < bestResidual) {
      bestResidual = residual;
      bestSigma = sigma;
    }
  }
  return bestSigma;
}

std::int32_t CountCompetingBlobs(const PixelFrame& stamp) {
  if (stamp.Empty()) return 0;
  const std::uint16_t threshold = TenthBrightestNearCentre(stamp);
  std::vector<bool> visited(static_cast<std::size_t>(stamp.width) * stamp.height, false);
  std::vector<Blob> blobs;
  for (std::int32_t at = 0; at < stamp.width * stamp.height; ++at) {
    if (visited[static_cast<std::size_t>(at)] ||
        stamp.At(at % stamp.width, at / stamp.width) < threshold)
      continue;
    const Blob blob = GrowBlob(stamp, at, threshold, visited);
    if (blob.pixels >= 2) blobs.push_back(blob);
  }
  std::int32_t centralSize = 0;
  for (const Blob& b : blobs)
    if (b.central) centralSize = std::max(centralSize, b.pixels);
  return static_cast<std::int32_t>(std::count_if(blobs.begin(), blobs.end(), [&](const Blob& b) {
    return !b.central && b.pixels >= centralSize;
  }));
}

double PeakRatio(double low, double high) {
  return low > 0.1 ? high / low : 99.0;
}
