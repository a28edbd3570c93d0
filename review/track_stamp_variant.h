#pragma once
// Which stamp form (raw or noise-normalised) follows a track's object best.

#include <array>
#include <cstdint>
#include <span>

#include "imagemodel/frame_slot.h"
#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"

class ImgFrame;

inline constexpr double kShortTrackPixels = 7.0;

// Pixels the detected motion covers from the first to the last frame; 0 without motion.
double TrackMotionLength(const TrackRecord& track, std::span<const FrameSlot> slots);

struct TimedPoint {
  double x = 0.0, y = 0.0, t = 0.0;
};
// How far the third of three positions lies from the line through the other two, predicting
// across the longer of the two gaps.
double LinearityResidual(const std::array<TimedPoint, 3>& thirds);

// true: the normalised stamps. Short tracks keep the raw ones. Both forms are tried as they are
// measured: along the sky when the frames' own plate solutions are given.
bool ChooseNormalisedStamps(ImgFrame& first, const TrackRecord& track,
                            std::int32_t referenceTimeMode,
                            std::span<const WCSSolution> frameSolutions = {});
