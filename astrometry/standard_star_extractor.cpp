/*
 * Finds stars as local maxima of a frame and measures them with a fixed aperture.
 * ExtractStarsStandard drives it: RebinFrame makes a smaller working image if asked, LevelsOf
 * gives background and threshold, BuildPeakSumMap marks the peaks, and the selected candidates are
 * measured and freed of duplicates. Candidate positions stay in working pixels until the stars are
 * appended, while photometry reads the full frame.
 */
#include "astrometry/standard_star_extractor.h"

#include <algorithm>
#include <cmath>

#include "astrometry/aperture_measurement.h"
#include "astrometry/block_average.h"
#include "astrometry/internal_star_extractor.h"
#include "astrometry/peak_candidates.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/background_samplers.h"
#include "improc/progress_log.h"

extern "C" {
#include <astrometry/dimage.h>
}

namespace {

// The column scan covers rows i - 9 to i + 7, 17 pixels like the row scan of j - 8 to j + 8, but
// not centred on the pixel.
constexpr std::int32_t kColumnAbove = 9;
constexpr std::int32_t kColumnBelow = 7;
constexpr std::int32_t kRowHalf = 8;
constexpr std::int32_t kEdge = 20;
constexpr std::int32_t kBoxHalf = 5;
constexpr std::int32_t kSumHalf = 4;
constexpr double kThresholdSigmas = 3.0;

// First and last index that reach the level, added in ascending order; lower pixels between them
// are ignored. Indices must not be negative, since -1 marks an empty one.
struct Plateau {
  std::int32_t first = -1;
  std::int32_t last = -1;
  void Add(std::int32_t index) {
    if (first < 0) first = index;
    last = index;
  }
  std::int32_t Middle() const { return (first + last) / 2; }
};

// The checks that make (j, i) a peak; e is the level the pixel must reach.
bool IsPeak(const PixelFrame& w, std::int32_t j, std::int32_t i, double threshold) {
  const double v = w.At(j, i);
  if (v < threshold) return false;
  double e = threshold;
  // The scan includes the pixel itself, so once the next test passes, e equals v and no pixel in
  // the column window is brighter.
  for (std::int32_t r = i - kColumnAbove; r <= i + kColumnBelow; ++r)
    e = std::max<double>(e, w.At(j, r));
  if (v < e) return false;
  // Must come before the row and box scans, which reach 8 and 5 columns sideways while j starts at
  // 0. The column scan above relies on the row limits in BuildPeakSumMap instead.
  if (j < kEdge || j >= w.width - kEdge || i < kEdge || i >= w.height - kEdge) return false;
  Plateau vertical, horizontal;
  for (std::int32_t r = i - kColumnAbove; r <= i + kColumnBelow; ++r)
    if (w.At(j, r) >= e) vertical.Add(r);
  for (std::int32_t c = j - kRowHalf; c <= j + kRowHalf; ++c)
    if (w.At(c, i) >= e) horizontal.Add(c);
  // Lets one pixel stand for a flat top: with equal maxima at columns 50 and 51 the middle is (50
  // + 51) / 2 = 50, so 50 passes and 51 does not. Brighter pixels up to 8 columns away also count
  // and can shift the middle.
  if (vertical.Middle() != i || horizontal.Middle() != j) return false;
  for (std::int32_t r = i - kBoxHalf; r <= i + kBoxHalf; ++r)
    for (std::int32_t c = j - kBoxHalf; c <= j + kBoxHalf; ++c) e = std::max<double>(e, w.At(c, r));
  return v >= e;
}

// The fraction is dropped after each pixel, not once at the end: with background 100.5, two pixels
// of 103 give 2.5 -> 2, then 4.5 -> 4, not 5. Changing the scan order or truncating once would
// change the sums.
std::int32_t PeakSum(const PixelFrame& w, std::int32_t j, std::int32_t i, double background) {
  double s = 0.0;
  for (std::int32_t r = i - kSumHalf; r <= i + kSumHalf; ++r)
    for (std::int32_t c = j - kSumHalf; c <= j + kSumHalf; ++c)
      s = std::trunc(s + w.At(c, r) - background);
  return static_cast<std::int32_t>(s);
}

struct Levels {
  double background = 0.0;
  double threshold = 0.0;
};

// The background is measured from the pixels here, not taken from the value FrameBackgroundLevel
// keeps.
Levels LevelsOf(ImgFrame& frame) {
  return {EstimateBackgroundMedian(PixelFrame{frame.pixels(), frame.width(), frame.height()}),
          static_cast<double>(frame.GetThresholdLevel(kThresholdSigmas))};
}

void LogRebinFailure(const ImgFrame& frame) {
  if (frame.owner())
    SendPlateSolveLog(frame.owner()->Status(), "rebin: Averaging the image failed.");
}

}  // namespace

