#pragma once
// Sky pixels of a circular, elliptical or rectangular annulus, optionally reduced to the
// darkest (or second-darkest) quadrant.

#include <array>
#include <cstdint>

#include "improc/list_statistics.h"
#include "improc/pixel_frame.h"

// The leading fields of the sky background settings.
struct AnnulusOptions {
  bool excludeZeroSamples = true;
  bool divideIntoQuadrants = false;
  // 0 the quadrant of the lowest average, otherwise the second-lowest.
  std::int32_t quadrantChoice = 0;
};

void CollectAnnulusPixels(const PixelFrame& frame, std::int32_t cx, std::int32_t cy,
                          std::int32_t inner, std::int32_t outer, ValueList& out,
                          const AnnulusOptions& options);
// The ring between semi-axes (a + gap, b + gap) and (a + gap + width, b + gap + width),
// rotated by angle degrees about (cx, cy).
void CollectEllipticalAnnulusPixels(const PixelFrame& frame, double cx, double cy, double a,
                                    double b, double gap, double width, double angle,
                                    ValueList& out, const AnnulusOptions& options);
// The same with a and b as half-sides of rectangles.
void CollectRectangularAnnulusPixels(const PixelFrame& frame, double cx, double cy, double a,
                                     double b, double gap, double width, double angle,
                                     ValueList& out, const AnnulusOptions& options);
// Appends the chosen quadrant's values to out; an empty quadrant averages 0.
void SelectQuadrantSamples(const AnnulusOptions& options, const std::array<ValueList, 4>& quadrants,
                           const std::array<double, 4>& sums, ValueList& out);
