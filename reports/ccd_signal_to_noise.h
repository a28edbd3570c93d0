#pragma once
// The CCD equation for an aperture measurement: the object's electrons against the noise of its
// own light and, in every aperture pixel, of the sky, the dark current and the readout.

#include "astrometry/aperture_measurement.h"
#include "reports/camera_timing.h"

// 0 without light. Exposure in seconds.
double CcdSignalToNoise(const ApertureResult& object, const CameraTiming& camera, double exposure);
