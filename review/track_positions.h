#pragma once
// Where a track lies on every image of its set: the rows of the Track - Positions window, the
// position at the last image and the position of a selection's middle.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/track_record.h"

class WCSSolution;

// Seconds per pixel: x and y at the first image and at the last; 1e9 in an axis means no
// motion.
struct TrackMotion {
  double vx0 = 0.0, vy0 = 0.0, vx1 = 0.0, vy1 = 0.0;
};

// The position and motion a track is shown with: the refined fit when it has one.
struct TrackStart {
  std::int32_t x = 0, y = 0;
  TrackMotion motion;
};
TrackStart TrackValues(const TrackRecord& track);

// Halves away from zero.
std::int32_t NearestInteger(double v);

struct FrameTime {
  double obsTime = 0.0;  // seconds since 1970
  double exposure = 0.0;
};

struct TrackPositionRow {
  std::int32_t x = 0, y = 0;
  std::string mpcDate, ra, dec;
  double deltaMinutes = 0.0, totalMinutes = 0.0;
};

// One row per frame in set order; the sky columns read "---" without a plate solution. The
// dates are mid-exposure times by the timing, header times in a set of stacked images.
std::vector<TrackPositionRow> TrackPositionRows(const TrackRecord& track,
                                                std::span<const FrameTime> frames,
                                                const WCSSolution* plate,
                                                const ObservationTiming& timing,
                                                bool stackedSet = false);

// The track's pixel at the last image of a set whose first and last frames are at t0 and tn.
FramePixel TrackPositionAtLastImage(const TrackRecord& track, double t0, double tn);

// (x, y) moved back by dt seconds along motion over a set spanning span seconds; unmoved when a
// rate there is zero.
FramePixel BackAlongMotion(const TrackMotion& motion, double span, double dt, std::int32_t x,
                           std::int32_t y);

// The middle of a selection of images first..last (indices into slots) along motion, from the
// positions (xFirst, yFirst) listed for image first.
FramePixel MidSelectionPosition(const TrackMotion& motion, std::span<const FrameTime> slots,
                                std::int32_t first, std::int32_t last, std::int32_t xFirst,
                                std::int32_t yFirst);
