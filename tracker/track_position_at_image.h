#pragma once
// Where a track's detected motion puts it on one image of its set.

#include <cstdint>
#include <span>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/frame_slot.h"
#include "imagemodel/track_record.h"

// The track's pixel on image `frame`, moved to the middle of images first..last (-1 and -1:
// the whole set). The rates change linearly over the set; the refined fit is not used, and a
// track whose four rates are all 1e9 stays at (X, Y).
FramePixel GetTrackPositionAtImage(const TrackRecord& track, std::span<const FrameSlot> slots,
                                   std::int32_t frame, std::int32_t first, std::int32_t last);
