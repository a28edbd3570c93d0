#pragma once
// Aperture photometry of one position on a 16-bit frame: the sky from an annulus, the
// sky-subtracted aperture sum and its significance measures. Positions are the pixel index
// plus 0.5, as the centroid functions give them.

#include <array>
#include <cstdint>

#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"

inline constexpr std::int32_t kCircularAperture = 100;
inline constexpr std::int32_t kEllipticalAperture = 101;
inline constexpr std::int32_t kRectangularAperture = 102;

struct ApertureShape {
  double semiAxisA = 4.0;
  double semiAxisB = 4.0;
  double rotation = 0.0;  // degrees
  double annulusGap = 2.0;
  double annulusOuter = 9.0;  // the ring's width beyond the gap
  std::int32_t shape = kCircularAperture;
};

struct ApertureSettings {
  std::array<ApertureShape, 2> members{};  // target, comparison
  bool comparisonUsesTarget = true;
  bool largeApertureMode = false;  // the editor's limits ten times larger
  bool trailSky = false;           // the sky of a trail (TrailAperture), whatever the settings

  const ApertureShape& Member(std::int32_t index) const {
    return index == 1 && !comparisonUsesTarget ? members[1] : members[0];
  }
};

struct ApertureResult {
  double flux = 0.0;
  double sky = 0.0;  // the level per pixel subtracted from the aperture
  double skyMedian = 0.0;
  double skyMean = 0.0;
  double skyDeviation = 0.0;
  double skyUpper = 0.0;  // mean + 2 deviations
  double skyLower = 0.0;  // mean - 2 deviations, 0 at least
  double snr = 0.0;
  double snrWithoutPeak = 0.0;
  double peakSignificance = 0.0;
  double secondSignificance = 0.0;
  double peakValue = 0.0;  // the brightest pixel of the 5 x 5 block around the position
  double area = 0.0;       // pixels of the aperture that were summed
  std::int32_t peakX = 0;
  std::int32_t peakY = 0;
};

// The circle of radius semi-axis a of the member's shape, each pixel weighted by the distance of
// its centre: fully within a, tapering to none at a + 1. The sky from the annulus between
// a + gap and a + gap + outer; a negative gap g takes -g as the sky instead. A flux below 1, or
// more than 60 % of the weight off the frame or on invalid pixels (below 2), gives flux 1. The
// signal-to-noise ratios take the camera's gain in electrons per count.
ApertureResult MeasureApertureCircular(const PixelFrame& frame, const ApertureSettings& aperture,
                                       const SkyBackgroundSettings& sky, double x, double y,
                                       std::int32_t member, double gain = 1.0);
// The ellipse (or rectangle, by the member's shape) of semi-axes a and b turned by the rotation,
// each pixel weighted by its 16 x 16 sub-cells whose centres lie inside the shape; the sky from
// the ring of the same shape beyond the gap. Another shape code sums nothing. The same floor and 60
// % rule as the circle.
ApertureResult MeasureApertureElliptical(const PixelFrame& frame, const ApertureSettings& aperture,
                                         const SkyBackgroundSettings& sky, double x, double y,
                                         std::int32_t member, double gain = 1.0);

// The aperture of a trail of length pixels at angle degrees (from +x toward +y), for target and
// comparison alike: the rectangle of the target's larger semi-axis on each side of the trail and
// beyond each end, with the target's sky ring, so that stars lose as much light as the trail; its
// sky is the mean of the whole ring after outlier rejection.
ApertureSettings TrailAperture(const ApertureSettings& aperture, double length, double angle);
