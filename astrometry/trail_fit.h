#pragma once
// A trailed image: a straight segment smeared by a round Gaussian over a flat sky, fitted by
// least squares to the frame's pixels around a first guess. Its middle is the object's place
// at mid-exposure. Positions are the pixel index plus 0.5.

#include <optional>

#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"

// An object that moves this many pixels or more during the exposure is measured as a trail.
inline constexpr double kTrailedLength = 3.0;

struct TrailModel {
  double x = 0.0, y = 0.0;  // the segment's middle
  double length = 0.0;      // pixels
  double angle = 0.0;       // radians, from +x toward +y
  double sigma = 1.5;       // of the Gaussian, pixels
  double flux = 0.0;        // above the sky, counts
  double sky = 0.0;
};

// The model's value at position (x, y).
double TrailModelValue(const TrailModel& m, double x, double y);

// The fit of guess's place, length, angle and width, flux and sky to the pixels near its
// segment; its middle may lie up to slack pixels off along the trail. Nothing when the fit
// fails, runs off that window or finds no light.
std::optional<TrailModel> FitTrail(const PixelFrame& frame, const TrailModel& guess, double slack);

// motion: the object's travel during the exposure (pixels, x and y); kTrailedLength or more.
bool IsTrailed(PixelPosition motion);
// The middle of the trail that motion draws on frame, from a position on it; nothing when the
// fit fails.
std::optional<PixelPosition> TrailMiddle(const PixelFrame& frame, PixelPosition on,
                                         PixelPosition motion);
