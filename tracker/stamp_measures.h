#pragma once
// Measurements of one stacked stamp around a track's position.

#include <cstdint>

#include "improc/annulus_collectors.h"
#include "improc/pixel_frame.h"

// The brightest value near (x, y) on the scale of the annulus background around it: 0 at two
// deviations below the background's mean, 1 at two above. With refine the centre first moves
// to the brightest pixel of its 5 x 5 block.
double ComputeAnnulusNormalizedValue(const PixelFrame& stamp, double radius, std::int32_t x,
                                     std::int32_t y, bool refine, const AnnulusOptions& options);
// The in-stamp sum of the 3 x 3 block around (x, y), over 9.
double MeanOfBlock3x3(const PixelFrame& stamp, std::int32_t x, std::int32_t y);
// The brightest pixel of the 3 x 3 block around (x, y), then the number of pixels of the 5 x 5
// block around it that are brighter still.
std::int32_t CountBrighterAroundPeak(const PixelFrame& stamp, std::int32_t x, std::int32_t y);
// The sigma, in pixels and steps of 0.1 up to 25, of the Gaussian that best fits the peak near
// the stamp's centre above its border's median.
double MeasureStampFwhm(const PixelFrame& stamp);
// The number of groups of bright pixels away from the centre at least as large as the largest
// group at the centre; bright means among the ten brightest of the central 13 x 13 block.
std::int32_t CountCompetingBlobs(const PixelFrame& stamp);
// high / low, or 99 when low is not above 0.1.
double PeakRatio(double low, double high);
