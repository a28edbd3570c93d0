#pragma once
// A window of a set whose frames drift, on one frame's pixel grid: every frame sampled where its
// own plate solution puts the sky of each pixel, and the window's median and spread stacks made
// from those samples as the set's own stacks are made from the frames.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imagemodel/frame_slot.h"
#include "imagemodel/wcs_solution.h"
#include "tracker/sky_following_shifts.h"

// Each frame's offset is taken once per block of this many pixels square, the blocks laid from
// the box's corner: a box cut along block edges samples as the whole box does.
inline constexpr std::int32_t kSkyWindowBlock = 16;

struct PixelBox {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive

  std::int32_t Width() const { return x1 > x0 ? x1 - x0 : 0; }
  std::int32_t Height() const { return y1 > y0 ? y1 - y0 : 0; }
};

struct SkyWindowRequest {
  std::span<const FrameSlot> slots;
  std::span<const WCSSolution> solutions;  // one per frame
  std::size_t reference = 0;               // the frame whose pixel grid the window lies on
  std::int32_t width = 0, height = 0;      // of the frames
  PixelBox box;                            // on the reference grid; it may reach past the frames
};

struct SkyAlignedWindow {
  PixelBox box;
  // Frame after frame, each box-sized and row-major; 0 where the frame has no usable pixel.
  std::vector<std::uint16_t> pixels;
  std::vector<FrameSlot> slots;  // the set's slots, each over its frame's samples
};

// Every frame that has a solution; nothing when the request lacks frames, solutions or a box.
SkyAlignedWindow AlignSkyWindow(const SkyWindowRequest& request);

// The window from each frame's own pixels moved by its whole-pixel step (one per frame, steps
// shorter than the frames hold none), none resampled: frame f's sample of pixel (x, y) is its
// pixel (x, y) + steps[f]. Nothing when the request lacks frames or a box; its solutions are
// not read.
SkyAlignedWindow StepSkyWindow(const SkyWindowRequest& request, std::span<const PixelStep> steps);

// The median stack of the window's frames, as the set's (the values above 1), box-sized.
std::vector<std::uint16_t> WindowMedian(const SkyAlignedWindow& window);
// The spread stack of the window's frames, as the set's (over 3x3 neighbourhoods), box-sized.
std::vector<std::uint16_t> WindowSpread(const SkyAlignedWindow& window);
