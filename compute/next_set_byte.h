#pragma once
// Scans a row of flag bytes (0 or 1) eight at a time for the next one that is set, or counts
// those set.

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

// How many of the bytes from first to last are 1 (each is 0 or 1).
inline std::int32_t CountSetBytes(const std::uint8_t* bytes, std::int32_t first,
                                  std::int32_t last) {
  std::int32_t count = 0, x = first;
  // Up to 255 words add into their byte lanes without carrying from one to the next.
  while (x + 8 <= last + 1) {
    std::uint64_t lanes = 0;
    for (int words = 0; words < 255 && x + 8 <= last + 1; ++words, x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, bytes + x, sizeof eight);
      lanes += eight;
    }
    constexpr std::uint64_t kEven = 0x00FF00FF00FF00FFull;
    const std::uint64_t pairs = (lanes & kEven) + ((lanes >> 8) & kEven);
    count += static_cast<std::int32_t>((pairs * 0x0001000100010001ull) >> 48);
  }
  for (; x <= last; ++x) count += bytes[x];
  return count;
}
