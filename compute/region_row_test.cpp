#include "compute/region_row.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using u16 = std::uint16_t;

// Count maps of w x h; each names the pixels it sets (others stay low).
struct CountMap {
  std::int32_t w, h;
  std::vector<u16> counts;
};

CountMap Noise(std::int32_t w, std::int32_t h, unsigned seed, int oneIn, u16 high) {
  std::mt19937 random(seed);
  CountMap m{w, h, std::vector<u16>(static_cast<std::size_t>(w) * h)};
  for (u16& c : m.counts) c = random() % oneIn == 0 ? high : static_cast<u16>(random() % 4);
  return m;
}

// Single hits at the given offsets from the centre of the map.
CountMap Hits(std::int32_t w, std::int32_t h, std::vector<std::pair<int, int>> offsets, u16 v) {
  CountMap m{w, h, std::vector<u16>(static_cast<std::size_t>(w) * h, 1)};
  for (auto [dx, dy] : offsets) m.counts[(h / 2 + dy) * w + w / 2 + dx] = v;
  return m;
}

// The test as stated: any count at least the threshold in the 5 x 5 box, or in mode 2 on one of
// the eight rays 0..9 pixels long.
bool Passes(const CountMap& m, int x, int y, int mode, int threshold) {
  if (mode == 0) return true;
  const auto at = [&](int a, int b) { return m.counts[b * m.w + a] >= threshold; };
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (at(x + dx, y + dy)) return true;
  if (mode != 2) return false;
  for (int d = 0; d <= 9; ++d)
    for (int sx = -1; sx <= 1; ++sx)
      for (int sy = -1; sy <= 1; ++sy)
        if ((sx || sy) && at(x + sx * d, y + sy * d)) return true;
  return false;
}

struct Case {
  std::string name;
  CountMap map;
  int threshold;
  int first, last;  // 0: the whole inner row
};

}  // namespace

TEST(RegionRowTest, MatchesThePlainTestOverModesMapsAndWidths) {
  const std::vector<std::pair<int, int>> rayEnds = {{9, 0}, {-9, 0}, {0, 9},  {0, -9},
                                                    {9, 9}, {-9, 9}, {9, -9}, {-9, -9}};
  const std::vector<std::pair<int, int>> offRays = {{10, 0}, {0, -10}, {10, 10}, {3, 1},
                                                    {-9, 4}, {5, -7},  {-3, 8},  {2, 9}};
  const std::vector<Case> cases = {
      {"sparse noise, odd width", Noise(67, 41, 1, 90, 9), 5, 0, 0},
      {"dense noise, narrowest width", Noise(23, 25, 2, 6, 9), 5, 0, 0},
      {"sparse noise, wide odd row", Noise(301, 29, 3, 300, 40), 40, 0, 0},
      {"hits at threshold exactly", Noise(97, 33, 4, 150, 7), 7, 0, 0},
      {"hits one below threshold", Noise(97, 33, 4, 150, 7), 8, 0, 0},
      {"ray ends", Hits(61, 45, rayEnds, 3), 3, 0, 0},
      {"off the rays", Hits(61, 45, offRays, 3), 3, 0, 0},
      {"part of a row", Noise(129, 37, 5, 120, 9), 5, 17, 100},
      {"threshold 0 takes every pixel", Noise(45, 31, 6, 50, 9), 0, 0, 0},
      {"threshold past any count", Noise(45, 31, 7, 2, 65535), 65536, 0, 0},
      {"full counts", Noise(75, 31, 8, 40, 65535), 65535, 0, 0},
  };
  for (const Case& c : cases) {
    const CountMap& m = c.map;
    const int first = c.first ? c.first : 11, last = c.last ? c.last : m.w - 12;
    for (int mode : {0, 1, 2, 3}) {
      std::vector<u16> colMax(m.w, 0xabcd);
      for (int y = 11; y <= m.h - 12; ++y) {
        std::vector<std::uint8_t> pass(m.w, 7);
        stack::RegionRow(m.counts, m.w, y, first, last, mode, c.threshold, colMax, pass);
        for (int x = 0; x < m.w; ++x) {
          const int expected = x < first || x > last ? 7 : Passes(m, x, y, mode, c.threshold);
          ASSERT_EQ(pass[x], expected) << c.name << " mode " << mode << " at " << x << "," << y;
        }
      }
    }
  }
}
