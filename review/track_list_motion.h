#pragma once
// The motion the navigator lists: each track's motion measured on its thirds, the motion its
// observations follow, rather than the nearest motion the search tried.

#include <cstdint>
#include <span>

#include "imagemodel/wcs_solution.h"

class ImgFrame;

namespace review {

// Refines every shown track of the first frame that is not refined yet, as the confidence
// computation refines it (referenceTime and frameSolutions as it takes them). Main thread, with
// no other use of the frame's stacks under way; nothing for a placeholder or fewer than three
// frames.
void MeasureListedTrackMotions(ImgFrame& first, std::int32_t referenceTime,
                               std::span<const WCSSolution> frameSolutions);

}  // namespace review
