#pragma once
// The tracks' confidence as an automatic run computes it after its search, without windows:
// the navigator's computation over the first frame's tracks, then its pruning by the run's
// minimum confidence and tracks to verify.

#include <span>
#include <string>

#include "imagemodel/wcs_solution.h"
#include "tracker/auto_run_settings.h"

class ImgFrame;

// first.tracks are classed and pruned in place; frameSolutions: each frame's own plate
// solution (empty: the pixel grid). False when the computation could not start.
bool ComputeUnattendedConfidence(ImgFrame& first, const AutoRunSettings& autoRun,
                                 std::span<const WCSSolution> frameSolutions);
