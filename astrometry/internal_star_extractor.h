#pragma once
// The star extractor on the compute engine: a detection kernel marks star centres, the marks
// become candidates, aperture photometry rejects hot pixels and other non-stellar peaks, and
// the stars come out brightest first.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_measurement.h"
#include "compute/compute_engine.h"
#include "improc/sky_background_settings.h"

inline constexpr std::int32_t kInternalExtractorLimit = 50000;

struct InternalExtractorOptions {
  std::int32_t frameIndex = -1;  // the frame's place in the engine's device set, -1 for none
  std::int32_t limit = kInternalExtractorLimit;
  std::int32_t factor = 1;             // downsampling, 1 to 10
  bool fullResolutionOptions = false;  // small aperture and the compactness test
  bool peakDetector = false;           // the 3 x 3 peak detector instead of the saturated one
  std::int32_t threads = -1;           // CPU workers; below 1 the device's own count
  SkyBackgroundSettings sky;
};

// The extractors' circular aperture: radius 3 (small) or 10, sky annulus gap 2 and width 9.
ApertureSettings StarExtractorAperture(bool small);
// Sorted by sum, largest first; a star within 2 pixels in both axes of the last one kept is
// dropped.
std::vector<StarMeasurement> RemoveDuplicateStars(std::vector<StarMeasurement> stars);
// pixels: the frame (width x height, at most the device's size); downsampled: room for the
// working image when the factor is 2 or more. Positions come out in full-frame pixels (pixel
// index + 0.5), at most limit + 1 of them.
std::vector<StarMeasurement> ExtractStarsInternal(ComputeEngine& engine,
                                                  std::span<const std::uint16_t> pixels,
                                                  std::int32_t width, std::int32_t height,
                                                  std::span<std::uint16_t> downsampled,
                                                  const InternalExtractorOptions& options);
// With its own downsample buffer, limit 50000 and the device's thread count; nothing for a
// factor below 1.
std::optional<std::vector<StarMeasurement>> RunInternalExtractor(
    ComputeEngine& engine, std::span<const std::uint16_t> pixels, std::int32_t width,
    std::int32_t height, std::int32_t frameIndex, std::int32_t factor, bool fullResolutionOptions,
    bool peakDetector, const SkyBackgroundSettings& sky = {});
