#pragma once
// The statistics of an image evaluation: one star category of one image (or of the stacked
// image, or of the summary), and the three categories of one picture with the field geometry.

#include <cstdint>
#include <utility>
#include <vector>

struct EvalResult {
  std::vector<std::pair<double, double>> snrMagPairs;  // (SNR, catalog generic magnitude)
  std::vector<double> matchPercentList;
  std::vector<double> snrList;
  std::vector<double> fwhmList;
  std::vector<double> residualList;
  std::vector<double> limitMagList;
  std::vector<double> shiftCountList;
  std::vector<double> matchCountList;
  double matchPercent = 0.0;
  double limitMag = 0.0;
  double medianSnr = 0.0;
  double medianFwhm = 0.0;
  // A plate residual in arcseconds in the first image's set, an image shift in pixels elsewhere.
  double medianResidual = 0.0;
  std::int32_t shiftCount = 0;
  std::int32_t matchCount = 0;
};

// Index of a set: 0 .. n-1 for image i, these two for the stacked image and the summary.
constexpr std::int32_t kEvalStackedIndex = -1;
constexpr std::int32_t kEvalSummaryIndex = -2;

struct EvalResultSet {
  EvalResult inner, outer, total;
  double centreRa = 0.0, centreDec = 0.0;  // degrees
  double widthArcmin = 0.0, heightArcmin = 0.0, diagArcmin = 0.0;
  std::int32_t index = 0;
};
