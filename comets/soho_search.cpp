/*
 * Runs the image stages over a set of frames and collects their detections. RunImageStages levels
 * the frames, takes their mean and hands them one by one to ProcessFrame, which overwrites the
 * frame with what its last stage shows and uses its slice of the stack first as working space,
 * then for the result. Since that destroys the loaded pixels, an interactive run calls
 * RestoreRawFrames beforehand.
 */
#include "comets/soho_search.h"

#include <algorithm>

namespace {

struct SectorWindows {
  int sector;
  std::vector<std::pair<double, double>> windows;
};

// Built once, on the first call. A sector may have several separate spans, in degrees; -180 to 180
// takes in the full circle. Sector numbers index directionWindows directly, so they must stay
// below kSohoSectors.
const std::vector<SectorWindows>& DirectionTable() {
  static const std::vector<SectorWindows> table = {
      {0, {{-55, -34}, {30, 50}, {64, 90}}},
      {1, {{30, 120}}},
      {2, {{42, 82}, {100, 135}}},
      {3, {{-154, -123}, {67, 150}}},
      {4, {{23, 41}, {47, 78}}},
      {5, {{-180, 180}}},
      {6, {{-180, 180}}},
      {7, {{-146, -115}, {75, 156}}},
      {8, {{-180, 180}}},
      {9, {{-180, 180}}},
      {10, {{-180, 180}}},
      {11, {{-180, 180}}},
      {12, {{-86, -28}}},
      {13, {{-110, -70}, {-56, -30}, {30, 53}, {76, 108}}},
      {14, {{-130, -98}, {-82, -48}}},
      {15, {{-153, -62}, {110, 144}, {165, 177}}},
  };
  return table;
}

}  // namespace

SohoSearch::SohoSearch() {
  FillDirectionWindows();
}

void SohoSearch::FillDirectionWindows() {
  for (const SectorWindows& s : DirectionTable()) directionWindows[s.sector] = s.windows;
}

void SohoSearch::Status(std::string_view text) const {
  if (status && !commandLine) status(text);
}

bool SohoSearch::RestoreRawFrames(SohoFrames& frames) {
  const bool sameSet = !rawCopy_.empty() && rawSize_.width == frames.size.width &&
                       rawSize_.height == frames.size.height && rawCount_ == frames.count;
  if (sameSet) {
    std::copy(rawCopy_.begin(), rawCopy_.end(), frames.pixels.begin());
  } else {
    rawCopy_.assign(frames.pixels.begin(), frames.pixels.end());
    rawSize_ = frames.size;
    rawCount_ = frames.count;
  }
  return stopStage != kSohoRawImages;
}

SohoDetections SohoSearch::RunImageStages(SohoFrames& frames) const {
  SohoDetections out;
  out.size = frames.size;
  out.times = frames.times;
  const std::size_t n = frames.size.Pixels();
  out.stack.assign(frames.count * n, 0);
  out.grids.resize(frames.count);
  Status("Scaling images...");
  std::vector<double> medians;
  for (std::size_t f = 0; f < frames.count; ++f)
    medians.push_back(SohoRingMedian(frames.Frame(f), frames.size));
  // Sorted as a copy, because medians has to stay in frame order for the scaling below. The
  // reference is the upper middle, index 4 for 8 frames.
  std::vector<double> sorted = medians;
  std::sort(sorted.begin(), sorted.end());
  const double reference = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  for (std::size_t f = 0; f < frames.count; ++f)
    SohoScaleImage(frames.Frame(f), medians[f], reference);
  std::vector<std::uint16_t> mean(n);
  // Needs every frame scaled and none yet processed, since ProcessFrame subtracts this mean from
  // the frames in place.
  SohoMeanImage(frames.pixels, frames.count, frames.size, mean);
  Status("Processing...");
  for (std::size_t f = 0; f < frames.count; ++f) ProcessFrame(f, frames, mean, out);
  return out;
}

void SohoSearch::ProcessFrame(std::size_t f, SohoFrames& frames,
                              std::span<const std::uint16_t> mean, SohoDetections& out) const {
  const SohoImageSize size = frames.size;
  const std::span<std::uint16_t> frame = frames.Frame(f);
  const std::span<std::uint16_t> slice =
      std::span<std::uint16_t>(out.stack).subspan(f * size.Pixels(), size.Pixels());
  SohoSubtractImage(mean, frame, frame);
  // A stop here or at a later stage leaves this frame's grid without cells, so Cell must not be
  // called on it.
  if (StopsAt(kSohoBackgroundSubtract)) return;
  // The filter cannot work in place, so it writes to the slice and the result is copied back.
  SohoFilter3x3(frame, size, slice);
  std::copy(slice.begin(), slice.end(), frame.begin());
  if (StopsAt(kSohoConvolution)) return;
  std::vector<std::uint16_t> tiles(size.Pixels()), thresholds(size.Pixels());
  SohoBlockThresholds(slice, size, thresholdFactor, tiles);
  SohoNeighbourBlockMax(tiles, size, thresholds);
  SohoSubtractImage(thresholds, slice, frame);
  if (StopsAt(kSohoThresholdSubtract)) return;
  SohoRemoveIsolatedPixels(frame, size);
  if (StopsAt(kSohoEliminateSingles)) return;
  std::vector<std::uint8_t> visited(size.Pixels());
  // Once the thresholds are subtracted the filtered values in the slice are no longer needed, so
  // the detections take their place.
  SohoConsolidateClusters(frame, size, visited, slice);
  std::copy(slice.begin(), slice.end(), frame.begin());
  out.grids[f].Build(slice, size);
}
