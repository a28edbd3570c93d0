#pragma once
// The drizzle run's mapping grids of all frames of a set, filled on worker threads.

#include <cstdint>
#include <span>

#include "imagemodel/coordinate_grids.h"

class ImgFrame;

// One worker's share: the grid rows i with i mod workers = worker.
struct DrizzleGridTask {
  const ImgFrame* reference = nullptr;  // its sky grid must exist
  ImgFrame* owner = nullptr;            // holds the drizzle grids
  std::span<const ImgFrame* const> frames;
  std::int32_t worker = 0;
  std::int32_t workers = 1;
  GridSize size;
};

void DrizzleGridWorker(DrizzleGridTask task);

// Allocates the owner's drizzle grids for frames.size() frames and fills them on the given
// number of threads; false when the reference has no sky grid.
bool BuildDrizzleGrids(const ImgFrame& reference, ImgFrame& owner,
                       std::span<const ImgFrame* const> frames, std::int32_t threads);
