/*
 * Checks the painted Moffat profile at its peak, flanks, saturation and box limits, and the frame
 * pairing for even, odd and tiny counts.
 */
#include "improc/stacking_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

TEST(MoffatTargetTest, PeakNeighboursSaturationAndEdge) {
  constexpr int kW = 50, kH = 40;
  std::vector<std::uint16_t> pixels(kW * kH, 100);
  // Two columns from the centre the profile adds about 310, which takes 65400 past 65535.
  pixels[20 * kW + 27] = 65400;
  AddMoffatTarget(kW, kH, 25, 20, 3.0, pixels, 1000.0);
  const double alpha = 3.0 / (2.0 * std::sqrt(std::pow(2.0, 1.0 / 4.765) - 1.0));
  // Worked out from the formula itself instead of through MoffatShare, with the same truncating
  // cast.
  const auto neighbour =
      static_cast<std::uint16_t>(100 + 1000 / std::pow(1 + 1 / (alpha * alpha), 4.765));
  EXPECT_EQ(pixels[20 * kW + 25], 1100);
  for (int i : {20 * kW + 24, 20 * kW + 26, 19 * kW + 25, 21 * kW + 25})
    EXPECT_EQ(pixels[i], neighbour);
  EXPECT_EQ(pixels[20 * kW + 27], 65535);  // saturates instead of wrapping
  // Column 41 is 16 from the centre, one past the half box of 15.
  EXPECT_EQ(pixels[20 * kW + 41], 100);    // beyond the 31-pixel box

  // A centre at the corner paints only the quarter inside, and nothing wraps to other rows.
  std::vector<std::uint16_t> corner(kW * kH, 100);
  AddMoffatTarget(kW, kH, 0, 0, 3.0, corner, 1000.0);
  EXPECT_EQ(corner[0], 1100);
  // Where a dx of -1 would land from row 1 if columns wrapped.
  EXPECT_EQ(corner[kW - 1], 100);
  EXPECT_EQ(corner[(kH - 1) * kW], 100);
}

TEST(SwapPartnersTest, PairsWalkFromTheEndAndFromTheMiddle) {
  using Pairs = std::vector<std::pair<int, int>>;
  const struct {
    int count;
    Pairs pairs;
  } cases[] = {
      {10, {{0, 9}, {1, 5}, {2, 8}, {3, 6}, {4, 7}}},
      {5, {{0, 4}, {1, 2}}},
      {2, {{0, 1}}},
      {1, {}},
      {0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SwapPartners(c.count), c.pairs) << c.count;
}

}  // namespace
