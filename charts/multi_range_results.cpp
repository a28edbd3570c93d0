#include "charts/multi_range_results.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kLineChars = 255;
constexpr double kSecondaryPlainSpan = 1500000;
constexpr double kFixedStepOffSpan = 150000000;

struct LadderRow {
  double below, horizontal, secondary;
};
constexpr LadderRow kLadder[] = {
    {2, 0.25, 1},
    {5, 0.5, 1},
    {15, 1, 1},
    {30, 2, 2},
    {60, 5, 5},
    {150, 10, 10},
    {300, 20, 20},
    {600, 50, 50},
    {1500, 100, 100},
    {3000, 200, 200},
    {6000, 500, 500},
    {15000, 1000, 1000},
    {30000, 2000, 2000},
    {60000, 5000, 5000},
    {150000, 10000, 10000},
    {300000, 20000, 20000},
    {600000, 50000, 50000},
    {1500000, 100000, 100000},
    {3000000, 200000, 100000},
    {6000000, 500000, 100000},
    {15000000, 1000000, 100000},
    {30000000, 2000000, 100000},
    {60000000, 5000000, 100000},
};
constexpr double kLargestHorizontalStep = 10000000;
constexpr double kLargestSecondaryStep = 100000;

void RecomputeRanges(MultiRangeData& d) {
  const auto& r = d.results;
  auto by = [&r](double MultiRangeResult::*field, double& low, double& high) {
    const auto [a, b] = std::minmax_element(
        r.begin(), r.end(), [field](const MultiRangeResult& x, const MultiRangeResult& y) {
          return x.*field < y.*field;
        });
    low = (*a).*field;
    high = (*b).*field;
  };
  by(&MultiRangeResult::range, d.xMin, d.xMax);
  by(&MultiRangeResult::rmse, d.rmseLow, d.rmseHigh);
  by(&MultiRangeResult::eccentricity, d.eMin, d.eMax);
}

}  // namespace

double MultiRangeHorizontalStep(double span) {
  for (const LadderRow& row : kLadder)
    if (span < row.below) return row.horizontal;
  return kLargestHorizontalStep;
}

double MultiRangeSecondaryStep(double span) {
  for (const LadderRow& row : kLadder)
    if (span < row.below) return row.secondary;
  return kLargestSecondaryStep;
}

void AddMultiRangeResult(MultiRangeData& d, double range, double rmse, double eccentricity,
                         double revsPerDay, std::string_view line1, std::string_view line2) {
  MultiRangeResult result;
  result.line1 = std::string(line1.substr(0, kLineChars));
  result.line2 = std::string(line2.substr(0, kLineChars));
  result.eccentricity = eccentricity;
  result.revsPerDay = revsPerDay;
  result.range = range;
  result.rmse = rmse;
  d.results.push_back(std::move(result));
  if (!d.haveRange) {
    d.xMin = d.xMax = range;
    d.rmseLow = d.rmseHigh = rmse;
    d.eMin = d.eMax = eccentricity;
    d.haveRange = true;
  } else {
    RecomputeRanges(d);
  }
  d.rmseMode = ScaleMode::kFit;
  d.rmsePreferredStep = 0.5;
  const double eSpan = d.eMax - d.eMin;
  d.eccentricityMode = eSpan >= kSecondaryPlainSpan ? ScaleMode::kPlain : ScaleMode::kNice;
  d.eccentricityPreferredStep = MultiRangeSecondaryStep(eSpan);
  const double xSpan = d.xMax - d.xMin;
  d.fixedXStepOn = xSpan < kFixedStepOffSpan;
  d.fixedXStep = MultiRangeHorizontalStep(xSpan);
  if (d.fixedXStepOn) {
    d.xMin = 0.0;
    d.xMax = (std::trunc(d.xMax / d.fixedXStep) + 1) * d.fixedXStep;
  }
}
