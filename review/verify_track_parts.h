#pragma once
// The Verify Track window's arithmetic: how the set is cut into blink stacks, where each stack
// puts the track, and how many stacks and observations the window offers.

#include <cstdint>
#include <span>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/frame_slot.h"
#include "imagemodel/track_record.h"
#include "tracker/track_stamps.h"

// Blink stacks: the setting limited to the frame count, at least one.
std::int32_t BlinkStackCount(std::int32_t setting, std::int32_t frames);

// Part `part` of `parts` consecutive parts of the set; the first frames % parts parts are one
// frame longer.
ItemRange BlinkStackFrames(std::int32_t frames, std::int32_t part, std::int32_t parts);

// Where the track is in the middle of frames first..last: its (refined) position moved along its
// motion to frame first, then to the middle of the part's mid-exposure times.
FramePixel BlinkStackPosition(const TrackRecord& track, std::span<const FrameSlot> slots,
                              std::int32_t first, std::int32_t last);

// The largest choice of "Num obs to generate": every frame in advanced mode, else at most 3;
// a snapshot-only set always 3.
std::int32_t ObservationCountLimit(std::int32_t frames, bool advanced, bool snapshotOnly);
// The largest choice of blink stacks: the frame count, 3 for a snapshot-only set.
std::int32_t StackCountLimit(std::int32_t frames, bool snapshotOnly);
