#include "astrometry/peak_candidates.h"

#include <algorithm>

#include "astrometry/star_centroids.h"

namespace {

constexpr std::int32_t kNeighbourhoodHalf = 12;
constexpr std::int32_t kFlatTopHalf = 3;
constexpr std::int32_t kFlatTopMinPixels = 6;
constexpr std::int32_t kRecentroidBox = 7;

std::int32_t Scaled(std::int32_t v, double factor) {
  return static_cast<std::int32_t>(v * factor);
}

std::vector<StarMeasurement> LocalMaxima(const PeakMap& map) {
  std::vector<StarMeasurement> found;
  for (std::int32_t r = 0; r < map.height; ++r)
    for (std::int32_t c = 0; c < map.width; ++c) {
      const std::int32_t s = map.At(c, r);
      if (s < 1 || s < MaxOfNeighbourhood(map, c, r)) continue;
      StarMeasurement m;
      m.sum = s;
      m.seedX = c;
      m.seedY = r;
      found.push_back(m);
    }
  return found;
}

// Re-centroids on the image the flat-top tests allow; false drops the candidate.
bool Recentroid(const PixelFrame& working, const std::optional<FullResolution>& full,
                bool flatOnReference, StarMeasurement& m) {
  if (flatOnReference || !full) return RecentroidDetection(working, m, 1.0);
  return RecentroidDetection(full->frame, m, full->factor);
}

bool PassesThreshold(const PixelFrame& working, const std::optional<FullResolution>& full,
                     const StarMeasurement& m, double threshold) {
  const PixelFrame& image = full ? full->frame : working;
  const double factor = full ? full->factor : 1.0;
  const auto px = static_cast<std::int32_t>(m.x * factor);
  const auto py = static_cast<std::int32_t>(m.y * factor);
  return image.Contains(px, py) && image.At(px, py) >= threshold;
}

}  // namespace

std::int32_t MaxOfNeighbourhood(const PeakMap& map, std::int32_t x, std::int32_t y) {
  std::int32_t best = 0;
  for (std::int32_t r = std::max(y - kNeighbourhoodHalf, 0);
       r <= std::min(y + kNeighbourhoodHalf, map.height - 1); ++r)
    for (std::int32_t c = std::max(x - kNeighbourhoodHalf, 0);
         c <= std::min(x + kNeighbourhoodHalf, map.width - 1); ++c)
      if ((c != x || r != y) && map.At(c, r) > best) best = map.At(c, r);
  return best;
}

bool IsFlatTopped(const PixelFrame& image, std::int32_t seedX, std::int32_t seedY,
                  double background) {
  const BrightestPixel peak = FindBrightestPixel(image, 1, seedX, seedY);
  if (peak.value < 0) return false;
  const auto level = static_cast<std::int32_t>((peak.value - background) * 0.9);
  std::int32_t count = 0;
  for (std::int32_t y = peak.y - kFlatTopHalf; y <= peak.y + kFlatTopHalf; ++y)
    for (std::int32_t x = peak.x - kFlatTopHalf; x <= peak.x + kFlatTopHalf; ++x)
      if (image.Contains(x, y) && static_cast<std::int32_t>(image.At(x, y) - background) >= level)
        ++count;
  return count >= kFlatTopMinPixels;
}

bool RecentroidDetection(const PixelFrame& image, StarMeasurement& candidate, double scale) {
  candidate.x = candidate.peakX;
  candidate.y = candidate.peakY;
  const BrightestPixel peak =
      FindBrightestPixel(image, 1, Scaled(candidate.peakX, scale), Scaled(candidate.peakY, scale));
  if (peak.value < 0) return false;
  CentroidResult result;
  if (CentroidInBox(image, peak.x, peak.y, result, kRecentroidBox).nonZeroPixels == 0) return false;
  candidate.x = result.x / scale;
  candidate.y = result.y / scale;
  return true;
}

std::vector<StarMeasurement> SelectPeakCandidates(const PixelFrame& working, const PeakMap& map,
                                                  const std::optional<FullResolution>& full,
                                                  double background, double threshold,
                                                  const CandidateRules& rules) {
  std::vector<StarMeasurement> candidates = LocalMaxima(map);
  std::stable_sort(candidates.begin(), candidates.end(), CompareMeasurementSumDesc);
  std::vector<StarMeasurement> kept;
  for (StarMeasurement m : candidates) {
    if (kept.size() >= rules.maxCandidates) break;
    m.peakX = m.seedX;
    m.peakY = m.seedY;
    m.centroided = 0.0;
    const bool onWorking = IsFlatTopped(working, m.seedX, m.seedY, background);
    const bool onReference = full ? IsFlatTopped(full->frame, Scaled(m.seedX, full->factor),
                                                 Scaled(m.seedY, full->factor), background)
                                  : onWorking;
    if (onReference && onWorking) continue;
    if (Recentroid(working, full, onReference, m)) {
      m.centroided = 1.0;
    } else {
      if (!kept.empty()) continue;
      const BrightestPixel peak = FindBrightestPixel(working, 1, m.seedX, m.seedY);
      if (peak.value < 0) continue;
      const StarPosition c5 = Centroid5x5(working, peak.x, peak.y);
      m.x = c5.x;
      m.y = c5.y;
    }
    if (!PassesThreshold(working, full, m, threshold)) continue;
    if (rules.markFlatTopped) m.peakX = onWorking || onReference ? 1 : 0;
    kept.push_back(m);
  }
  return kept;
}

std::vector<StarMeasurement> SelectPeakCandidates16(const PixelFrame& working,
                                                    std::span<const std::uint16_t> map,
                                                    const std::optional<FullResolution>& full,
                                                    double background, double threshold) {
  const std::size_t n =
      static_cast<std::size_t>(working.width) * static_cast<std::size_t>(working.height);
  if (working.Empty() || map.size() < n) return {};
  const std::vector<std::int32_t> cells(map.begin(), map.begin() + static_cast<std::ptrdiff_t>(n));
  return SelectPeakCandidates(working, PeakMap{cells, working.width, working.height}, full,
                              background, threshold, {kMaxPeakCandidates16, true});
}
