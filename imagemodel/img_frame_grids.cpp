#include "imagemodel/img_frame_grids.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include "imagemodel/img_frame.h"

GridSize ImgFrame::coordinateGridSize() const {
  return CoordinateGridSize(width_, height_, gridScale, gridStep);
}

bool ImgFrame::BuildSkyCoordinateGrid() {
  grids.skyGridRA.clear();
  grids.skyGridDec.clear();
  if (!plateSolutionValid_) return false;
  FillSkyGrid(plateSolution_, coordinateGridSize(), gridScale, gridStep, grids);
  return true;
}

std::optional<SkyPosition> ImgFrame::SampleSkyCoordinateGrid(std::int32_t x, std::int32_t y) const {
  return SampleSkyGrid(grids, coordinateGridSize(), gridStep, x, y);
}

bool ImgFrame::BuildWcsMappingGrid(const ImgFrame& reference) {
  grids.mapGridX.clear();
  grids.mapGridY.clear();
  if (!plateSolutionValid_) return false;
  const GridSize size = coordinateGridSize();
  std::vector<float> gx(size.nodes()), gy(size.nodes());
  for (std::int32_t i = 0; i < size.rows; ++i) {
    for (std::int32_t j = 0; j < size.columns; ++j) {
      const auto sky = reference.SampleSkyCoordinateGrid(j * gridStep, i * gridStep);
      if (!sky) return false;
      const PixelPosition p = plateSolution_.SkyToPixel(sky->ra, sky->dec);
      const std::size_t at = static_cast<std::size_t>(i) * size.columns + j;
      gx[at] = static_cast<float>(p.x - kPixelCentre);
      gy[at] = static_cast<float>(p.y - kPixelCentre);
    }
  }
  grids.mapGridX = std::move(gx);
  grids.mapGridY = std::move(gy);
  return true;
}

// A frame without a plate solution maps nowhere; the drizzle kernel skips such positions.
void ImgFrame::FillDrizzleGrids(const DrizzleGridTask& task) {
  const std::size_t nodes = task.size.nodes();
  for (std::int32_t i = task.worker; i < task.size.rows; i += task.workers) {
    for (std::int32_t j = 0; j < task.size.columns; ++j) {
      const auto sky = task.reference->SampleSkyCoordinateGrid(j * gridStep, i * gridStep);
      const std::size_t node = static_cast<std::size_t>(i) * task.size.columns + j;
      for (std::size_t l = 0; l < task.frames.size(); ++l) {
        const ImgFrame& frame = *task.frames[l];
        PixelPosition p{std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::quiet_NaN()};
        if (sky && frame.plateSolutionValid())
          p = frame.plateSolution().SkyToPixel(sky->ra, sky->dec);
        grids.drizzleGridX[l * nodes + node] = static_cast<float>(p.x - kPixelCentre);
        grids.drizzleGridY[l * nodes + node] = static_cast<float>(p.y - kPixelCentre);
      }
    }
  }
}

void DrizzleGridWorker(DrizzleGridTask task) {
  task.owner->FillDrizzleGrids(task);
}

bool BuildDrizzleGrids(const ImgFrame& reference, ImgFrame& owner,
                       std::span<const ImgFrame* const> frames, std::int32_t threads) {
  if (!reference.SampleSkyCoordinateGrid(0, 0)) return false;
  const GridSize size = owner.coordinateGridSize();
  owner.grids.drizzleGridX.assign(size.nodes() * frames.size(), 0.0f);
  owner.grids.drizzleGridY.assign(size.nodes() * frames.size(), 0.0f);
  const std::int32_t workers = std::max(threads, 1);
  std::vector<std::jthread> pool;
  for (std::int32_t t = 0; t < workers; ++t)
    pool.emplace_back(DrizzleGridWorker,
                      DrizzleGridTask{&reference, &owner, frames, t, workers, size});
  return true;
}
