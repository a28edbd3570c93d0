#include "tracker/sky_following_shifts.h"

#include <algorithm>
#include <cmath>

#include "compute/compute_stack_shifts.h"

bool SameMapping(const WCSSolution& a, const WCSSolution& b) {
  return a.kind == b.kind && a.CRPIX1 == b.CRPIX1 && a.CRPIX2 == b.CRPIX2 && a.CRVAL1 == b.CRVAL1 &&
         a.CRVAL2 == b.CRVAL2 && a.CD1_1 == b.CD1_1 && a.CD1_2 == b.CD1_2 && a.CD2_1 == b.CD2_1 &&
         a.CD2_2 == b.CD2_2 && a.A == b.A && a.B == b.B && a.AP == b.AP && a.BP == b.BP;
}

bool SolutionsDiffer(std::span<const WCSSolution> solutions, const WCSSolution& reference) {
  return std::any_of(solutions.begin(), solutions.end(),
                     [&](const WCSSolution& s) { return !SameMapping(s, reference); });
}

PixelPosition SkyOffset(const WCSSolution& frame, const WCSSolution& reference, PixelPosition at) {
  const SkyPosition sky = reference.PixelToSky(at.x, at.y);
  const PixelPosition there = frame.SkyToPixel(sky.ra, sky.dec);
  return {there.x - at.x, there.y - at.y};
}

std::vector<PixelStep> WholePixelSteps(std::span<const WCSSolution> solutions,
                                       const WCSSolution& reference, PixelPosition at) {
  std::vector<PixelStep> steps;
  steps.reserve(solutions.size());
  for (const WCSSolution& s : solutions) {
    const PixelPosition e = SkyOffset(s, reference, at);
    steps.push_back(
        {static_cast<std::int32_t>(std::lround(e.x)), static_cast<std::int32_t>(std::lround(e.y))});
  }
  return steps;
}

void FollowSky(MotionArrays& arrays, PixelPosition centre, std::span<const WCSSolution> solutions,
               const WCSSolution& reference, std::span<const PixelStep> steps) {
  const std::size_t frames = std::min(arrays.x0.size(), solutions.size());
  for (std::size_t k = 0; k < frames; ++k) {
    if (arrays.x0[k] == MotionArrays::kExcludedPosition) continue;
    if (SameMapping(solutions[k], reference)) continue;
    const double gx = arrays.x0[k] + static_cast<double>(arrays.wx1[k]);
    const double gy = arrays.y0[k] + static_cast<double>(arrays.wy1[k]);
    const PixelPosition e = SkyOffset(solutions[k], reference, {centre.x + gx, centre.y + gy});
    const PixelStep step = k < steps.size() ? steps[k] : PixelStep{};
    StoreShift(arrays, static_cast<std::int32_t>(k), SplitShift(gx + e.x - step.x),
               SplitShift(gy + e.y - step.y));
  }
}
