#pragma once
// The pixels a measurement on the viewer reads: where the object is centroided, where it is
// measured, where the reference stars are, and their background, by what the viewer shows.

#include <cstdint>

#include "improc/pixel_frame.h"
#include "viewer/display_layers.h"

struct MeasurementPixels {
  PixelFrame measured;    // the object is centroided here
  PixelFrame second;      // and measured here
  PixelFrame zeroMotion;  // the reference stars
  double background = 0.0;
};

// A plain frame gives its pixels three times with frameBackground; a stack gives layers by the
// view layer (0: 0, 0, 0; 1: 1, 1, 0; 2: 2, 1, 0) with the median background of layer 0, none
// for layer 2. A missing layer stands for none.
MeasurementPixels ChooseMeasurementPixels(const DisplayLayers& layers, std::int32_t viewLayer,
                                          const PixelFrame& frame, double frameBackground);
