#pragma once
// Interquartile fences, outlier rejection, medians and quantiles of value lists.

#include <span>
#include <vector>

using ValueList = std::vector<double>;

struct OutlierFences {
  double low = 0.0;
  double high = 0.0;
};

// Fewer than 5 values: unchanged. Otherwise sorted; with 5 or more distinct values everything
// outside Q1 - 3 IQR .. Q3 + 3 IQR is removed, with exactly 4 every copy of the smallest and
// the largest value.
void RejectOutliersIQR(ValueList& values);
// Sorts values when there are 2 or more.
OutlierFences ComputeOutlierFences(std::span<double> values);
// Sorts values when there are 3 or more; the upper middle value for an even count.
double MedianOfList(std::span<double> values);
// fraction from 0 up to 1 (excluded); two values give their mean.
double QuantileOfList(std::span<const double> values, double fraction);

// The kept part of sorted values under RejectOutliersIQR's rule.
std::span<const double> InlierRangeOfSorted(std::span<const double> sorted);
