/*
 * Checks the block averaging on small images whose means can be worked out by hand, covering
 * partial edge blocks, output into the input buffer, refused requests and 16-bit truncation.
 */
#include "astrometry/block_average.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

TEST(BlockAverageTest, FiveByFiveInTwosGivesThreeByThreeWithPartialEdgeBlocks) {
  std::vector<float> image(25);
  std::iota(image.begin(), image.end(), 0.0f);  // pixel (x, y) = 5 y + x
  // The filler of -1 equals no expected mean, so a checked value left unwritten would show.
  std::vector<float> out(9, -1.0f);
  const auto size = AverageImageBlocks(image, 5, 5, 2, out, 0.0f);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 3);
  EXPECT_EQ(size->height, 3);
  EXPECT_FLOAT_EQ(out[0], (0 + 1 + 5 + 6) / 4.0f);
  // The last column has only x = 4, so the sum is divided by the 2 pixels present, not by 4.
  EXPECT_FLOAT_EQ(out[2], (4 + 9) / 2.0f);
  EXPECT_FLOAT_EQ(out[6], (20 + 21) / 2.0f);
  EXPECT_FLOAT_EQ(out[8], 24.0f);  // the single pixel (4, 4)
}

TEST(BlockAverageTest, InPlaceAveragingMatchesAFreshOutput) {
  std::vector<float> image(7 * 5);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<float>((i * 37) % 11);
  std::vector<float> fresh(3 * 2);
  // The separate output must be filled first, since the next call overwrites the image.
  ASSERT_TRUE(AverageImageBlocks(image, 7, 5, 3, fresh, 0.0f));
  ASSERT_TRUE(AverageImageBlocks(image, 7, 5, 3, image, 0.0f));
  EXPECT_EQ(std::vector<float>(image.begin(), image.begin() + 6), fresh);
}

TEST(BlockAverageTest, RefusedRequests) {
  std::vector<float> image(16, 1.0f), out(16);
  // Each call breaks one condition: a factor of 1, room for 3 of 4 output values, 15 of 16 input
  // pixels.
  EXPECT_FALSE(AverageImageBlocks(image, 4, 4, 1, out, 0.0f));
  EXPECT_FALSE(AverageImageBlocks(image, 4, 4, 2, std::span<float>(out).first(3), 0.0f));
  EXPECT_FALSE(AverageImageBlocks(std::span<const float>(image).first(15), 4, 4, 2, out, 0.0f));
}

TEST(BlockAverageTest, SixteenBitMeansAreTruncated) {
  // Two rows of four, so the left block takes the first two values of each row.
  const std::vector<std::uint16_t> image = {65535, 65534, 65535, 65535, 1, 2, 0, 0};
  std::vector<std::uint16_t> out(2);
  ASSERT_TRUE(AverageImageBlocks16(image, 4, 2, 2, out));
  EXPECT_EQ(out[0], 32768);  // (65535 + 65534 + 1 + 2) / 4 = 32768
  EXPECT_EQ(out[1], 32767);  // 131070 / 4 = 32767.5
}
