#pragma once
// How far a fast track passes from a point on one image of the set: the track's position on
// that image and the find distances stored in the track (0 none, else distance + 1).

#include <memory>
#include <optional>
#include <span>

#include "tracker/fast_track_record.h"

class ImgFrame;
struct WCSSolution;

namespace review {

using LoadedFrames = std::span<const std::unique_ptr<ImgFrame>>;

struct FastTrackPoint {
  double x = 0.0;
  double y = 0.0;
};

// On image number k (1-based): a hit on that image as stored; else extrapolated from the first
// hit by the header times and rounded; (0, 0) when the first hit's image is not loaded. None
// when image k is not loaded.
std::optional<FastTrackPoint> FastTrackPositionOnImage(const FastTrackRecord& track,
                                                       LoadedFrames frames, int k);

// Pixel distance to (x, y) on image k, stored as distance + 1; the track is left as it is and
// nothing is returned when image k is not loaded.
std::optional<double> FastTrackPixelDistance(FastTrackRecord& track, LoadedFrames frames, int k,
                                             double x, double y);

// Distance in arcmin, through the first image's plate solution, to (ra, dec) in degrees.
std::optional<double> FastTrackSkyDistance(const WCSSolution& plate, FastTrackRecord& track,
                                           LoadedFrames frames, int k, double ra, double dec);

}  // namespace review
