#pragma once
// The threshold evaluation's step results grouped by the size of the injected targets, as the
// detection results window lists them, and the comparison of two such lists by magnitude.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tracker/eval_thresholds_records.h"

struct TargetSizeGroup {
  double fwhm = 0.0;
  double snr = 0.0;
  double magnitude = 0.0;
  double comparisonMagnitude = 0.0;  // 0 when not compared
  std::uint8_t fwhmUnit = 0;
  std::uint8_t compared = 0;
  std::uint8_t magnitudeComputed = 0;
  std::vector<ThresholdStepResult> steps;
};

// Each step, in order, into the first group of exactly its FWHM, SNR and magnitude, else into
// a new group appended with its size.
std::vector<TargetSizeGroup> GroupResults(std::span<const ThresholdStepResult> steps);

// Every group loses its comparison, then takes the magnitude of the first other group within
// 0.001 in both FWHM and SNR.
void CompareGroups(std::vector<TargetSizeGroup>& groups, std::span<const TargetSizeGroup> others);
void ClearComparisons(std::vector<TargetSizeGroup>& groups);

// The group list's "Other Mag" cell: "%.2f (%.2f)" with the comparison and the difference,
// "---" when not compared.
std::string OtherMagText(const TargetSizeGroup& group);
// The map's title for a group.
std::string GroupTitle(const TargetSizeGroup& group);
