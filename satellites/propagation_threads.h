#pragma once
// The bodies of the propagator's run threads. What they hand the propagator window goes
// through the callbacks, which send to the window and wait for it.

#include <functional>
#include <memory>
#include <string>

#include "orbits/artsat_request.h"
#include "satellites/propagation_runs.h"

class ObservatoryPort;
class RunStatusPort;

struct EphemerisRunHooks {
  // Blocking 32796 with wParam 2: the window uses the request's entries during the call.
  std::function<void(ArtSatRequest&)> deliver;
  std::function<void()> finished;  // clears the ephemeris-busy flag
};

// A dataset or planner run: propagates, delivers (also a failed run, with no entries), then
// frees the request.
void EphemerisPropagationThread(std::unique_ptr<ArtSatRequest> request,
                                const PropagationContext& context, const EphemerisRunHooks& hooks);

struct TleRefreshHooks {
  std::function<bool(ArtSatRequest&)> compute;  // the online service fills the results
  std::function<void(std::string)> log;
  // Blocking 32850 with the request: the window applies the refreshed element sets.
  std::function<void(ArtSatRequest&)> deliver;
  std::function<void()> finished;  // clears the refresh-busy flag
  std::function<void()> ended;     // posts 32796 with wParam 1
};

// ComputeArtSatPositions on the active observatory, logging to the progress log.
std::function<bool(ArtSatRequest&)> MainArtSatCompute(const ObservatoryPort& site,
                                                      const RunStatusPort& status);

// A TLE refresh (kind 105).
void TleRefreshThread(std::unique_ptr<ArtSatRequest> request, const TleRefreshHooks& hooks);
