#include "compute/quick_select.h"

#include <utility>

namespace {

template <class T>
T QuickSelect(std::span<T> v, std::uint32_t k) {
  std::int64_t lo = 0;
  std::int64_t hi = static_cast<std::int64_t>(v.size()) - 1;
  const std::int64_t kk = k;
  while (hi > lo) {
    // The pivot comes from below hi, so that v[hi] stays an upper sentinel.
    const std::int64_t m = kk < hi ? kk : hi - 1;
    if (v[lo] > v[m]) std::swap(v[lo], v[m]);
    if (v[lo] > v[hi]) std::swap(v[lo], v[hi]);
    if (v[m] > v[hi]) std::swap(v[m], v[hi]);
    std::swap(v[lo], v[m]);
    const T pivot = v[lo];
    std::int64_t i = lo + 1;
    std::int64_t j = hi - 1;
    while (v[i] < pivot) ++i;
    while (v[j] > pivot) --j;
    while (i < j) {
      std::swap(v[i], v[j]);
      ++i;
      --j;
      while (v[i] < pivot) ++i;
      while (v[j] > pivot) --j;
    }
    std::swap(v[lo], v[j]);
    if (j == kk) break;
    if (j > kk)
      hi = j - 1;
    else
      lo = j + 1;
  }
  return v[kk];
}

}  // namespace

double QuickSelectDouble(std::span<double> values, std::uint32_t k) {
  return QuickSelect(values, k);
}

float QuickSelectFloat(std::span<float> values, std::uint32_t k) {
  return QuickSelect(values, k);
}

std::uint16_t QuickSelectUShort(std::span<std::uint16_t> values, std::uint32_t k) {
  return QuickSelect(values, k);
}
