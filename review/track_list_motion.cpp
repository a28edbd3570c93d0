/*
 * Runs RefineTrackOnThirds on the first frame's tracks that are neither refined nor filtered,
 * sharing one stamp set and one set of segment times among them. Placeholder frames and those with
 * fewer than three slots are left alone.
 */
#include "review/track_list_motion.h"

#include <algorithm>

#include "imagemodel/img_frame.h"
#include "review/track_confidence.h"
#include "tracker/track_confidence_features.h"
#include "tracker/track_stamps.h"

namespace review {

void MeasureListedTrackMotions(ImgFrame& first, std::int32_t referenceTime,
                               std::span<const WCSSolution> frameSolutions) {
  const std::span<const FrameSlot> slots = first.frameSlots();
  if (first.placeholder || slots.size() < 3) return;
  const auto unrefined = [](const TrackRecord& t) { return !t.refined && t.filtered == 0; };
  // Leaves before the stamp set and the stacks are requested when no track would use them.
  if (std::none_of(first.tracks.begin(), first.tracks.end(), unrefined)) return;
  TrackStampSet stamps =
      NewStampSet(static_cast<std::int32_t>(slots.size()), kConfidenceStampSlots);
  stamps.median = first.GetMedianStack();
  stamps.spread = first.GetSpreadStack();
  const SegmentMidTimes times = ComputeSegmentMidTimes(slots);
  for (TrackRecord& track : first.tracks)
    if (unrefined(track))
      RefineTrackOnThirds(referenceTime, first, track, stamps, times, frameSolutions);
}

}  // namespace review
