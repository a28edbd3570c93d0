#pragma once
// One worker's stacks of a few motions at once, row by row down the image: each row step makes
// a count-map row, an above-background row and a detector row of every motion, so that the
// frame rows the motions share come from the cache, and keeps only the rows its stencils still
// read.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compute/abv_spread_motion_rows.h"
#include "compute/count_limits.h"
#include "compute/detector_kernels.h"
#include "compute/quotient_rows.h"

struct MotionArrays;

// What every motion of a run reads.
struct MotionGroupInput {
  const CountLimits* limits = nullptr;
  AbvSpreadInput above{stack::Frames(nullptr, 0, 0, 0)};
  std::int32_t threshold = 0;  // the count threshold, also the detector's
};

// Takes each detector row's hits of motion j of the group, rows in order.
class DetectorRowSink {
 public:
  virtual void Hits(std::size_t motion, std::int32_t y, std::span<const DetectorHit> hits) = 0;

 protected:
  ~DetectorRowSink() = default;
};

class MotionGroupRows {
 public:
  static constexpr std::size_t kMaxMotions = 8;

  MotionGroupRows(std::int32_t width, std::int32_t height);
  MotionGroupRows(const MotionGroupRows&) = delete;
  MotionGroupRows& operator=(const MotionGroupRows&) = delete;

  // Up to kMaxMotions motions; no allocation.
  void Run(const MotionGroupInput& in, std::span<const MotionArrays* const> motions,
           DetectorRowSink& sink);

 private:
  void Step(const MotionGroupInput& in, std::size_t j, const MotionArrays& m, std::int32_t s,
            DetectorRowSink& sink);

  std::int32_t w_, h_;
  std::vector<std::uint16_t> counts_, above_;  // rings, kMaxMotions of each
  std::vector<std::uint8_t> marks_;
  std::vector<DetectorHit> hits_;
  std::optional<AbvSpreadMotionRows> rows_[kMaxMotions];
  std::optional<QuotientRows> quotients_;  // shared by the group's motions
};
