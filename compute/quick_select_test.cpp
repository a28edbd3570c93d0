#include "compute/quick_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<std::vector<int>> Cases() {
  std::mt19937 random(7);
  std::vector<int> noisy(200), fewValues(101);
  for (int& v : noisy) v = static_cast<int>(random() % 60000);
  for (int& v : fewValues) v = static_cast<int>(random() % 3);
  std::vector<int> ascending(50), descending(50);
  for (int i = 0; i < 50; ++i) ascending[i] = i, descending[i] = 50 - i;
  return {{5},       {2, 1},     {1, 2}, {3, 3, 3, 3}, {9, 1, 8, 2, 7, 3},
          ascending, descending, noisy,  fewValues};
}

template <class T, class Select>
void ExpectSelectsEveryRank(Select select) {
  for (const std::vector<int>& base : Cases()) {
    std::vector<T> sorted(base.begin(), base.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::uint32_t k = 0; k < base.size(); ++k) {
      std::vector<T> values(base.begin(), base.end());
      EXPECT_EQ(select(values, k), sorted[k]) << "size " << base.size() << " rank " << k;
      std::sort(values.begin(), values.end());
      EXPECT_EQ(values, sorted) << "values lost";
    }
  }
}

TEST(QuickSelectTest, EveryRankOfEveryElementType) {
  ExpectSelectsEveryRank<double>(
      [](std::vector<double>& v, std::uint32_t k) { return QuickSelectDouble(v, k); });
  ExpectSelectsEveryRank<float>(
      [](std::vector<float>& v, std::uint32_t k) { return QuickSelectFloat(v, k); });
  ExpectSelectsEveryRank<std::uint16_t>(
      [](std::vector<std::uint16_t>& v, std::uint32_t k) { return QuickSelectUShort(v, k); });
}

TEST(QuickSelectTest, SelectsWithinALongerSpan) {
  std::vector<std::uint16_t> buffer = {9, 4, 7, 1, 0, 0};
  EXPECT_EQ(QuickSelectUShort(std::span(buffer).first(4), 1), 4);
  EXPECT_EQ(buffer[4], 0);
}

}  // namespace
