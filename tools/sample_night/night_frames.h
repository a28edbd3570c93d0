#pragma once
// The sample night's frames: a real star field with two movers drawn in, written as 16-bit
// FITS files with the headers a camera writes (and, on request, the camera's plate solution).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_night/index_star_field.h"

// A point source at one pixel (FITS convention) with its magnitude.
struct DrawnSource {
  FieldPixel at;
  double magnitude = 0;
};

struct NightFrame {
  std::int64_t time = 0;  // mid-exposure, seconds since 1970
  double exposure = 60.0;
  std::vector<DrawnSource> sources;
};

// The peak value above the sky of a source of magnitude m.
double SourceAmplitude(double magnitude);

// 16-bit pixels, row after row from the first FITS row: sky, seeded noise and the sources.
std::vector<std::uint16_t> RenderFrame(const FieldCamera& camera, const NightFrame& frame,
                                       unsigned seed);

// The header cards of a frame, 80 columns each, without END.
std::vector<std::string> FrameCards(const FieldCamera& camera, const NightFrame& frame,
                                    bool withSolution);

// The whole file; false when it could not be written.
bool WriteNightFrame(const std::string& path, const FieldCamera& camera, const NightFrame& frame,
                     unsigned seed, bool withSolution);
