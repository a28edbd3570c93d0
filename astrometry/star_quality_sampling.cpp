#include "astrometry/star_quality_sampling.h"

#include <algorithm>

#include "astrometry/extract_stars.h"
#include "astrometry/load_img_at_index.h"
#include "astrometry/star_width.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/background_samplers.h"
#include "astrometry/star_width.h"

namespace {

constexpr std::int32_t kSampleDownsampleIndex = 1;

// The sample of image index, from the run's frames when they are the whole list, else loaded
// on its own and freed after measuring; nothing when it does not load or does not measure.
std::optional<StarQualitySample> SampleImage(const RunFramesPort& frames,
                                             const RunStatusPort& status,
                                             const SkyBackgroundSettings& sky, int index, int count,
                                             bool requireWcs) {
  StarQualitySample sample;
  if (frames.RunFrames().size() == static_cast<std::size_t>(count)) {
    ImgFrame& frame = *frames.RunFrames()[static_cast<std::size_t>(index)];
    if (!MeasureFrameStars(sky, frame, index, requireWcs, true, sample)) return std::nullopt;
    return sample;
  }
  int listed = 0;
  std::optional<LoadedImage> image = LoadImgAtIndex(frames, status, index, listed, false);
  if (!image || !MeasureFrameStars(sky, *image->frame, index, requireWcs, false, sample))
    return std::nullopt;
  return sample;
}

}  // namespace

bool SampleStarQuality(const RunFramesPort& frames, const RunStatusPort& status,
                       const SkyBackgroundSettings& sky, std::int32_t& referenceIndex,
                       bool requireWcs) {
  referenceIndex = 0;
  const int count =
      frames.RunImageSet() ? static_cast<int>(frames.RunImageSet()->RunEntries().size()) : 0;
  if (count < 2) return false;
  std::vector<StarQualitySample> samples;
  for (int index : SampledImageIndexes(count))
    if (auto sample = SampleImage(frames, status, sky, index, count, requireWcs))
      samples.push_back(std::move(*sample));
  const std::optional<std::int32_t> chosen = ChooseReferenceSample(std::move(samples));
  if (!chosen) return false;
  referenceIndex = *chosen;
  return true;
}

bool MeasureFrameStars(const SkyBackgroundSettings& sky, ImgFrame& frame, std::int32_t imageIndex,
                       bool requireWcs, bool isRunFrame, StarQualitySample& sample) {
  if (requireWcs && !frame.plateSolutionValid()) return false;
  const PixelFrame pixels{frame.pixels(), frame.width(), frame.height()};
  const double background = EstimateBackgroundMedian(pixels);
  frame.cachedBackground = background;
  const std::vector<StarMeasurement> stars =
      ExtractStars(sky, frame, frame, isRunFrame ? imageIndex : 0, kSampleDownsampleIndex, 0);
  sample.imageIndex = imageIndex;
  sample.starCount = static_cast<std::int32_t>(stars.size());
  sample.fwhms.clear();
  const std::size_t fitted = std::min(stars.size(), static_cast<std::size_t>(kMaxFwhmStars));
  for (std::size_t i = 0; i < fitted; ++i)
    sample.fwhms.push_back(FitStarWidth(pixels, background, -1, stars[i].x, stars[i].y).sigma *
                           kSigmaToFwhm);
  return true;
}
