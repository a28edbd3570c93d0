#pragma once
// Aperture photometry of one position on a 16-bit frame: the sky from an annulus, the
// sky-subtracted aperture sum and its significance measures. Positions are the pixel index
// plus 0.5, as the centroid functions give them.

#include <array>
#include <cstdint>

#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"

inline constexpr std::int32_t kCircularAperture = 100;

struct ApertureShape {
  double semiAxisA = 3.0;
  double semiAxisB = 3.0;
  double rotation = 0.0;  // degrees
  double annulusGap = 2.0;
  double annulusOuter = 9.0;  // the ring's width beyond the gap
  std::int32_t shape = kCircularAperture;
};

struct ApertureSettings {
  std::array<ApertureShape, 2> members{};  // target, comparison
  bool comparisonUsesTarget = true;

  const ApertureShape& Member(std::int32_t index) const {
    return index == 1 && !comparisonUsesTarget ? members[1] : members[0];
  }
};

struct ApertureResult {
  double flux = 0.0;
  double skyMedian = 0.0;
  double skyMean = 0.0;
  double skyDeviation = 0.0;
  double skyUpper = 0.0;  // mean + 2 deviations
  double skyLower = 0.0;  // mean - 2 deviations, 0 at least
  double snr = 0.0;
  double snrWithoutPeak = 0.0;
  double peakSignificance = 0.0;
  double secondSignificance = 0.0;
  std::int32_t peakX = 0;
  std::int32_t peakY = 0;
};

// The circle of radius semi-axis a of the member's shape, the sky from the annulus between
// a + gap and a + gap + outer.
ApertureResult MeasureApertureCircular(const PixelFrame& frame, const ApertureSettings& aperture,
                                       const SkyBackgroundSettings& sky, double x, double y,
                                       std::int32_t member);
