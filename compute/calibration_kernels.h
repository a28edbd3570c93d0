#pragma once
// CPU bodies of the frame calibration operations; each computes the job's own rows.

#include <cstdint>

#include "compute/kernel_job.h"

struct CalibrationScales {
  float dark, flat, gain, offset;
};

// Op 12 on count pixels: (in - dark x dark scale), divided by flat x flat scale where the flat is
// above 0, x gain + offset, saturated; dark and flat may be null, out may be in (each pixel
// is read before its result is stored).
void CalibratePixels(const std::uint16_t* in, const std::uint16_t* dark, const std::uint16_t* flat,
                     std::uint16_t* out, std::int32_t count, CalibrationScales k);

void CalPreSmooth(const KernelJob& job);  // op 12
void CalSmooth(const KernelJob& job);     // op 13
