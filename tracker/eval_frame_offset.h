#pragma once
// How far the stars of a later picture of an image evaluation lie from their places on the
// first image: the whole-pixel offset at which most reference stars find a peak, so that each
// star is measured near its predicted place and not at the first image's.

#include <cstdint>
#include <span>

#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"

inline constexpr std::int32_t kEvalOffsetSearch = 32;  // pixels in each direction

struct EvalFrameOffset {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t votes = 0;  // reference stars that agree with it
};

// Every peak well above the sky within search pixels of a reference position votes for its
// offset; the offset with most votes wins. Fewer than 3 agreeing stars give no offset.
EvalFrameOffset FindEvalFrameOffset(const PixelFrame& frame,
                                    std::span<const PixelPosition> references,
                                    std::int32_t search = kEvalOffsetSearch);
