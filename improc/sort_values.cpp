#include "improc/sort_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Lists this short sort faster by comparison.
constexpr std::size_t kMinCountSort = 64;

// The values as 16-bit counts; false when one is not a whole number 0 .. 65535 (nor -0).
bool AsCounts(std::span<const double> values, std::vector<std::uint16_t>& counts) {
  counts.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    if (!(v >= 0.0 && v <= 65535.0) || std::signbit(v)) return false;
    counts[i] = static_cast<std::uint16_t>(v);
    if (counts[i] != v) return false;
  }
  return true;
}

// One stable counting pass on the byte at shift.
void SortByByte(std::span<const std::uint16_t> from, std::span<std::uint16_t> to, int shift) {
  std::array<std::size_t, 257> start{};
  for (std::uint16_t v : from) ++start[((v >> shift) & 0xff) + 1];
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  for (std::uint16_t v : from) to[start[(v >> shift) & 0xff]++] = v;
}

}  // namespace

void SortValues(std::span<double> values) {
  std::vector<std::uint16_t> counts;
  if (values.size() < kMinCountSort || !AsCounts(values, counts)) {
    std::sort(values.begin(), values.end());
    return;
  }
  std::vector<std::uint16_t> low(counts.size());
  SortByByte(counts, low, 0);
  SortByByte(low, counts, 8);
  std::copy(counts.begin(), counts.end(), values.begin());
}
