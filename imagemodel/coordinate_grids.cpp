#include "imagemodel/coordinate_grids.h"

#include <cmath>

#include "imagemodel/pixel_interpolators.h"

namespace {

constexpr double kUnits = 1e7;
constexpr double kDecOffset = 1e9;

}  // namespace

GridSize CoordinateGridSize(std::int32_t width, std::int32_t height, std::int32_t scale,
                            std::int32_t step) {
  if (scale < 1 || step < 1 || width < 0 || height < 0) return {};
  const auto count = [&](std::int32_t length) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(scale) * length / step + 1);
  };
  return {count(width), count(height)};
}

std::uint32_t PackGridRA(double ra) {
  double wrapped = std::fmod(ra, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  return static_cast<std::uint32_t>(wrapped * kUnits + 0.5);
}

std::uint32_t PackGridDec(double dec) {
  return static_cast<std::uint32_t>(dec * kUnits + kDecOffset + 0.5);
}

void FillSkyGrid(const WCSSolution& solution, GridSize size, std::int32_t scale, std::int32_t step,
                 CoordinateGrids& grids) {
  grids.skyGridRA.assign(size.nodes(), 0);
  grids.skyGridDec.assign(size.nodes(), 0);
  for (std::int32_t i = 0; i < size.rows; ++i) {
    for (std::int32_t k = 0; k < size.columns; ++k) {
      const SkyPosition sky =
          solution.PixelToSky(static_cast<double>(k) * step / scale + kPixelCentre,
                              static_cast<double>(i) * step / scale + kPixelCentre);
      const std::size_t at = static_cast<std::size_t>(i) * size.columns + k;
      grids.skyGridRA[at] = PackGridRA(sky.ra);
      grids.skyGridDec[at] = PackGridDec(sky.dec);
    }
  }
}

std::optional<SkyPosition> SampleSkyGrid(const CoordinateGrids& grids, GridSize size,
                                         std::int32_t step, std::int32_t x, std::int32_t y) {
  if (step < 1 || grids.skyGridRA.size() != size.nodes() ||
      grids.skyGridDec.size() != size.nodes() || size.nodes() == 0)
    return std::nullopt;
  const double gx = static_cast<double>(x) / step, gy = static_cast<double>(y) / step;
  const double ra = SampleBilinearUInt(grids.skyGridRA, size.columns, size.rows, gx, gy);
  const double dec = SampleBilinearUInt(grids.skyGridDec, size.columns, size.rows, gx, gy);
  return SkyPosition{ra / kUnits, (dec - kDecOffset) / kUnits};
}
