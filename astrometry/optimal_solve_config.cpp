/*
 * Measures one reference image to choose the downsample factor and extraction mode for a run.
 * DetermineOptimal loads the image, extracts stars at factor 4 and passes them with the background
 * level to the sharpness median. The star count and that median then decide.
 */
#include "astrometry/optimal_solve_config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "astrometry/load_img_at_index.h"
#include "astrometry/standard_star_extractor.h"
#include "improc/progress_log.h"

namespace {

constexpr std::int32_t kMeasureFactor = 4;
constexpr std::size_t kSharpnessStars = 40;
constexpr std::int32_t kEnoughSources = 40;
constexpr double kSharpLimit = 1.5;
constexpr std::int32_t kSharpnessHalf = 2;

}  // namespace

// Adding 0.5 and truncating rounds a non-negative position to its nearest pixel. With bg 100, a
// brightest pixel of 400 and a second of 250 the result is 300 / 150 = 2; two equally bright
// pixels give 1.
double PeakSharpness(const PixelFrame& frame, double x, double y, double bg) {
  const auto cx = static_cast<std::int32_t>(x + 0.5), cy = static_cast<std::int32_t>(y + 0.5);
  double highest = 0.0, second = 0.0;
  for (std::int32_t r = cy - kSharpnessHalf; r <= cy + kSharpnessHalf; ++r)
    for (std::int32_t c = cx - kSharpnessHalf; c <= cx + kSharpnessHalf; ++c) {
      if (!frame.Contains(c, r)) continue;
      const double v = frame.At(c, r);
      if (v > highest) {
        second = highest;
        highest = v;
      } else if (v > second) {
        second = v;
      }
    }
  // Requiring a difference of at least 1 also keeps the divisor away from zero.
  return second - bg >= 1.0 ? (highest - bg) / (second - bg) : 0.0;
}

double MedianPeakSharpness(const PixelFrame& frame, std::span<const StarMeasurement> stars,
                           double bg) {
  std::vector<double> values;
  // Takes the front of the list as given, so the order of stars decides which ones count.
  for (const StarMeasurement& s : stars.first(std::min(stars.size(), kSharpnessStars)))
    values.push_back(PeakSharpness(frame, s.x, s.y, bg));
  if (values.empty()) return 0.0;
  if (values.size() == 1) return values[0];
  if (values.size() == 2) return (values[0] + values[1]) / 2.0;
  std::sort(values.begin(), values.end());
  // For an even count this is the upper of the two middle values: the third of four.
  return values[values.size() / 2];
}

bool DetermineOptimal(const RunFramesPort& frames, const RunStatusPort& status,
                      const SkyBackgroundSettings& sky, std::int32_t referenceIndex,
                      std::int32_t& downsample, std::int32_t& mode) {
  downsample = kMeasureFactor;
  mode = kStandardMode;
  SendPlateSolveLog(status, "Determining optimal configuration...");
  int count = 0;
  std::optional<LoadedImage> image = LoadImgAtIndex(frames, status, referenceIndex, count, false);
  if (!image) {
    SendPlateSolveLog(status, "DetermineOptimal: Could not load image.");
    return false;
  }
  ImgFrame& frame = *image->frame;
  const double bg = FrameBackgroundLevel(frame);
  std::vector<StarMeasurement> stars;
  ExtractStarsStandard(frame, stars, kMeasureFactor, sky);
  const auto n = static_cast<std::int32_t>(stars.size());
  const double q =
      MedianPeakSharpness(PixelFrame{frame.pixels(), frame.width(), frame.height()}, stars, bg);
  char text[96];
  std::snprintf(text, sizeof text, "Standard_DS4: %i (%.3f)", n, q);
  SendPlateSolveLog(status, text);
  // Either condition is enough: 39 sources, or 40 with a median of 1.5, switch to factor 2, while
  // 40 with 1.499 stay at 4. A median of 0 does not trigger the switch by itself.
  if (n < kEnoughSources || q >= kSharpLimit) {
    downsample = 2;
    mode = kExtendedMode;
  }
  SendPlateSolveLog(status, "Optimal DS and mode: [" + std::to_string(downsample) + "] [" +
                                std::to_string(mode) + "]");
  return true;
}
