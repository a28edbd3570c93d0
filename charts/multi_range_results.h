#pragma once
// The results of the initial-TLE range search as the multi-range view keeps them: one result per
// trial range in arrival order, with the data ranges and the horizontal step that follow them.

#include <string>
#include <string_view>
#include <vector>

struct MultiRangeResult {
  std::string line1, line2;  // at most 255 characters each
  double eccentricity = 0.0;
  double revsPerDay = 0.0;
  double range = 0.0;  // earth radii, the horizontal value
  double rmse = 0.0;   // the vertical value
  bool selected = false;
};

enum class ScaleMode { kFit, kNice, kPlain };

struct MultiRangeData {
  std::vector<MultiRangeResult> results;
  bool haveRange = false;
  double xMin = 0.0, xMax = 240000.0;
  double rmseLow = 2.0, rmseHigh = 20.0;
  double eMin = 0.0, eMax = 10000.0;
  bool fixedXStepOn = true;
  double fixedXStep = 10000.0;
  ScaleMode rmseMode = ScaleMode::kFit;
  double rmsePreferredStep = 0.5;
  ScaleMode eccentricityMode = ScaleMode::kNice;
  double eccentricityPreferredStep = 10000.0;
};

// The step of the ladder for a span: the horizontal column, or the secondary one.
double MultiRangeHorizontalStep(double span);
double MultiRangeSecondaryStep(double span);

// Appends a result and updates the data ranges, the scales and the horizontal step.
void AddMultiRangeResult(MultiRangeData& data, double range, double rmse, double eccentricity,
                         double revsPerDay, std::string_view line1, std::string_view line2);
