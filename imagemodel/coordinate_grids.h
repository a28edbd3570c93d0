#pragma once
// Coarse coordinate grids that carry a plate solution across frames: a sky grid of the
// reference frame and pixel mapping grids of the targets, one node every step scaled pixels.
// Nodes are row-major; a drizzle grid holds one node array per frame, frame after frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imagemodel/wcs_solution.h"

struct GridSize {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::size_t nodes() const {
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  }
};

// columns = scale * width / step + 1, rows likewise; empty for a scale or step below 1.
GridSize CoordinateGridSize(std::int32_t width, std::int32_t height, std::int32_t scale,
                            std::int32_t step);

// Sky nodes in units of 1e-7 degree: RA (taken into [0, 360)) as is, Dec offset by 1e9.
std::uint32_t PackGridRA(double ra);
std::uint32_t PackGridDec(double dec);

struct CoordinateGrids {
  std::vector<std::uint32_t> skyGridRA, skyGridDec;
  std::vector<float> mapGridX, mapGridY;
  std::vector<float> drizzleGridX, drizzleGridY;  // allocated by the drizzle run
};

// The sky grid of a frame with the given plate solution; node (k, i) is the centre of frame pixel
// (k * step / scale, i * step / scale), in pixel indexes. Grids that map into a frame hold its
// pixel indexes too: a solution's position less kPixelCentre.
void FillSkyGrid(const WCSSolution& solution, GridSize size, std::int32_t scale, std::int32_t step,
                 CoordinateGrids& grids);

// The sky position at scaled position (x, y), interpolated between nodes; nothing without a grid.
std::optional<SkyPosition> SampleSkyGrid(const CoordinateGrids& grids, GridSize size,
                                         std::int32_t step, std::int32_t x, std::int32_t y);
