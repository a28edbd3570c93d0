#include "review/fast_track_run_filter.h"

#include <iterator>

#include "review/fast_track_confidence.h"

namespace review {

void FilterFastTracksForRun(FastTrackList& tracks, const FastTrackRunLimits& limits) {
  for (FastTrackRecord& track : tracks)
    track.ConfidenceClass = FastTrackConfidence(track.HitCount, track.Score);
  tracks.remove_if(
      [&](const FastTrackRecord& t) { return t.ConfidenceClass < limits.minConfidence; });
  if (limits.maxTracks < 0 || static_cast<std::size_t>(limits.maxTracks) >= tracks.size()) return;
  tracks.erase(std::next(tracks.begin(), limits.maxTracks), tracks.end());
}

}  // namespace review
