#pragma once
// Where a track made at the view centre starts: the centre of a stack marks the object at the
// stack's reference time, the track needs it at the first stacked frame.

#include <cstdint>
#include <span>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/frame_slot.h"
#include "viewer/display_layers.h"

// at: image pixel at the centre of a stack of the frames firstIndex..lastIndex along motion;
// slots: every frame of the set. A reference-time mode of 0 (the first frame) or a zero rate
// leaves the pixel where it is; otherwise it moves by half the time between the first and the
// last stacked frame's mid-exposures along the motion, in whole pixels rounded half away from 0.
FramePixel CentreTrackStart(FramePixel at, const StackMotion& motion,
                            std::span<const FrameSlot> slots, std::int32_t firstIndex,
                            std::int32_t lastIndex, std::int32_t referenceTimeMode);
