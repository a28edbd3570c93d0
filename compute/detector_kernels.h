#pragma once
// CPU bodies of the detectors. A detection is the maximum of a tall column and of an 11 x 11
// block, at least 20 pixels from every edge, that passes the detector's own tests; only
// detections are written, every other output pixel keeps its value.

#include <cstdint>
#include <span>

#include "compute/image_rows.h"
#include "compute/kernel_job.h"

void DetectorAbv(const KernelJob& job);             // op 14
void DetectorStarExtractor(const KernelJob& job);   // op 15
void DetectorAlignExtractor(const KernelJob& job);  // op 16
void DetectorSaturated(const KernelJob& job);       // op 36

// Op 14 one row at a time, over rows held whole or as rings: the above-background rows y - 9 to
// y + 7 and the count row y must be in place.
struct AbvDetectorRows {
  ImageRows<const std::uint16_t> above, counts;
  std::int32_t height = 0;
  std::int32_t threshold = 0;
  std::int32_t minimumCount = 0;  // half the frames
};
struct DetectorHit {
  std::int32_t x;
  std::uint16_t value;
};
// The detections of row y, first column to last, into hits (room for a row); returns how many.
// marks is scratch of the row's width.
std::int32_t DetectorAbvRow(const AbvDetectorRows& in, std::int32_t y,
                            std::span<std::uint8_t> marks, std::span<DetectorHit> hits);
