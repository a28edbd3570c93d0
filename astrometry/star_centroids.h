#pragma once
// From a rough position on a 16-bit frame to a star position: hill-climb to the brightest pixel,
// a 5x5 centroid, a centroid in a box with a Gaussian PSF fit, and two composite finders.
// Positions that come back are the pixel index plus 0.5, except FindStarCentroid's integers.

#include <cstdint>
#include <optional>

#include "improc/pixel_frame.h"

// The PSF fit keeps one entry per box column and row.
inline constexpr std::int32_t kMaxPsfBox = 60;

struct CentroidResult {
  double x = 0.0;
  double y = 0.0;
  std::int32_t flux = 0;  // box sum, or the fitted amplitude times 100
  double fit = 0.0;       // 0, or the fitted width sigma of exp(-r^2 / sigma^2)
};

struct BrightestPixel {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t value = -1;
};

// found = false keeps the given position.
struct StarPosition {
  double x = 0.0;
  double y = 0.0;
  bool found = false;
};

struct BoxCentroid {
  std::int32_t nonZeroPixels = 0;  // 0 on failure
  bool fitted = false;
};

struct IntegerPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Up to five scans of the (2 radius + 1)^2 window, re-centred on each new maximum.
BrightestPixel FindBrightestPixel(const PixelFrame& frame, std::int32_t radius, std::int32_t x,
                                  std::int32_t y);
// On no light the position stays (x, y), without the 0.5.
StarPosition Centroid5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y);
// boxSize < 1 estimates from the peak and its four neighbours; boxSize > 0 also tries the PSF
// fit. On failure result is left untouched.
BoxCentroid CentroidInBox(const PixelFrame& frame, std::int32_t x, std::int32_t y,
                          CentroidResult& result, std::int32_t boxSize);
// Model B + A exp(-((x - x0)^2 + (y - y0)^2) / sigma^2) started from start's position (pixel
// index, no 0.5) and the peak; nothing when a pixel is saturated, the solve fails or the centre
// steps by more than a pixel.
std::optional<CentroidResult> FitGaussianPsf(const CentroidResult& start, const PixelFrame& frame,
                                             std::int32_t boxSize, std::int32_t peak);
IntegerPosition FindStarCentroid(const PixelFrame& frame, std::int32_t x, std::int32_t y);
StarPosition FindStarCentroidAboveBackground(const PixelFrame& frame, double background,
                                             std::int32_t radius, std::int32_t x, std::int32_t y);
// Excess over the background, weighted by 1 / distance, over the 7x7 ring around (x, y).
double NeighbourhoodScore(const PixelFrame& frame, double background, std::int32_t x,
                          std::int32_t y);
