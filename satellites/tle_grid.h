#pragma once
// The rectangular grid of the six mean elements that the grid fit searches, laid out as the
// device kernel reads it (176 bytes). Element order: inclination, node, eccentricity, argument
// of perigee, mean anomaly, mean motion; radians, plain eccentricity, radians per minute.

#include <array>
#include <cstdint>

#include "satellites/custom_fit_settings.h"
#include "satellites/sgp4_satellite.h"

struct TleGrid {
  double step[kGridElementCount];
  double minimum[kGridElementCount];
  double maximum[kGridElementCount];  // never reached: value k is minimum + k step
  std::int32_t count[kGridElementCount];
  std::int64_t total;  // product of the counts; -1 when it does not fit
};
static_assert(sizeof(TleGrid) == 176);
static_assert(sizeof(Sgp4Satellite) == 104);

// The grid of the settings around the template: disabled elements keep the template's value.
// An eccentricity or mean-motion window that starts below its floor is moved up, and so is the
// reference in settings.
TleGrid BuildTleGrid(CustomFitSettings& settings, const Sgp4Satellite& templateTle);

// The six values of a grid index; mean motion varies fastest, inclination slowest.
std::array<double, kGridElementCount> DecodeGridIndex(const TleGrid& grid, std::uint64_t index);
std::uint64_t EncodeGridIndex(const TleGrid& grid, const std::array<std::int32_t, 6>& k);

// A copy of the template with its six elements replaced by the values.
Sgp4Satellite WithGridElements(const Sgp4Satellite& templateTle,
                               const std::array<double, kGridElementCount>& values);
