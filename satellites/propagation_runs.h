#pragma once
// The TLE propagator's runs over the request file: the points of the dataset and planner
// ephemeris (first element set) and the tracks of the satellite viewer (every element set),
// as the active observatory sees them. Run on worker threads; they touch no window.

#include <functional>
#include <optional>
#include <string>

#include "orbits/artsat_request.h"
#include "reports/observatory.h"
#include "satellites/requested_tles.h"

class ObservatoryPort;
class RunStatusPort;

struct PropagationContext {
  std::optional<Observatory> observatory;  // the active one; none: no run
  std::string requestPath;                 // tle_propagator.txt
  std::function<void(std::string)> log;    // the main window's progress log
  // Asked between the viewer's points; true ends the run early, as failed.
  std::function<bool()> cancelled;
};

// The active observatory, the data folder's request file and the progress log.
PropagationContext MainPropagationContext(const ObservatoryPort& observatory,
                                          const RunStatusPort& status);

// One entry of ephemeris points at the request's times from the file's first element set;
// false (after its log line) when none was produced.
bool PropagateForEphemeris(ArtSatRequest& request, const PropagationContext& context);

// One entry of track points per element set that parses; false when the file does not open,
// holds none or the run was cancelled.
bool PropagateForViewer(ArtSatRequest& request, const PropagationContext& context);
// False (after its log line) when the element set does not parse; false when cancelled.
bool PropagateTleForViewer(ArtSatRequest& request, RequestedTle& tle, const Observatory& site,
                           const PropagationContext& context);

// Days of one orbit as the viewer counts them: from the mean motion in columns 53-63 of a
// line 2 of 64 to 300 characters, bounded to 0.5 to 30 revolutions per day.
double ViewerOrbitPeriodDays(std::string_view line2, double* meanMotion = nullptr);
