#include "review/fast_track_report_route.h"

#include "foundation/printf_text.h"

namespace review {

FastTrackRoute RouteFastTrack(const FastTrackRecord& track, double satelliteRate) {
  if (track.IsMatched()) return {};
  const std::string unmatched =
      track.SatMatchFailure ? "the satellite match could not run (" + *track.SatMatchFailure + ")"
                            : std::string("no satellite list named it");
  if (track.Rate > satelliteRate)
    return {FastTrackReport::kProbableSatellite,
            unmatched + PrintfText(" and it moves faster than %.0f\"/min", satelliteRate)};
  if (track.SatMatchFailure) return {FastTrackReport::kNotCleared, unmatched};
  return {};
}

}  // namespace review
