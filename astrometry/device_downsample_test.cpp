#include "astrometry/device_downsample.h"

#include <gtest/gtest.h>

#include <vector>

#include "compute/test_image_set.h"

TEST(DeviceDownsampleTest, SmoothsAndAveragesBlocksFromTheSetOrFromPixels) {
  // A flat frame with one bright 4 x 4 block at (40..43, 20..23).
  auto pixel = [](int, int x, int y) -> std::uint16_t {
    return x >= 40 && x < 44 && y >= 20 && y < 24 ? 9000 : 1000;
  };
  TestImageSet set(1, 90, 50, pixel, 2);
  ASSERT_TRUE(set.initialised);
  const std::vector<std::uint16_t> pixels(set.device.Frame(0).begin(), set.device.Frame(0).end());
  std::vector<std::vector<std::uint16_t>> results;
  for (const int frameIndex : {0, -1}) {
    std::vector<std::uint16_t> out(23 * 13, 7);
    const auto size = DownsampleOnDevice(set.engine, pixels, 90, 50, frameIndex, 4, out);
    ASSERT_TRUE(size) << frameIndex;
    EXPECT_EQ(size->width, 23);
    EXPECT_EQ(size->height, 13);
    // Away from the block the sky stays (the taps sum to 1; edges lose the taps off the image).
    EXPECT_NEAR(out[3 * 23 + 3], 1000, 3);
    // The block's light is spread, but its block is the brightest.
    EXPECT_GT(out[5 * 23 + 10], 1100);
    EXPECT_LT(out[5 * 23 + 10], 9000);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_LE(out[i], out[5 * 23 + 10]);
    results.push_back(out);
  }
  EXPECT_EQ(results[0], results[1]);
  std::vector<std::uint16_t> tooSmall(10);
  EXPECT_FALSE(DownsampleOnDevice(set.engine, pixels, 90, 50, 0, 4, tooSmall));
}
