#include "compute/next_set_byte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Counts over spans of every length and offset, and over rows of all ones longer than the
// 255 words one lane sum can hold.
TEST(CountSetBytesTest, CountsTheSetBytesOfEverySpan) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(4200);
  for (auto& b : bytes) b = random() % 3 == 0;
  for (int first = 0; first < 20; ++first)
    for (int last : {first - 1, first, first + 6, first + 7, first + 8, first + 30, 2100, 4199}) {
      const auto want = std::count(bytes.begin() + first, bytes.begin() + last + 1, 1);
      EXPECT_EQ(CountSetBytes(bytes.data(), first, last), last < first ? 0 : want)
          << first << " to " << last;
    }
  const std::vector<std::uint8_t> ones(4200, 1);
  for (int last : {2039, 2040, 2047, 4199})
    EXPECT_EQ(CountSetBytes(ones.data(), 0, last), last + 1) << last;
}

}  // namespace
