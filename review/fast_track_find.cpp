/*
 * Works out where a fast track lies on a chosen image and turns that into a find distance, in
 * pixels or on the sky. Both distance functions go through FastTrackPositionOnImage and, when it
 * finds a position, store the result in MatchValue and return the same number.
 */
#include "review/fast_track_find.h"

#include <cmath>

#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_solution.h"

namespace review {

namespace {

const ImgFrame* FrameAt(LoadedFrames frames, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) return nullptr;
  return frames[static_cast<std::size_t>(index)].get();
}

double RoundHalfUp(double v) {
  return std::trunc(v + 0.5);
}

}  // namespace

std::optional<FastTrackPoint> FastTrackPositionOnImage(const FastTrackRecord& track,
                                                       LoadedFrames frames, int k) {
  const ImgFrame* image = FrameAt(frames, k - 1);
  if (!image) return std::nullopt;
  // Keeps the loop within kFastTrackMaxHits even when the stored count is larger.
  const int hits = std::min(track.HitCount, kFastTrackMaxHits);
  // HitImage holds 0-based indexes while k counts from 1, hence the + 1 in the comparison.
  for (int i = 0; i < hits; ++i)
    if (track.HitImage[i] + 1 == k) return FastTrackPoint{track.HitX[i], track.HitY[i]};
  const ImgFrame* first = FrameAt(frames, track.HitImage[0]);
  if (!first) return FastTrackPoint{};
  const double x0 = track.HitX[0], y0 = track.HitY[0];
  // Positive when the wanted image is earlier than the first hit. With a first hit at X 100.3 and
  // 120 s, and 0.05 px/s, an image at 0 s gives 100.3 - 6 = 94.3, rounded to 94.
  const double dt = first->obsTime() - image->obsTime();
  if (dt == 0.0) return FastTrackPoint{RoundHalfUp(x0), RoundHalfUp(y0)};
  return FastTrackPoint{RoundHalfUp(x0 - dt * track.VelX), RoundHalfUp(y0 - dt * track.VelY)};
}

std::optional<double> FastTrackPixelDistance(FastTrackRecord& track, LoadedFrames frames, int k,
                                             double x, double y) {
  const std::optional<FastTrackPoint> at = FastTrackPositionOnImage(track, frames, k);
  if (!at) return std::nullopt;
  // The returned number carries the added 1 as well: offsets of 3 and 4 pixels give 5 + 1 = 6.
  track.MatchValue = std::hypot(at->x - x, at->y - y) + 1.0;
  return track.MatchValue;
}

std::optional<double> FastTrackSkyDistance(const WCSSolution& plate, FastTrackRecord& track,
                                           LoadedFrames frames, int k, double ra, double dec) {
  const std::optional<FastTrackPoint> at = FastTrackPositionOnImage(track, frames, k);
  if (!at) return std::nullopt;
  const SkyPosition sky = plate.PixelToSky(at->x, at->y);
  // The separation comes in arcseconds, so 120 becomes 2 arcmin and is stored as 3.
  track.MatchValue = AngularSeparationArcsec(sky.ra, sky.dec, ra, dec) / 60.0 + 1.0;
  return track.MatchValue;
}

}  // namespace review
