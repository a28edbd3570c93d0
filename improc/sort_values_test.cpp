/*
 * Checks SortValues against std::sort on lists chosen to take each of its two routes, counting and
 * comparison. Random lists of whole counts come from fixed seeds, and a single odd value planted
 * in one is enough to push it to the comparison route.
 */
#include "improc/sort_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Needs n of at least 1. The largest value goes first and the smallest last, so both ends have to
// move.
std::vector<double> Counts(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<double> values;
  for (std::size_t i = 0; i < n; ++i) values.push_back(static_cast<double>(random() % 65536));
  values.front() = 65535.0;
  values.back() = 0.0;
  return values;
}

std::vector<double> With(std::vector<double> values, double odd) {
  values[values.size() / 2] = odd;
  return values;
}

// Bit patterns tell -0.0 from 0.0, which operator== on doubles does not.
std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}

TEST(SortValuesTest, SortsEveryKindOfListAsComparisonDoes) {
  struct Case {
    std::string name;
    std::vector<double> values;
  };
  // The six short counts stay below the 64-value limit for counting; the lists of 300 and 900 are
  // above it.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"short counts", {7, 3, 3, 65535, 0, 12}},
      {"counts", Counts(900, 1)},
      {"counts with repeats", With(Counts(300, 2), 65535.0)},
      {"a fraction", With(Counts(300, 3), 1000.5)},
      {"past 16 bits", With(Counts(300, 4), 65536.0)},
      {"negative", With(Counts(300, 5), -1.0)},
      {"a huge value", With(Counts(300, 6), 1e300)},
  };
  for (const Case& c : cases) {
    std::vector<double> expected = c.values, sorted = c.values;
    std::sort(expected.begin(), expected.end());
    SortValues(sorted);
    EXPECT_EQ(Bits(sorted), Bits(expected)) << c.name;
  }
}

TEST(SortValuesTest, KeepsTheSignOfNegativeZero) {
  std::vector<double> values = With(Counts(300, 7), -0.0);
  SortValues(values);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // is_sorted takes the two zeros as equal, so their order is left open and just the survival of
  // the one negative zero is checked.
  EXPECT_EQ(std::count_if(values.begin(), values.end(),
                          [](double v) { return v == 0.0 && std::signbit(v); }),
            1);
}

}  // namespace
