/*
 * Places threshold steps in a grid of cells and gives each filled cell two colours, by detection
 * percent and by time factor. SetSteps does all the work at once; At, ColorOf and HoverText only
 * read what it stored. At does not check its index, so it must lie inside the grid, as the results
 * of CellOfStep and CellAtPoint do.
 */
#include "tracker/eval_result_map.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kBandColors[] = {
    0x5959FF, 0x687BFD, 0x709AFC, 0x79B7FB, 0x83CAFA, 0x8ED3F9, 0x8FE0F8, 0x91EAF7,
    0x95F2EE, 0x93F4DC, 0x8FF8CB, 0x92F5B7, 0x99F295, 0x18F534, 0xA7F426, 0xDAFAA5,
};
// Upper bounds of the first fifteen bands, ascending because the first larger bound wins; from 100
// on the last colour is used.
constexpr double kTimeFactorBounds[] = {1.5, 2, 3, 6, 8, 10, 15, 20, 25, 30, 35, 40, 50, 75, 100};
constexpr std::uint32_t kTopColor = kBandColors[15];
constexpr int kStep = 5;

bool InGrid(int column, int row) {
  return column >= 0 && column < kEvalMapCells && row >= 0 && row < kEvalMapCells;
}

std::size_t Slot(const EvalMapCellIndex& cell) {
  return static_cast<std::size_t>(cell.row * kEvalMapCells + cell.column);
}

// Floor division, so that points left of or above the grid are not in its first cell.
int FloorDiv(int value, int divisor) {
  // With divisor 16, -1 gives -(16 / 16) = -1, where plain division would give 0.
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

std::optional<EvalMapCellIndex> CellOfStep(std::int32_t sensitivity, std::int32_t granularity) {
  // 12 and 67 become 10 and 65, which is column 2 and row (100 - 65) / 5 = 7.
  const int s = sensitivity / kStep * kStep, g = granularity / kStep * kStep;
  if (s < 0 || g < 0) return std::nullopt;
  const EvalMapCellIndex cell{s / kStep, (100 - g) / kStep};
  if (!InGrid(cell.column, cell.row)) return std::nullopt;
  return cell;
}

std::optional<EvalMapCellIndex> CellAtPoint(int x, int y) {
  // The pitch decides, not the drawn size: neighbours overlap by one pixel, and x = 86 belongs to
  // column 1, as (86 - 70) / 16 = 1.
  const EvalMapCellIndex cell{FloorDiv(x - kEvalMapLeft, kEvalMapPitch),
                              FloorDiv(y - kEvalMapTop, kEvalMapPitch)};
  if (!InGrid(cell.column, cell.row)) return std::nullopt;
  return cell;
}

int CellSensitivity(const EvalMapCellIndex& cell) {
  return kStep * cell.column;
}

int CellGranularity(const EvalMapCellIndex& cell) {
  return 100 - kStep * cell.row;
}

std::uint32_t DetectionBandColor(double percent) {
  for (int band = 0; band < 15; ++band)
    if (percent < 6.25 * (band + 1)) return kBandColors[band];
  return kTopColor;
}

std::uint32_t TimeFactorColor(double factor) {
  // Without this case a missing time would fall below 1.5 and take the first colour.
  if (factor == 0.0) return kTopColor;
  for (std::size_t band = 0; band < std::size(kTimeFactorBounds); ++band)
    if (factor < kTimeFactorBounds[band]) return kBandColors[band];
  return kTopColor;
}

void EvalResultMap::SetSteps(std::span<const ThresholdStepResult> steps) {
  cells_.fill(EvalMapCell{});
  for (const ThresholdStepResult& step : steps) {
    const auto index = CellOfStep(step.sensitivity, step.granularity);
    if (!index) continue;
    EvalMapCell& cell = cells_[Slot(*index)];
    if (cell.filled) continue;
    cell.filled = true;
    cell.step = step;
  }
  // The longest time is known only after the cells are filled, hence a second pass. Steps dropped
  // above do not count: with 400 ms and 100 ms shown, the factors are 1 and 4.
  double longest = 0.0;
  for (const EvalMapCell& cell : cells_)
    if (cell.filled) longest = std::max(longest, cell.step.timeMs);
  for (EvalMapCell& cell : cells_) {
    if (!cell.filled) continue;
    cell.timeFactor = cell.step.timeMs == 0.0 ? 0.0 : longest / cell.step.timeMs;
    cell.detectionColor = DetectionBandColor(cell.step.percentDetected);
    cell.timeColor = TimeFactorColor(cell.timeFactor);
  }
}

const EvalMapCell& EvalResultMap::At(const EvalMapCellIndex& cell) const {
  return cells_[Slot(cell)];
}

std::uint32_t EvalResultMap::ColorOf(const EvalMapCellIndex& cell, int mode) const {
  const EvalMapCell& c = At(cell);
  return mode == 1 ? c.timeColor : c.detectionColor;
}

std::string HoverText(const EvalMapCell& cell) {
  if (!cell.filled) return "[unknown]";
  char text[160];
  // S and G are the step's own values, such as 12, not the cell's 10.
  std::snprintf(text, sizeof text, "[S=%i,G=%i,D=%.0f%%,T=%.0fms (%.1fX)]", cell.step.sensitivity,
                cell.step.granularity, cell.step.percentDetected, cell.step.timeMs,
                cell.timeFactor);
  return text;
}
