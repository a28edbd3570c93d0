#pragma once
// Scans a row of flag bytes eight at a time for the next one that is set.

#include <bit>
#include <cstdint>
#include <cstring>

// The first x from x to last whose byte is set, or last + 1.
inline std::int32_t NextSetByte(const std::uint8_t* bytes, std::int32_t x, std::int32_t last) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  for (; x + 8 <= last + 1; x += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes + x, sizeof eight);
    if (eight != 0) return x + std::countr_zero(eight) / 8;
  }
  while (x <= last && !bytes[x]) ++x;
  return x;
}
