/*
 * Works out order statistics of double lists by reading values at truncated indices of sorted
 * data. RejectOutliersIQR sorts its list, asks InlierRangeOfSorted for the part to keep and erases
 * the rest; ComputeOutlierFences shares FencesOfSorted with it. QuantileOfList selects one rank in
 * a copy, while the functions that take a mutable list may reorder it.
 */
#include "improc/list_statistics.h"

#include <algorithm>
#include <cstddef>

#include "compute/quick_select.h"
#include "improc/sort_values.h"

namespace {

// Counts up to limit distinct values of sorted data.
std::size_t CountDistinct(std::span<const double> sorted, std::size_t limit) {
  std::size_t distinct = sorted.empty() ? 0 : 1;
  for (std::size_t i = 1; i < sorted.size() && distinct < limit; ++i)
    if (sorted[i] != sorted[i - 1]) ++distinct;
  return distinct;
}

OutlierFences FencesOfSorted(std::span<const double> sorted) {
  const std::size_t n = sorted.size();
  // The indices truncate: 8 values take Q1 at index 2 and Q3 at index 6. The span must not be
  // empty, and both callers return early for short lists.
  const double q1 = sorted[static_cast<std::size_t>(static_cast<double>(n) * 0.25)];
  const double q3 = sorted[static_cast<std::size_t>(static_cast<double>(n) * 0.75)];
  return {q1 - 3.0 * (q3 - q1), q3 + 3.0 * (q3 - q1)};
}

}  // namespace

std::span<const double> InlierRangeOfSorted(std::span<const double> sorted) {
  if (sorted.size() < 5) return sorted;
  const std::size_t distinct = CountDistinct(sorted, 5);
  if (distinct <= 3) return sorted;
  double low = sorted.front();
  double high = sorted.back();
  auto first = sorted.begin();
  auto last = sorted.end();
  if (distinct == 4) {
    // 1 1 2 3 4 4 keeps 2 3: this search passes the copies of the minimum, the next stops at the
    // first copy of the maximum.
    first = std::upper_bound(first, last, low);
    last = std::lower_bound(first, last, high);
  } else {
    const OutlierFences fences = FencesOfSorted(sorted);
    first = std::lower_bound(first, last, fences.low);
    last = std::upper_bound(first, last, fences.high);
  }
  return {first, last};
}

void RejectOutliersIQR(ValueList& values) {
  if (values.size() < 5) return;
  SortValues(values);
  const std::span<const double> kept = InlierRangeOfSorted(values);
  const auto begin = values.begin() + (kept.data() - values.data());
  // The tail goes first, since erasing the front would shift the elements and invalidate begin.
  values.erase(begin + static_cast<std::ptrdiff_t>(kept.size()), values.end());
  values.erase(values.begin(), begin);
}

OutlierFences ComputeOutlierFences(std::span<double> values) {
  if (values.empty()) return {};
  if (values.size() == 1) return {values[0], values[0]};
  SortValues(values);
  if (values.size() == 2) return {values[0], values[1]};
  return FencesOfSorted(values);
}

double MedianOfList(std::span<double> values) {
  const std::size_t n = values.size();
  if (n == 0) return 0.0;
  if (n == 1) return values[0];
  if (n == 2) return (values[0] + values[1]) / 2.0;
  if (!std::is_sorted(values.begin(), values.end())) SortValues(values);
  return values[n / 2];
}

double QuantileOfList(std::span<const double> values, double fraction) {
  const std::size_t n = values.size();
  if (n == 0) return 0.0;
  if (n == 1) return values[0];
  if (n == 2) return (values[0] + values[1]) / 2.0;
  std::vector<double> copy(values.begin(), values.end());
  // 10 values at fraction 0.25 give 2.5, truncated to index 2; the clamp keeps a fraction of 1 on
  // the last element.
  const double index =
      std::clamp(static_cast<double>(n) * fraction, 0.0, static_cast<double>(n - 1));
  return QuickSelectDouble(copy, static_cast<std::uint32_t>(index));
}
