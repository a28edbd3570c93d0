#pragma once
// Which satellites pass near a sky position: the satellite request through the online compute
// service, from the request files to the satellite list of the answer.

#include <string>

#include "orbits/artsat_request_package.h"

struct ArtSatRunContext {
  ArtSatPackageInputs inputs;
  ComputeLog log;
  std::string serviceUrl;  // empty: the orbit_service setting
  PlateSolvePolling polling = ComputePolling();
  ZipHelpers zip;
};

// Fills request.results from the service's answer; logs "ComputeArtSatPositions OK." or why it
// failed. Runs on the caller's worker thread.
bool ComputeArtSatPositions(ArtSatRequest& request, const ArtSatRunContext& context);