std::vector<std::int32_t> BuildPeakSumMap(const PixelFrame& image, double threshold,
                                          double background) {
  // Negative sizes become 0 first, as casting them to size_t would ask for a huge map.
  std::vector<std::int32_t> map(static_cast<std::size_t>(std::max(image.width, 0)) *
                                static_cast<std::size_t>(std::max(image.height, 0)));
  if (image.Empty()) return map;
  // Keeps IsPeak's column scan inside the image: i - 9 is at least 0 and i + 7 at most height - 2.
  for (std::int32_t i = kColumnAbove; i < image.height - kRowHalf; ++i)
    for (std::int32_t j = 0; j < image.width; ++j)
      if (IsPeak(image, j, i, threshold))
        map[static_cast<std::size_t>(i) * static_cast<std::size_t>(image.width) +
            static_cast<std::size_t>(j)] = PeakSum(image, j, i, background);
  return map;
}

std::optional<LoadedImage> RebinFrame(const ImgFrame& frame, std::int32_t factor) {
  const std::int32_t width = frame.width(), height = frame.height();
  const PixelFrame source{frame.pixels(), width, height};
  if (factor < 2 || source.Empty()) return std::nullopt;
  std::vector<float> image(source.pixels.begin(),
                           source.pixels.begin() + static_cast<std::ptrdiff_t>(width) * height);
  std::vector<float> smoothed(image.size());
  dsmooth2(image.data(), width, height, static_cast<float>(factor), smoothed.data());
  // The averages go back into the buffer they are read from; afterwards its front holds the
  // reduced image.
  const std::optional<BlockImageSize> size =
      AverageImageBlocks(smoothed, width, height, factor, smoothed, 0.0f);
  if (!size) {
    LogRebinFailure(frame);
    return std::nullopt;
  }
  LoadedImage binned;
  binned.device =
      std::make_unique<ComputeDevice>(frame.owner() ? frame.owner()->ComputeChoice() : nullptr);
  // Two bytes per pixel, widened to 64 bits before multiplying so that a large image does not
  // overflow.
  const std::uint64_t bytes = static_cast<std::uint64_t>(size->width) * size->height * 2;
  if (!binned.device->Init(bytes, 1, size->width, size->height, true)) return std::nullopt;
  const std::span<std::uint16_t> pixels = binned.device->Frame(0);
  // Clamping comes first because converting a float outside the 16-bit range is undefined.
  // Fractions are dropped, so 1000.9 becomes 1000.
  for (std::size_t k = 0; k < pixels.size(); ++k)
    pixels[k] = static_cast<std::uint16_t>(std::clamp(smoothed[k], 0.0f, 65535.0f));
  binned.frame = std::make_unique<ImgFrame>();
  ImgFrame& out = *binned.frame;
  out.SetOwner(frame.owner());
  // The frame and its slot point into the device's memory, so the device must outlive the frame;
  // LoadedImage carries both.
  out.AttachDevice(binned.device.get());
  out.SetPixelSlice(pixels, size->width, size->height);
  out.AllocFrameSlots(1);
  out.frameSlots()[0].pixels = pixels.data();
  return binned;
}

// A kept value of 0 or less means not measured, so a background of 0 is measured again at each
// call.
double FrameBackgroundLevel(ImgFrame& frame) {
  if (frame.cachedBackground <= 0.0)
    frame.cachedBackground =
        EstimateBackgroundMedian(PixelFrame{frame.pixels(), frame.width(), frame.height()});
  return frame.cachedBackground;
}

bool ExtractStarsStandard(ImgFrame& frame, std::vector<StarMeasurement>& stars, std::int32_t factor,
                          const SkyBackgroundSettings& sky) {
  std::optional<LoadedImage> binned;
  if (factor >= 2) {
    binned = RebinFrame(frame, factor);
    if (!binned || binned->frame->pixels().empty()) return false;
  }
  ImgFrame& working = binned ? *binned->frame : frame;
  const PixelFrame full{frame.pixels(), frame.width(), frame.height()};
  const PixelFrame work{working.pixels(), working.width(), working.height()};
  if (work.Empty()) return false;
  // The full frame's levels are needed even when binned: the peak map uses the working image's,
  // the candidate selection the full frame's.
  const Levels onFull = LevelsOf(frame);
  const Levels onWorking = binned ? LevelsOf(working) : onFull;

  const std::vector<std::int32_t> map =
      BuildPeakSumMap(work, onWorking.threshold, onWorking.background);
  std::optional<FullResolution> reference;
  if (binned) reference = FullResolution{full, static_cast<double>(factor)};
  std::vector<StarMeasurement> candidates = SelectPeakCandidates(
      work, PeakMap{map, work.width, work.height}, reference, onFull.background, onFull.threshold);

  const ApertureSettings aperture = StarExtractorAperture(false);
  const double scale = binned ? factor : 1.0;
  for (StarMeasurement& m : candidates) {
    // Measured on the full frame at scaled positions: with factor 2 a candidate at 50.5 is
    // measured at 101.0.
    const ApertureResult r =
        MeasureApertureCircular(binned ? full : work, aperture, sky, m.x * scale, m.y * scale, 0);
    m.sum = static_cast<std::int32_t>(r.flux);
    m.sky = r.skyMedian;
  }
  std::int32_t appended = 0;
  for (StarMeasurement s : RemoveDuplicateStars(std::move(candidates))) {
    // The count is compared before it is raised, so values 0 to 9000 pass and 9001 stars are
    // appended. Stars already in the list are not counted.
    if (appended++ > kStandardExtractorLimit) break;
    s.x *= scale;
    s.y *= scale;
    stars.push_back(s);
  }
  return true;
}
