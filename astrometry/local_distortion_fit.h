#pragma once
// Refines the rotation and shift of a target frame by a field of local offsets: target stars
// paired with reference stars, a thin-plate spline per quadtree leaf, sampled on 32 px cells.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/local_fit_node.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"

inline constexpr std::int32_t kCorrectionCellSize = 32;

// The target-to-reference transform: u = x + dx - cx, v = cy - y - dy,
// T(x, y) = (cx + u cos(angle) - v sin(angle), cy - (u sin(angle) + v cos(angle))), (cx, cy) the
// centre of pixel (w / 2, h / 2), as the star match's transform.
struct RotationShift {
  double angle = 0.0;  // radians
  double dx = 0.0;
  double dy = 0.0;
};

PixelPosition ApplyRotationShift(const RotationShift& t, std::int32_t width, std::int32_t height,
                                 double x, double y);

// What the fit reads and writes of a target star.
struct DistortionStar {
  double x = 0.0, y = 0.0;
  double transformedX = 0.0, transformedY = 0.0;
  double correctedX = 0.0, correctedY = 0.0;
  std::int32_t flag = 0;  // non-zero: never paired
};

struct LocalCorrectionGrid {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t cellSize = kCorrectionCellSize;
  std::vector<float> offsetX, offsetY;  // cell (column, row) at row * columns + column
  std::int32_t width = 0, height = 0;
  LocalFitNode root;

  // Offsets of the cell centres from the root's fit, negated with flip.
  void Sample(bool flip);
  // The cell nearest (x, y), clamped to the grid; the grid must have cells.
  std::size_t CellOf(double x, double y) const;
};

// Reference position of a target star's match in the given pass (0 by descriptors, 1 by the
// corrected position), nothing without one.
using ReferenceMatch =
    std::function<std::optional<PixelPosition>(std::int32_t pass, const DistortionStar& star)>;

// Every star's corrected position: T applied to its position less its cell's offset.
void ApplyLocalCorrection(std::span<DistortionStar> stars, const RotationShift& transform,
                          std::int32_t width, std::int32_t height, const LocalCorrectionGrid& grid);

// Two passes; the second pass's grid, at index 1, is the final one.
std::array<LocalCorrectionGrid, 2> FitLocalDistortion(std::span<DistortionStar> stars,
                                                      const ReferenceMatch& match,
                                                      const PixelFrame& reference,
                                                      std::int32_t width, std::int32_t height,
                                                      const RotationShift& transform, bool flip);
