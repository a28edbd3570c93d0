#include "astrometry/extract_stars.h"

#include "astrometry/internal_star_extractor.h"
#include "astrometry/source_detection.h"
#include "imagemodel/img_frame.h"

std::vector<StarMeasurement> ExtractStars(const SkyBackgroundSettings& sky, ImgFrame& sizeFrame,
                                          const ImgFrame& pixelFrame, std::int32_t frameIndex,
                                          std::int32_t downsampleIndex, std::int32_t extended) {
  const std::int32_t factor = downsampleIndex + 1;
  const std::int32_t width = sizeFrame.width(), height = sizeFrame.height();
  std::vector<StarMeasurement> stars;
  if (extended) {
    std::vector<DetectedSource> sources;
    DetectSources(pixelFrame.pixels(), width, height, factor, sources);
    for (const DetectedSource& s : sources) {
      StarMeasurement star{};
      star.x = s.x;
      star.y = s.y;
      star.sum = static_cast<std::int32_t>(s.flux);
      stars.push_back(star);
    }
    return stars;
  }
  const bool fullResolution = factor == 1;
  auto found = RunInternalExtractor(sizeFrame.engine(), pixelFrame.pixels(), width, height,
                                    frameIndex, factor, fullResolution, fullResolution, sky);
  return found ? std::move(*found) : stars;
}
