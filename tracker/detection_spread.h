#pragma once
// Detections of one stacked motion vector: every detector hit in the search box whose
// per-frame excesses along the motion agree well enough.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "compute/detector_kernels.h"
#include "compute/motion_arrays.h"
#include "imagemodel/detection_record.h"
#include "imagemodel/frame_slot.h"

// What the scan reads. The box is [xFrom, xTo) x [yFrom, yTo).
struct DetectionScanSet {
  std::span<const std::uint16_t> frames;  // frameCount planes of width x height
  std::int32_t width = 0, height = 0, frameCount = 0;
  std::span<const std::uint16_t> median;
  std::span<const std::uint16_t> spread;  // empty: samples are the excesses over the median
  std::span<const FrameSlot> slots;
  std::int32_t referenceTimeMode = 0;
  std::int32_t xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
};

// Room for one pixel's samples, kept from pixel to pixel and vector to vector.
class SpreadScratch {
 public:
  explicit SpreadScratch(std::int32_t frameCount = 0) { Reserve(frameCount); }
  void Reserve(std::int32_t frameCount) {
    if (frameCount > 0 && samples_.size() < static_cast<std::size_t>(frameCount))
      samples_.resize(static_cast<std::size_t>(frameCount));
  }
  std::span<double> Samples() { return samples_; }

 private:
  std::vector<double> samples_;
};

// The trimmed spread of the samples along the shifts' lower offsets at (x, y): 0 with fewer
// than 4 frames or too few samples kept. A zero spread-stack pixel takes that frame's excess
// over the median, not below 0.
double ComputeDetectionSpread(const DetectionScanSet& set, const MotionArrays& shifts,
                              std::int32_t x, std::int32_t y, SpreadScratch& scratch);

// Appends a detection for every detector hit in the box with a spread of at least 1, moved
// from the reference time to the first frame. rates: x, y at the first frame, then at the last.
void CollectDetections(const DetectionScanSet& set, const MotionArrays& shifts,
                       const std::array<double, 4>& rates, std::span<const std::uint16_t> detector,
                       DetectionList& out, SpreadScratch& scratch);

// CollectDetections for the detector hits of row y (first column to last), as they stand in
// the detector image.
void CollectRowDetections(const DetectionScanSet& set, const MotionArrays& shifts,
                          const std::array<double, 4>& rates, std::int32_t y,
                          std::span<const DetectorHit> hits, DetectionList& out,
                          SpreadScratch& scratch);

// The whole-pixel offsets that move a stack position at the reference time to the first frame.
std::array<std::int32_t, 2> FirstFrameOffsets(std::span<const FrameSlot> slots,
                                              std::int32_t referenceTimeMode,
                                              const std::array<double, 4>& rates);
