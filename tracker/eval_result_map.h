#pragma once
// The detection map of the threshold evaluation's results window: 21 x 21 cells, column c for
// sensitivity 5c (left to right), row r for granularity 100 - 5r (top to bottom), each showing
// the first step of its cell by detection percent or by time factor.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tracker/eval_thresholds_records.h"

constexpr int kEvalMapCells = 21;
constexpr int kEvalMapLeft = 70;  // the first cell's corner in the control
constexpr int kEvalMapTop = 40;
constexpr int kEvalMapPitch = 16;     // cells are this far apart ...
constexpr int kEvalMapCellSize = 17;  // ... and drawn this large
constexpr std::uint32_t kEvalMapEmptyColor = 0x808080;

struct EvalMapCellIndex {
  int column = 0;
  int row = 0;
  bool operator==(const EvalMapCellIndex&) const = default;
};

// The cell of a step's sensitivity and granularity, each cut down to a multiple of 5; none
// outside the grid.
std::optional<EvalMapCellIndex> CellOfStep(std::int32_t sensitivity, std::int32_t granularity);
// The cell under a point of the control; none outside the grid.
std::optional<EvalMapCellIndex> CellAtPoint(int x, int y);
int CellSensitivity(const EvalMapCellIndex& cell);
int CellGranularity(const EvalMapCellIndex& cell);

// COLORREF of a detection percent and of a time factor (0 for a cell without a time).
std::uint32_t DetectionBandColor(double percent);
std::uint32_t TimeFactorColor(double factor);

struct EvalMapCell {
  bool filled = false;
  ThresholdStepResult step;
  double timeFactor = 0.0;  // the largest time of the map over this cell's
  std::uint32_t detectionColor = kEvalMapEmptyColor;
  std::uint32_t timeColor = kEvalMapEmptyColor;
};

class EvalResultMap {
 public:
  // Every cell emptied, then each takes the first step that falls in it.
  void SetSteps(std::span<const ThresholdStepResult> steps);
  const EvalMapCell& At(const EvalMapCellIndex& cell) const;
  // The colour a cell shows in mode 0 (% detection) or 1 (time factor).
  std::uint32_t ColorOf(const EvalMapCellIndex& cell, int mode) const;

 private:
  std::array<EvalMapCell, kEvalMapCells * kEvalMapCells> cells_{};
};

// "[S=..,G=..,D=..%,T=..ms (..X)]" for a filled cell, "[unknown]" for an empty one.
std::string HoverText(const EvalMapCell& cell);
