#pragma once
// The region test of a whole row of the count map, for the median motion stacks.

#include <cstdint>
#include <span>

#include "compute/image_rows.h"

namespace stack {

// pass[x] = 1 where column x of row y (first <= x <= last, x and y out of the 11-pixel border)
// passes the region test of the given mode on counts (width w); colMax is scratch of width w.
void RegionRow(std::span<const std::uint16_t> counts, std::int32_t w, std::int32_t y,
               std::int32_t first, std::int32_t last, std::int32_t mode, std::int32_t threshold,
               std::span<std::uint16_t> colMax, std::span<std::uint8_t> pass);
// The same over rows held whole or as a ring.
void RegionRow(const ImageRows<const std::uint16_t>& counts, std::int32_t y, std::int32_t first,
               std::int32_t last, std::int32_t mode, std::int32_t threshold,
               std::span<std::uint16_t> colMax, std::span<std::uint8_t> pass);

}  // namespace stack
