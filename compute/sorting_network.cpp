/*
 * Builds odd-even merge sort comparators and runs them over columns of 16-bit values, one vector
 * per row. SortColumns with an input count first tries the networks built at compile time, which
 * load and store each row once, and takes the caller's comparators when the count has no such
 * network. Both routes depend on the comparators running in the order they were built.
 */
#include "compute/sorting_network.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// Being constexpr, it fills the compile-time tables as well as the caller's. For n = 3, padded is
// 4 and the result is (0,1), (0,2), (1,2).
constexpr int BuildNetwork(int n, Comparator* out) {
  int padded = 1;
  while (padded < n) padded *= 2;
  int count = 0;
  // Inputs past n are taken as larger than all: comparators that reach them change nothing.
  for (int p = 1; p < padded; p *= 2)
    for (int k = p; k >= 1; k /= 2)
      for (int j = k % p; j + k < padded; j += 2 * k)
        for (int i = 0; i < std::min(k, padded - j - k); ++i) {
          const int lo = i + j, hi = i + j + k;
          // A comparator has to stay inside one block of 2p being merged: with p = 2 and k = 1,
          // the pair (3,4) spans two blocks and is dropped.
          if (lo / (2 * p) != hi / (2 * p) || hi >= n) continue;
          out[count++] = Comparator{static_cast<std::uint16_t>(lo), static_cast<std::uint16_t>(hi)};
        }
  return count;
}

// One row of the columns; the compiler keeps it in a vector register, in halves where the
// processor's registers are narrower.
using Lanes = std::uint16_t __attribute__((vector_size(2 * kNetworkColumns)));

// The network for n inputs, known to the compiler.
template <int N>
struct FixedNetwork {
  struct Table {
    std::array<Comparator, kMaxComparators> comparators{};
    int count = 0;
  };
  static constexpr Table kTable = [] {
    Table t;
    t.count = BuildNetwork(N, t.comparators.data());
    return t;
  }();
};

[[gnu::always_inline]] inline void Order(Lanes& a, Lanes& b) {
  // The comparison chooses per column. Both results are taken before a is overwritten, since each
  // needs the old pair.
  const Lanes low = a < b ? a : b, high = a < b ? b : a;
  a = low;
  b = high;
}

// The columns' rows held in registers through the whole network.
template <int N, std::size_t... I>
[[gnu::always_inline]] inline void SortInRegisters(std::uint16_t* values,
                                                   std::index_sequence<I...>) {
  constexpr const auto& c = FixedNetwork<N>::kTable.comparators;
  Lanes v[N];
  for (int r = 0; r < N; ++r) std::memcpy(&v[r], values + r * kNetworkColumns, sizeof(Lanes));
  (Order(v[c[I].lo], v[c[I].hi]), ...);
  for (int r = 0; r < N; ++r) std::memcpy(values + r * kNetworkColumns, &v[r], sizeof(Lanes));
}

// The fold stops at the first matching size, N + 1 because the sequence starts at 0. For n = 0 or
// above the maximum it returns false with values untouched, so the fallback still sees the
// original rows.
template <std::size_t... N>
[[gnu::always_inline]] inline bool SortFixed(int n, std::uint16_t* values,
                                             std::index_sequence<N...>) {
  return ((n == static_cast<int>(N) + 1 &&
           (SortInRegisters<N + 1>(values,
                                   std::make_index_sequence<FixedNetwork<N + 1>::kTable.count>()),
            true)) ||
          ...);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) bool SortColumnsFixed(
    int n, std::uint16_t* values) {
  return SortFixed(n, values, std::make_index_sequence<kMaxFixedNetworkInputs>());
}

}  // namespace

int BuildSortingNetwork(int n, std::span<Comparator> out) {
  return BuildNetwork(n, out.data());
}

void SortColumns(int inputs, std::span<const Comparator> network, std::uint16_t* values) {
  if (!SortColumnsFixed(inputs, values)) SortColumns(network, values);
}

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
