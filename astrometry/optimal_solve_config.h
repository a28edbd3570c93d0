#pragma once
// The downsample factor and extraction mode proposed for a plate-solve run, from one measurement
// of its reference image: enough sources of a well-sampled field take the Standard extractor at
// factor 4, anything else the Extended one at factor 2.

#include <cstdint>
#include <span>
#include <vector>

#include "astrometry/star_measurement.h"
#include "improc/pixel_frame.h"

class RunFramesPort;
class RunStatusPort;
struct SkyBackgroundSettings;

inline constexpr std::int32_t kStandardMode = 1;
inline constexpr std::int32_t kExtendedMode = 2;

// Brightest over second-brightest pixel above bg in the 5 x 5 box at the position's pixel; 0
// when the second brightest is less than 1 above bg.
double PeakSharpness(const PixelFrame& frame, double x, double y, double bg);
// The median-like sharpness of the first 40 stars: 0 without stars, the mean of two, else the
// value at index count / 2 of the sorted values.
double MedianPeakSharpness(const PixelFrame& frame, std::span<const StarMeasurement> stars,
                           double bg);
// False, with downsample 4 and mode 1, when the reference image does not load.
bool DetermineOptimal(const RunFramesPort& frames, const RunStatusPort& status,
                      const SkyBackgroundSettings& sky, std::int32_t referenceIndex,
                      std::int32_t& downsample, std::int32_t& mode);
