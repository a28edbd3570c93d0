#pragma once
// A spatial index of stars by their transformed position, the twelve-neighbour descriptor of a
// star, and the pairing of a target star with a reference star of the grid.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/star_measurement.h"

inline constexpr std::int32_t kStarGridCellSize = 128;
inline constexpr std::int32_t kDescriptorNeighbours = 12;

struct GridCell {
  std::int32_t column = 0;
  std::int32_t row = 0;
};

// The extracted position of a matched reference star.
struct GridMatch {
  double x = 0.0;
  double y = 0.0;
};

class StarGrid {
 public:
  // The grid refers to stars and does not own them; they must outlive it.
  StarGrid(std::span<const StarMeasurement> stars, std::int32_t width, std::int32_t height,
           std::int32_t cellSize = kStarGridCellSize);

  std::int32_t Rows() const { return rows_; }
  std::int32_t Columns() const { return columns_; }
  GridCell CellOf(double x, double y) const;
  // Indexes into the star list, in list order.
  std::span<const std::int32_t> Cell(std::int32_t column, std::int32_t row) const;

  void ComputeDescriptor(StarMeasurement& star) const;
  // pass 0 pairs by descriptor near the transformed position, later passes by the corrected one.
  std::optional<GridMatch> FindMatch(std::int32_t pass, const StarMeasurement& target) const;
  std::optional<GridMatch> MatchInCell(std::int32_t pass, const StarMeasurement& target,
                                       std::int32_t column, std::int32_t row) const;

 private:
  std::span<const StarMeasurement> stars_;
  std::int32_t cellSize_;
  std::int32_t rows_;
  std::int32_t columns_;
  std::vector<std::vector<std::int32_t>> cells_;
};

// A neighbour seen from the star whose descriptor is being built.
struct NeighbourDistance {
  double squared = 0.0;
  std::int32_t star = 0;
};

// Ascending squared distance.
inline bool CompareSquaredDistance(const NeighbourDistance& a, const NeighbourDistance& b) {
  return a.squared < b.squared;
}
