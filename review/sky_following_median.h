#pragma once
// The median of a set's frames on one frame's pixel grid, each frame sampled where its own plate
// solution puts the sky of the pixel: the star image of a set whose frames drift.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imagemodel/frame_slot.h"
#include "imagemodel/wcs_solution.h"

struct SkyMedianRequest {
  std::span<const FrameSlot> slots;
  std::span<const WCSSolution> solutions;  // one per frame
  std::int32_t width = 0, height = 0;
  PixelPosition centre;       // only pixels within radius of it are stacked, the others are 0
  double radius = 0.0;        // pixels
  std::size_t reference = 0;  // the frame whose grid the image lies on
};

// width x height pixels, row-major; empty when the request lacks frames or solutions or names a
// reference frame without one.
std::vector<std::uint16_t> SkyFollowingMedian(const SkyMedianRequest& request);
