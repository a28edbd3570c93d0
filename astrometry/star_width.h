#pragma once
// The profile width of a star: the sigma of the circular Gaussian, centred on the brightest
// pixel near the position, that best matches the pixels within 5 of it.

#include <cstdint>

#include "improc/pixel_frame.h"

inline constexpr double kSigmaToFwhm = 2.35482;

struct StarWidth {
  double sigma = 0.0;  // pixels
  double score = 0.0;  // the residual of that sigma
};

// The sum of squared residuals of the pixels within distance 5 of (px, py) against
// sky + amplitude x exp(-d^2 / (2 sigma^2)).
double GaussianProfileResidual(const PixelFrame& frame, std::int32_t px, std::int32_t py,
                               double amplitude, double sigma, double sky);

// peakValue -1: the brightest pixel of the 5 x 5 block around (x, y) gives the amplitude.
// Coarse steps of 0.25 from 0.25 to 25, then steps of 0.025 around the best coarse sigma.
StarWidth FitStarWidth(const PixelFrame& frame, double sky, std::int32_t peakValue, double x,
                       double y);
