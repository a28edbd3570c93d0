/*
 * Checks the decoder on small generated maps held in memory: one pixel across sample counts and
 * byte orders, then refusal of cut or altered bytes.
 */
#include "satellites/world_map_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/world_map_tiff.h"

namespace {

TEST(WorldMapImage, ReadsRgbAndGreyInBothByteOrders) {
  struct Case {
    bool little;
    int samples;
  } cases[] = {{true, 3}, {false, 3}, {true, 1}, {false, 4}};
  for (const Case& c : cases) {
    const auto bytes = varnu::test::MakeWorldMapTiff(8, 4, c.samples, c.little, 3);
    const auto image = DecodeWorldMapTiff(bytes);
    ASSERT_TRUE(image.has_value()) << c.samples << c.little;
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 4);
    // Row 2, column 5 is index 21; unequal, nonzero coordinates expose swapped axes or a wrong row
    // length.
    const std::uint32_t p = image->pixels[2 * 8 + 5];
    const std::uint32_t want = varnu::test::WorldMapTiffPixel(5, 2, c.samples);
    EXPECT_EQ(p, want) << c.samples << c.little;
  }
}

TEST(WorldMapImage, DamagedOrTruncatedFilesAreRefused) {
  const auto good = varnu::test::MakeWorldMapTiff(8, 4, 3, true, 2);
  // 7 is one byte short of the smallest accepted input; the last cut loses a single byte.
  for (std::size_t cut : {0ul, 7ul, 20ul, good.size() - 1}) {
    std::vector<std::uint8_t> bytes(good.begin(), good.begin() + cut);
    EXPECT_FALSE(DecodeWorldMapTiff(bytes).has_value()) << cut;
  }
  std::vector<std::uint8_t> bad = good;
  // In little order this is the low byte of the 42 that the decoder demands.
  bad[2] = 43;
  EXPECT_FALSE(DecodeWorldMapTiff(bad).has_value());
  std::vector<std::uint8_t> junk(good.size(), 0xAB);
  EXPECT_FALSE(DecodeWorldMapTiff(junk).has_value());
}

}  // namespace
