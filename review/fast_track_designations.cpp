#include "review/fast_track_designations.h"

namespace review {

std::optional<AdesDesignations> FastTrackMatchDesignations(const FastTrackRecord& track) {
  if (!track.IsMatched()) return std::nullopt;
  if (track.HasSatText())
    return SanitizeAdesDesignations(*track.SatName, track.SatDesignation.value_or(""));
  return GetMatchAdesDesignations(KnownObjectMatch{{}, {}, track.KnownMatch});
}

bool GetMatchAdesDesignations(const FastTrackRecord& track, ObsRecord& record) {
  const std::optional<AdesDesignations> names = FastTrackMatchDesignations(track);
  if (!names) return false;
  SetFieldText(record.permID, names->permID);
  SetFieldText(record.provID, names->provID);
  return true;
}

}  // namespace review
