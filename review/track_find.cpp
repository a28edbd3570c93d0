/*
 * Overwrites each track's distance with its separation from a chosen point, in pixels or on the
 * sky.
 */
#include "review/track_find.h"

#include <cmath>

#include "foundation/positional_astronomy.h"

namespace review {

void SetPixelDistances(std::span<TrackRecord> tracks, double x, double y) {
  for (TrackRecord& t : tracks) t.distance = std::hypot(x - t.X, y - t.Y);
}

void SetSkyDistances(std::span<TrackRecord> tracks, const WCSSolution& plate, double ra,
                     double dec) {
  for (TrackRecord& t : tracks) {
    const SkyPosition sky = plate.PixelToSky(t.X, t.Y);
    // Adding 720 before fmod brings a negative right ascension into 0 to 360: -10 becomes 710,
    // then 350. Dividing by 60 turns arc seconds into arc minutes.
    t.distance = AngularSeparationArcsec(ra, dec, std::fmod(sky.ra + 720.0, 360.0), sky.dec) / 60.0;
  }
}

}  // namespace review
