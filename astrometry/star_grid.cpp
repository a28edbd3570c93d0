/*
 * Pairs target stars with reference stars without comparing whole lists. The constructor files
 * list indexes into square cells by transformed position; descriptors and matches then look only
 * at the 3 by 3 block of cells around a star. Pass 0 needs ComputeDescriptor run on target and
 * reference stars first, while later passes need the corrected position. Cells are filled once, so
 * transformed positions in the list must not change while the grid is in use.
 */
#include "astrometry/star_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kDescriptorUnit = 30.0;
constexpr double kMinNeighbourDistance = 5.0;
constexpr double kDescriptorSearchRadius = 30.0;
constexpr double kDescriptorTolerance = 0.5;
constexpr std::int32_t kMinAgreements = 3;
constexpr double kCorrectedMatchRadius = 2.0;

// The negated test sends NaN to 0, and both bounds are checked before the cast, which would be
// undefined for values outside int32.
std::int32_t Clamp(double value, std::int32_t count) {
  const double truncated = std::trunc(value);
  if (!(truncated > 0.0)) return 0;
  if (truncated >= count - 1) return count - 1;
  return static_cast<std::int32_t>(truncated);
}

double Distance(double ax, double ay, double bx, double by) {
  return std::hypot(ax - bx, ay - by);
}

// (0, 0) marks an unused slot. A real neighbour can't produce it, being at least 5 px (150 units)
// away.
bool EntryEmpty(const StarMeasurement& star, std::int32_t k) {
  return star.descriptor[k] == 0 && star.descriptor[k + kDescriptorNeighbours] == 0;
}

bool EntriesAgree(const StarMeasurement& a, std::int32_t j, const StarMeasurement& b,
                  std::int32_t k) {
  const auto near = [](std::int16_t p, std::int16_t q) {
    // Per axis, a difference of 15 units (0.5 px) still agrees and 16 does not.
    return std::abs(p - q) / kDescriptorUnit <= kDescriptorTolerance;
  };
  return near(a.descriptor[j], b.descriptor[k]) &&
         near(a.descriptor[j + kDescriptorNeighbours], b.descriptor[k + kDescriptorNeighbours]);
}

// Compares filled slots in all combinations, because one extra or missing star shifts the later
// slots. It counts agreeing pairs, so a slot can count more than once.
std::int32_t DescriptorAgreements(const StarMeasurement& target, const StarMeasurement& ref) {
  std::int32_t count = 0;
  for (std::int32_t j = 0; j < kDescriptorNeighbours; ++j) {
    if (EntryEmpty(target, j)) continue;
    for (std::int32_t k = 0; k < kDescriptorNeighbours; ++k) {
      if (!EntryEmpty(ref, k) && EntriesAgree(target, j, ref, k)) ++count;
    }
  }
  return count;
}

// int16 reaches about 1092 px at 30 units per px. With 128 px cells, stars inside the frame and in
// adjacent cells differ by less than 256 px, or 7680 units.
std::int16_t DescriptorOffset(double pixels) {
  return static_cast<std::int16_t>(std::round(kDescriptorUnit * pixels));
}

}  // namespace

// The + 1 makes room for a partial last cell. cells_ is sized from rows_ and columns_, so they
// must stay declared before it.
StarGrid::StarGrid(std::span<const StarMeasurement> stars, std::int32_t width, std::int32_t height,
                   std::int32_t cellSize)
    : stars_(stars),
      cellSize_(cellSize),
      rows_(height / cellSize + 1),
      columns_(width / cellSize + 1),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {
  for (std::size_t i = 0; i < stars_.size(); ++i) {
    const GridCell cell = CellOf(stars_[i].transformedX, stars_[i].transformedY);
    cells_[static_cast<std::size_t>(cell.row) * columns_ + cell.column].push_back(
        static_cast<std::int32_t>(i));
  }
}

// Filing and lookup share this clamping, so a star outside the frame is found again in its border
// cell.
GridCell StarGrid::CellOf(double x, double y) const {
  return {Clamp(x / cellSize_, columns_), Clamp(y / cellSize_, rows_)};
}

// Cells beyond the border read as empty, which lets the block loops run without edge checks.
std::span<const std::int32_t> StarGrid::Cell(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return {};
  return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

void StarGrid::ComputeDescriptor(StarMeasurement& star) const {
  star.descriptor.fill(0);
  const GridCell centre = CellOf(star.transformedX, star.transformedY);
  std::vector<NeighbourDistance> near;
  for (std::int32_t c = centre.column - 1; c <= centre.column + 1; ++c) {
    for (std::int32_t r = centre.row - 1; r <= centre.row + 1; ++r) {
      for (std::int32_t i : Cell(c, r)) {
        const double dx = stars_[i].transformedX - star.transformedX;
        const double dy = stars_[i].transformedY - star.transformedY;
        near.push_back({dx * dx + dy * dy, i});
      }
    }
  }
  std::stable_sort(near.begin(), near.end(), CompareSquaredDistance);
  std::int32_t k = 0;
  for (const NeighbourDistance& n : near) {
    if (k == kDescriptorNeighbours) break;
    // Also drops the star itself, at distance 0. A skipped neighbour uses no slot, so filled slots
    // stay contiguous.
    if (n.squared < kMinNeighbourDistance * kMinNeighbourDistance) continue;
    star.descriptor[k] = DescriptorOffset(stars_[n.star].transformedX - star.transformedX);
    star.descriptor[k + kDescriptorNeighbours] =
        DescriptorOffset(stars_[n.star].transformedY - star.transformedY);
    ++k;
  }
}

// Returns the first match in column, row and list order, not the nearest. The block is chosen by
// the transformed position in later passes too.
std::optional<GridMatch> StarGrid::FindMatch(std::int32_t pass,
                                             const StarMeasurement& target) const {
  const GridCell centre = CellOf(target.transformedX, target.transformedY);
  for (std::int32_t c = centre.column - 1; c <= centre.column + 1; ++c) {
    for (std::int32_t r = centre.row - 1; r <= centre.row + 1; ++r) {
      if (auto match = MatchInCell(pass, target, c, r)) return match;
    }
  }
  return std::nullopt;
}

std::optional<GridMatch> StarGrid::MatchInCell(std::int32_t pass, const StarMeasurement& target,
                                               std::int32_t column, std::int32_t row) const {
  for (std::int32_t i : Cell(column, row)) {
    const StarMeasurement& ref = stars_[i];
    bool matches = false;
    if (pass == 0) {
      matches = Distance(target.transformedX, target.transformedY, ref.transformedX,
                         ref.transformedY) <= kDescriptorSearchRadius &&
                DescriptorAgreements(target, ref) >= kMinAgreements;
    } else {
      matches = Distance(target.correctedX, target.correctedY, ref.transformedX,
                         ref.transformedY) <= kCorrectedMatchRadius;
    }
    if (matches) return GridMatch{ref.x, ref.y};
  }
  return std::nullopt;
}
