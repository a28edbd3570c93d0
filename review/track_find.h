#pragma once
// The navigator's find commands: each track's Distance from a chosen point, so that sorting
// by Distance puts the nearest track first.

#include <span>

#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"

namespace review {

// Euclidean distance in pixels from (x, y) to each track's X, Y.
void SetPixelDistances(std::span<TrackRecord> tracks, double x, double y);
// Angular distance in arc minutes from (ra, dec) (degrees) to each track's position through
// the plate solution.
void SetSkyDistances(std::span<TrackRecord> tracks, const WCSSolution& plate, double ra,
                     double dec);

}  // namespace review
