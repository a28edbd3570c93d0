#include "plugins/larson_sekanina.h"

#include <gtest/gtest.h>

#include "plugins/test_plugin_services.h"

namespace {

TEST(LarsonSekaninaTest, OffsetAndClampRules) {
  // Few negative differences: no offset, negatives become 0, the rest keep their value.
  std::vector<std::uint16_t> u{10, 500, 65535, 3}, p{20, 100, 0, 9}, m{20, 100, 0, 9};
  EXPECT_EQ(CombineRotations(u, p, m, false), (std::vector<std::uint16_t>{0, 400, 65535, 0}));
  EXPECT_EQ(CombineRotations(u, p, m, true), (std::vector<std::uint16_t>{0, 800, 65535, 0}));
  // 1000 negative differences -1 ... -1000: the value at index 50 (-951) maps to 100.
  std::vector<std::uint16_t> image(1000, 0), plus(1000), minus(1000, 5);
  for (int i = 0; i < 1000; ++i)
    plus[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + 1);
  const auto out = CombineRotations(image, plus, minus, false);
  EXPECT_EQ(out[950], 100);  // D = -951
  EXPECT_EQ(out[0], 1050);   // D = -1 - (-951 - 100)
  EXPECT_EQ(out[999], 51);
}

TEST(LarsonSekaninaTest, RadialShiftKeepsTheCentreAndZeroesOutside) {
  std::vector<std::uint16_t> src(25), dst(25);
  for (int i = 0; i < 25; ++i)
    src[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(100 + i);
  RadialShiftImage(src, dst, 5, 5, 2, 2, 1.0);
  EXPECT_EQ(dst[12], src[12]);
  EXPECT_EQ(dst[13], 0);        // (3,2) samples (4,2), on the last column
  EXPECT_EQ(dst[11], src[10]);  // (1,2) samples (0,2)
}

TEST(LarsonSekaninaTest, RefusesWithoutViewerRotationOrFrames) {
  TestPluginServices s;
  LarsonSekaninaSettings settings;
  settings.rotation = 10;
  EXPECT_FALSE(ApplyLarsonSekanina(s, settings));
  EXPECT_EQ(s.boxes.back(), "Error: Image Viewer must be open");
  s.viewer = ViewerPixels{4, 4, std::vector<std::uint16_t>(16, 1000)};
  settings.rotation = 0;
  EXPECT_FALSE(ApplyLarsonSekanina(s, settings));
  EXPECT_EQ(s.boxes.back(), "Error: Rotational Shift must be non-zero");
  settings.rotation = 10;
  s.framesLoaded = false;
  EXPECT_FALSE(ApplyLarsonSekanina(s, settings));
  EXPECT_FALSE(s.shown);
  s.framesLoaded = true;
  EXPECT_TRUE(ApplyLarsonSekanina(s, settings));
  ASSERT_TRUE(s.shown);
  EXPECT_EQ(s.shown->pixels.size(), 16u);
}

}  // namespace
