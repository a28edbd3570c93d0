#pragma once
// The satellite match of the fast tracks on its thread: the satellites near the field from the
// online service, their element sets parsed and their rates at the reference time, then the
// tracks shared out to workers that take one track at a time.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "orbits/artsat_request.h"
#include "review/artsat_match.h"

namespace review {

struct ArtSatMatchRequest {
  ArtSatRequest online;  // kind 101, one time
};

// What the run takes from the results window and the main dialog.
struct ArtSatMatchContext {
  const SatelliteSky* sky = nullptr;
  ArtSatTolerances tolerances = kDefaultArtSatTolerances;
  // The time sent to the service; none (no observatory) ends the run at once, after
  // missingReferenceText when that is given.
  std::optional<double> referenceTime;
  std::string missingReferenceText;
  // None: no observatory; the run ends after the request.
  std::optional<SatObserver> observer;
  double matchTime = 0.0;  // the reference time of the matching
  std::function<double(const FastTrackRecord&)> trackTime;
  std::function<bool(ArtSatRequest&)> computePositions;
  std::function<void(std::string)> log;
  int processors = 1;
  // Held while a track's satellite fields change, when given.
  std::mutex* trackLock = nullptr;
};

void MatchFastTracksWithArtSats(ArtSatMatchRequest& request, FastTrackList& tracks,
                                const ArtSatMatchContext& context);

}  // namespace review
