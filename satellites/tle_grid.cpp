#include "satellites/tle_grid.h"

#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kRevsPerDay = 2.0 * std::numbers::pi / 1440.0;  // radians per minute
constexpr int kEccentricity = 2, kMeanMotion = 5;
constexpr double kMaxEccentricity = 0.98, kMinRevsPerDay = 0.01;

constexpr double Sgp4Satellite::*kElements[kGridElementCount] = {
    &Sgp4Satellite::inclination, &Sgp4Satellite::ascendingNode, &Sgp4Satellite::eccentricity,
    &Sgp4Satellite::argPerigee,  &Sgp4Satellite::meanAnomaly,   &Sgp4Satellite::meanMotion};

double UnitOf(int element) {
  if (element == kEccentricity) return 1.0;
  return element == kMeanMotion ? kRevsPerDay : kDegree;
}

}  // namespace

TleGrid BuildTleGrid(CustomFitSettings& settings, const Sgp4Satellite& templateTle) {
  TleGrid grid{};
  grid.total = 1;
  for (int e = 0; e < kGridElementCount; ++e) {
    double low = settings.reference[e] - settings.range[e] / 2;
    double high = settings.reference[e] + settings.range[e] / 2;
    const double floor = e == kMeanMotion ? kMinRevsPerDay : 0.0;
    if ((e == kEccentricity || e == kMeanMotion) && low < floor) {
      if (low < 0) settings.reference[e] += floor - low;
      high += floor - low;
      low = floor;
    }
    if (e == kEccentricity && high > kMaxEccentricity) high = kMaxEccentricity;
    if (settings.enabled[e]) {
      grid.minimum[e] = low * UnitOf(e);
      grid.maximum[e] = high * UnitOf(e);
      grid.count[e] = settings.steps[e] > 0 ? settings.steps[e] : 1;
    } else {
      grid.minimum[e] = grid.maximum[e] = templateTle.*kElements[e];
      grid.count[e] = 1;
    }
    grid.step[e] = (grid.maximum[e] - grid.minimum[e]) / grid.count[e];
    if (grid.total > 0 && __builtin_mul_overflow(grid.total, grid.count[e], &grid.total))
      grid.total = -1;
  }
  return grid;
}

std::array<double, kGridElementCount> DecodeGridIndex(const TleGrid& grid, std::uint64_t index) {
  std::array<double, kGridElementCount> values{};
  for (int e = kGridElementCount - 1; e >= 0; --e) {
    const auto count = static_cast<std::uint64_t>(grid.count[e]);
    const std::uint64_t k = index % count;
    index /= count;
    values[e] = grid.minimum[e] + static_cast<double>(k) * grid.step[e];
  }
  return values;
}

std::uint64_t EncodeGridIndex(const TleGrid& grid, const std::array<std::int32_t, 6>& k) {
  std::uint64_t index = 0;
  for (int e = 0; e < kGridElementCount; ++e)
    index = index * static_cast<std::uint64_t>(grid.count[e]) + static_cast<std::uint64_t>(k[e]);
  return index;
}

Sgp4Satellite WithGridElements(const Sgp4Satellite& templateTle,
                               const std::array<double, kGridElementCount>& values) {
  Sgp4Satellite out = templateTle;
  for (int e = 0; e < kGridElementCount; ++e) out.*kElements[e] = values[e];
  return out;
}
