#include "compute/sorting_network.h"

#include <algorithm>
#include <cstring>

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

namespace {

// One row of the columns; the compiler keeps it in a vector register, in halves where the
// processor's registers are narrower.
using Lanes = std::uint16_t __attribute__((vector_size(2 * kNetworkColumns)));

}  // namespace

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void SortColumns(
    std::span<const Comparator> network, std::uint16_t* values) {
  for (const Comparator& c : network) {
    std::uint16_t* a = values + c.lo * kNetworkColumns;
    std::uint16_t* b = values + c.hi * kNetworkColumns;
    Lanes u, v;
    std::memcpy(&u, a, sizeof u);
    std::memcpy(&v, b, sizeof v);
    const Lanes low = u < v ? u : v, high = u < v ? v : u;
    std::memcpy(a, &low, sizeof low);
    std::memcpy(b, &high, sizeof high);
  }
}
