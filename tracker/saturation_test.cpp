#include "tracker/saturation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 6 x 6 frame of 100 with the given pixels at 1000.
struct Frame {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(36, 100);
  void Set(int x, int y, std::uint16_t v = 1000) { pixels[y * 6 + x] = v; }
  PixelFrame view() const { return {pixels, 6, 6}; }
};

TEST(Saturation, MoreThanThreeCorePixelsAtThePeakLevel) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> bright;
    int x, y;
    bool saturated;
  } cases[] = {
      {"three of the block", {{2, 2}, {3, 2}, {2, 3}}, 2, 2, false},
      {"four of the block", {{2, 2}, {3, 2}, {2, 3}, {1, 1}}, 2, 2, true},
      {"four outside the block", {{2, 2}, {3, 2}, {2, 3}, {5, 5}}, 2, 2, false},
      {"corner: the four inside", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0, 0, true},
  };
  for (const Case& c : cases) {
    Frame f;
    for (auto [x, y] : c.bright) f.Set(x, y);
    EXPECT_EQ(IsSaturatedAt(f.view(), c.x, c.y, 1000, 100), c.saturated) << c.name;
  }
  Frame below;  // 97 % of the way from sky to peak is the threshold
  for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {1, 1}}) below.Set(x, y, 973);
  EXPECT_TRUE(IsSaturatedAt(below.view(), 2, 2, 1000, 100));
  for (auto [x, y] : {std::pair{3, 2}, {2, 3}, {1, 1}}) below.Set(x, y, 972);
  EXPECT_FALSE(IsSaturatedAt(below.view(), 2, 2, 1000, 100));
}

}  // namespace
