#pragma once
// An image's rows, held whole (mask -1) or as a ring of its last 2^k rows (mask 2^k - 1), so
// that a row pipeline keeps only the rows its stencils still read.

#include <cstddef>
#include <cstdint>

template <class T>
struct ImageRows {
  T* data = nullptr;
  std::int32_t w = 0;
  std::int32_t mask = -1;

  T* Row(std::int32_t y) const { return data + static_cast<std::ptrdiff_t>(y & mask) * w; }
};
