/*
 * Measures how far target stars lie from their reference stars after a global rotation and shift,
 * and turns that into a grid of offsets. Each pass pairs the unflagged stars through the caller's
 * match, refines the reference positions, fits the quadtree of splines and samples it at the cell
 * centres. The first grid corrects the star positions that the second pass matches by. Both passes
 * fit the same transformed positions, so the second grid holds whole offsets and not a remainder
 * to add to the first.
 */
#include "astrometry/local_distortion_fit.h"

#include <algorithm>
#include <cmath>

#include "astrometry/similarity_transform.h"
#include "astrometry/star_centroids.h"

namespace {

constexpr std::int32_t kSplitDepth = 4;
constexpr std::int32_t kPsfBox = 7;

// A matched reference star's position refined on the reference pixels.
PixelPosition RefineReference(const PixelFrame& reference, PixelPosition match) {
  // The match may be a whole pixel off the star's true centre, so a 5x5 centroid comes first and
  // the box fit starts from its result. If that fit fails, the coarse centroid stands.
  const StarPosition coarse = Centroid5x5(reference, static_cast<std::int32_t>(match.x),
                                          static_cast<std::int32_t>(match.y));
  PixelPosition refined{coarse.x, coarse.y};
  CentroidResult fit;
  if (CentroidInBox(reference, static_cast<std::int32_t>(coarse.x),
                    static_cast<std::int32_t>(coarse.y), fit, kPsfBox)
          .fitted)
    refined = {fit.x, fit.y};
  return refined;
}

std::int32_t NearestCell(double p, std::int32_t cellSize, std::int32_t count) {
  // Drops the fraction of p, then rounds to the nearest multiple of the cell size: 47 gives 1.97
  // and so 1, 48 gives 2. The inner max keeps the clamp's upper bound from falling below 0 when
  // count is 0.
  const auto cell =
      static_cast<std::int32_t>(static_cast<std::int32_t>(p) / static_cast<double>(cellSize) + 0.5);
  return std::clamp(cell, 0, std::max(count - 1, 0));
}

}  // namespace

PixelPosition ApplyRotationShift(const RotationShift& t, std::int32_t width, std::int32_t height,
                                 double x, double y) {
  const SimilarityTransform transform{0.0, 1.0, t.angle, t.dx, t.dy, true};
  const FramePoint p = ApplyTransform(transform, ImageCentre(width, height), x, y);
  return {p.x, p.y};
}

void LocalCorrectionGrid::Sample(bool flip) {
  cellSize = kCorrectionCellSize;
  // Whole cells only: 1000 x 700 gives 31 x 21, and the 8 px and 28 px left over at the right and
  // bottom are served by the last column and row through the clamp in CellOf.
  columns = width / cellSize;
  rows = height / cellSize;
  const auto cells = static_cast<std::size_t>(std::max(rows, 0) * std::max(columns, 0));
  offsetX.assign(cells, 0.0f);
  offsetY.assign(cells, 0.0f);
  const float sign = flip ? -1.0f : 1.0f;
  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t j = 0; j < columns; ++j) {
      const Point3 centre{(j + 0.5) * cellSize, (i + 0.5) * cellSize, 0.0};
      // The root takes a reference position to a target position, so the difference is target less
      // reference. A leaf with too few pairs returns the centre itself and its cells get zero.
      const Point3 e = root.Evaluate(centre);
      const std::size_t at = static_cast<std::size_t>(i) * columns + j;
      offsetX[at] = sign * static_cast<float>(e.x - centre.x);
      offsetY[at] = sign * static_cast<float>(e.y - centre.y);
    }
  }
}

std::size_t LocalCorrectionGrid::CellOf(double x, double y) const {
  const std::int32_t row = NearestCell(y, cellSize, rows);
  const std::int32_t column = NearestCell(x, cellSize, columns);
  return static_cast<std::size_t>(row) * columns + column;
}

void ApplyLocalCorrection(std::span<DistortionStar> stars, const RotationShift& transform,
                          std::int32_t width, std::int32_t height,
                          const LocalCorrectionGrid& grid) {
  const bool cells = !grid.offsetX.empty() && grid.offsetX.size() == grid.offsetY.size();
  for (DistortionStar& star : stars) {
    double gx = star.x, gy = star.y;
    if (cells) {
      // The cell is looked up by the transformed position, since the grid lies in reference
      // coordinates, but its offset is taken off the untransformed one before the transform is
      // applied. Without cells the result is the plain transform.
      const std::size_t at = grid.CellOf(star.transformedX, star.transformedY);
      gx -= grid.offsetX[at];
      gy -= grid.offsetY[at];
    }
    const PixelPosition corrected = ApplyRotationShift(transform, width, height, gx, gy);
    star.correctedX = corrected.x;
    star.correctedY = corrected.y;
  }
}

std::array<LocalCorrectionGrid, 2> FitLocalDistortion(std::span<DistortionStar> stars,
                                                      const ReferenceMatch& match,
                                                      const PixelFrame& reference,
                                                      std::int32_t width, std::int32_t height,
                                                      const RotationShift& transform, bool flip) {
  std::array<LocalCorrectionGrid, 2> grids;
  for (std::int32_t pass = 0; pass < 2; ++pass) {
    // Must run before the second round of matching, which may read the corrected positions. They
    // are not updated again, so on return the stars still carry the correction of the first grid.
    if (pass == 1) ApplyLocalCorrection(stars, transform, width, height, grids[0]);
    LocalCorrectionGrid& grid = grids[pass];
    grid.width = width;
    grid.height = height;
    grid.root = LocalFitNode(0, width, 0, height);
    for (const DistortionStar& star : stars) {
      if (star.flag != 0) continue;
      const std::optional<PixelPosition> found = match(pass, star);
      if (!found) continue;
      const PixelPosition r = RefineReference(reference, *found);
      grid.root.AddPair({star.transformedX, star.transformedY, 0.0}, {r.x, r.y, 0.0});
    }
    // The order matters: Subdivide hands out the pairs held at that moment, Fit solves the
    // resulting leaves and Sample evaluates them.
    grid.root.Subdivide(kSplitDepth);
    grid.root.Fit();
    grid.Sample(flip);
  }
  return grids;
}
