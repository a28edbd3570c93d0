#include "viewer/measurement_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kSide = 8;

TEST(MeasurementPixelsTest, TheViewLayerChoosesTheBuffers) {
  const std::vector<std::uint16_t> frame(kSide * kSide, 500);
  DisplayLayers layers;
  layers.frameWidth = layers.frameHeight = kSide;
  for (int k = 0; k < 3; ++k)
    layers.layers[static_cast<std::size_t>(k)].assign(kSide * kSide,
                                                      static_cast<std::uint16_t>(1000 + k));
  const PixelFrame plain{frame, kSide, kSide};
  const MeasurementPixels shownFrame = ChooseMeasurementPixels(layers, 1, plain, 480.0);
  EXPECT_EQ(shownFrame.measured.pixels.data(), frame.data());
  EXPECT_EQ(shownFrame.zeroMotion.pixels.data(), frame.data());
  EXPECT_EQ(shownFrame.background, 480.0);

  layers.hasStacks = true;
  struct Case {
    int viewLayer, measured, second;
    double background;
  };
  const Case cases[] = {{0, 0, 0, 1000.0}, {1, 1, 1, 1000.0}, {2, 2, 1, 0.0}};
  for (const Case& c : cases) {
    const MeasurementPixels set = ChooseMeasurementPixels(layers, c.viewLayer, plain, 480.0);
    EXPECT_EQ(set.measured.pixels[0], 1000 + c.measured) << c.viewLayer;
    EXPECT_EQ(set.second.pixels[0], 1000 + c.second) << c.viewLayer;
    EXPECT_EQ(set.zeroMotion.pixels[0], 1000) << c.viewLayer;
    EXPECT_EQ(set.background, c.background) << c.viewLayer;
  }
}

}  // namespace
