#pragma once
// For the UCAC4 tests: zone files and the index of the offline copy, written by the test.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/printf_text.h"
#include "tests/test_support.h"

namespace varnu::test {

struct ZoneStar {
  double ra = 0.0, dec = 0.1;
  int magm = 12500;  // millimagnitudes
  std::uint32_t twoMass = 1;
  std::array<std::uint16_t, 5> apass{13100, 12600, 12800, 12300, 12100};  // B V g r i
};

// A record in the 78-byte zone layout; the fields the reader skips carry filler bytes.
inline std::vector<unsigned char> Record(const ZoneStar& s) {
  std::vector<unsigned char> r(78);
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<unsigned char>(0xA0 + k);
  auto put = [&r](std::size_t at, std::uint64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) r[at + b] = static_cast<unsigned char>(value >> (8 * b));
  };
  put(0, std::uint64_t(std::llround(s.ra * 3600000.0)), 4);
  put(4, std::uint64_t(std::llround((s.dec + 90.0) * 3600000.0)), 4);
  put(8, std::uint64_t(s.magm), 2);
  put(30, s.twoMass, 4);
  for (std::size_t k = 0; k < 5; ++k) put(46 + 2 * k, s.apass[k], 2);
  return r;
}

inline std::vector<unsigned char> Records(std::vector<ZoneStar> stars) {
  std::vector<unsigned char> bytes;
  for (const ZoneStar& s : stars) {
    const auto r = Record(s);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

// Sorted by RA as in the catalog.
inline void WriteZone(const std::filesystem::path& folder, int zone, std::vector<ZoneStar> stars) {
  std::sort(stars.begin(), stars.end(), [](auto& a, auto& b) { return a.ra < b.ra; });
  std::filesystem::create_directories(folder);
  WriteFileBytes(folder / PrintfText("z%03d", zone), Records(stars));
}

// The zone's 1440 bin lines at their place in the index; the other zones' lines stay a hole.
inline void WriteIndex(const std::filesystem::path& folder, int zone,
                       const std::vector<ZoneStar>& stars) {
  std::ofstream index(folder / "u4index.asc", std::ios::binary);
  index.seekp(std::streamoff(zone - 1) * 30246);
  for (int bin = 0; bin < 1440; ++bin) {
    auto below = [&stars](double ra) {
      return std::count_if(stars.begin(), stars.end(), [ra](auto& s) { return s.ra < ra; });
    };
    const long first = below(bin * 0.25);
    const long count = below((bin + 1) * 0.25) - first;
    index << PrintfText(bin == 0 ? "%16ld%10ld\n" : "%10ld%10ld\n", first, count);
  }
}

}  // namespace varnu::test
