// The column loops run on 16-bit lanes, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "compute/sorting_network.h"

#include <algorithm>

int BuildSortingNetwork(int n, std::span<Comparator> out) {
  int padded = 1;
  while (padded < n) padded *= 2;
  int count = 0;
  // Inputs past n are taken as larger than all: comparators that reach them change nothing.
  for (int p = 1; p < padded; p *= 2)
    for (int k = p; k >= 1; k /= 2)
      for (int j = k % p; j + k < padded; j += 2 * k)
        for (int i = 0; i < std::min(k, padded - j - k); ++i) {
          const int lo = i + j, hi = i + j + k;
          if (lo / (2 * p) != hi / (2 * p) || hi >= n) continue;
          out[count++] = Comparator{static_cast<std::uint16_t>(lo), static_cast<std::uint16_t>(hi)};
        }
  return count;
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void SortColumns(
    std::span<const Comparator> network, std::uint16_t* values) {
  for (const Comparator& c : network) {
    std::uint16_t* a = values + c.lo * kNetworkColumns;
    std::uint16_t* b = values + c.hi * kNetworkColumns;
    // Rows lo and hi are apart.
#pragma GCC ivdep
    for (int i = 0; i < kNetworkColumns; ++i) {
      const std::uint16_t u = a[i], v = b[i];
      a[i] = u < v ? u : v;
      b[i] = u < v ? v : u;
    }
  }
}
