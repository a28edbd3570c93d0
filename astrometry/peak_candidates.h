#pragma once
// Candidate stars from the local maxima of a peak map: ordering, the flat-top test for saturated
// stars and re-centroiding with the profile fit.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/star_measurement.h"
#include "compute/cpu_chunks.h"
#include "improc/pixel_frame.h"

inline constexpr std::size_t kMaxPeakCandidates = 10000;
inline constexpr std::size_t kMaxPeakCandidates16 = 50000;

// A detection map the size of the working image, row by row.
struct PeakMap {
  std::span<const std::int32_t> values;
  std::int32_t width = 0;
  std::int32_t height = 0;

  std::int32_t At(std::int32_t x, std::int32_t y) const {
    return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The full-resolution frame and how many of its pixels make one working-image pixel.
struct FullResolution {
  PixelFrame frame;
  double factor = 1.0;
};

// Largest value in the 25 x 25 box centred on (x, y) without the cell itself; 0 at least.
std::int32_t MaxOfNeighbourhood(const PeakMap& map, std::int32_t x, std::int32_t y);
bool IsFlatTopped(const PixelFrame& image, std::int32_t seedX, std::int32_t seedY,
                  double background);
// Starts x, y at (peakX, peakY); on success they become the box centroid divided by scale.
bool RecentroidDetection(const PixelFrame& image, StarMeasurement& candidate, double scale);
struct CandidateRules {
  std::size_t maxCandidates = kMaxPeakCandidates;
  bool markFlatTopped = false;  // peakX of a kept candidate: 1 when flat on either image, else 0
  CpuChunks workers;            // the same candidates on any number of threads
  // Without a full-resolution image, a seed below the threshold that tops its 11 x 11 block is
  // dropped unmeasured: only a profile fit that strays 6 or more pixels from it could reach a
  // pixel at the threshold.
  bool skipDimBlockTops = false;
};

// Kept candidates, brightest map value first, positions in working-image pixels.
std::vector<StarMeasurement> SelectPeakCandidates(const PixelFrame& working, const PeakMap& map,
                                                  const std::optional<FullResolution>& full,
                                                  double background, double threshold,
                                                  const CandidateRules& rules = {});
// The same on the compute engine's 16-bit detection map (the working image's size), with up to
// kMaxPeakCandidates16 candidates marked for flat tops and dim block tops skipped.
std::vector<StarMeasurement> SelectPeakCandidates16(const PixelFrame& working,
                                                    std::span<const std::uint16_t> map,
                                                    const std::optional<FullResolution>& full,
                                                    double background, double threshold,
                                                    const CpuChunks& workers = {});
