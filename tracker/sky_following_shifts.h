#pragma once
// Stack offsets that follow the sky on a set whose frames drift: each frame is sampled where its
// own plate solution puts the sky of the reference frame's pixel.

#include <cstdint>
#include <span>
#include <vector>

#include "compute/motion_arrays.h"
#include "imagemodel/wcs_solution.h"

// Equal conversions: the same kind, reference point, matrix and distortion terms.
bool SameMapping(const WCSSolution& a, const WCSSolution& b);

// Whether any of solutions (one per frame) converts unlike reference.
bool SolutionsDiffer(std::span<const WCSSolution> solutions, const WCSSolution& reference);

// Where frame's own solution puts the sky that reference shows at pixel at, less at.
PixelPosition SkyOffset(const WCSSolution& frame, const WCSSolution& reference, PixelPosition at);

// A frame's offset along the sky in whole pixels.
struct PixelStep {
  std::int32_t x = 0, y = 0;
  bool operator==(const PixelStep&) const = default;
};

// Each solution's SkyOffset at at, rounded to the nearest pixel.
std::vector<PixelStep> WholePixelSteps(std::span<const WCSSolution> solutions,
                                       const WCSSolution& reference, PixelPosition at);

// Moves each used frame's offset by SkyOffset at centre plus that offset, less the frame's step
// when steps holds one (its pixels are already read that far along). Frames without a solution
// in the span, and those whose solution is the reference's, keep theirs.
void FollowSky(MotionArrays& arrays, PixelPosition centre, std::span<const WCSSolution> solutions,
               const WCSSolution& reference, std::span<const PixelStep> steps = {});
