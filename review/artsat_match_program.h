#pragma once
// The satellite match's inputs as the program gives them: the loaded frames' times, the active
// observatory or the results window's fixed observations, the online compute service and the
// progress log.

#include <array>

#include "review/artsat_match_run.h"
#include "satellites/artsat_match_settings.h"

class ObservatoryPort;
class RunFramesPort;
class RunStatusPort;

namespace review {

// Two observations the IOD report window fixes for the results window: when active, they give
// the time, the observer and the sky position of the match.
struct FixedObservation {
  bool active = false;
  SatObserver observer;
  double time1 = 0.0, ra1 = 0.0, dec1 = 0.0;  // seconds since 1970, degrees
  double time2 = 0.0, ra2 = 0.0, dec2 = 0.0;
};

// The ten tolerances of the settings in their stored order.
ArtSatTolerances ArtSatTolerancesOf(const ArtSatMatchSettings& settings);

// Reads the frames now, on the main thread; the caller sets the sky.
ArtSatMatchContext ProgramArtSatContext(const RunFramesPort& frames,
                                        const ObservatoryPort& observatory,
                                        const RunStatusPort& status, const FixedObservation& fixed,
                                        const ArtSatMatchSettings& settings);

}  // namespace review
