#pragma once
// A sorting network for a few values (Batcher's odd-even merge sort, cut to n inputs), and its
// run over many columns of 16-bit values at once.

#include <cstdint>
#include <span>

struct Comparator {
  std::uint16_t lo, hi;  // after it, value lo <= value hi
};

// The most comparators of a network for up to kMaxNetworkInputs inputs.
constexpr int kMaxNetworkInputs = 64;
constexpr int kMaxComparators = 543;

// The comparators that sort n values (1 <= n <= kMaxNetworkInputs), in order, written to out
// (room for kMaxComparators); returns how many.
int BuildSortingNetwork(int n, std::span<Comparator> out);

// The columns sorted at once.
constexpr int kNetworkColumns = 16;

// Sorts each of the kNetworkColumns columns of the rows values + r * kNetworkColumns (r below
// the network's inputs) into ascending order down the rows.
void SortColumns(std::span<const Comparator> network, std::uint16_t* values);
// The same for the network of the given inputs; up to kMaxFixedNetworkInputs of them the
// columns stay in registers through a network the compiler knows.
constexpr int kMaxFixedNetworkInputs = 32;
void SortColumns(int inputs, std::span<const Comparator> network, std::uint16_t* values);
