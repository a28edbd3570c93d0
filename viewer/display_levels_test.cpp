#include "viewer/display_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "improc/test_frames.h"
#include "improc/thread_random.h"

using varnu::test::TestFrame;

namespace {

constexpr int kW = 48, kH = 32;

// Alternating values: mean base + step / 2, deviation about step / 2.
TestFrame Checker(int base, int step) {
  return TestFrame(kW, kH, [=](int x, int y) { return base + ((x + y) % 2) * step; });
}

class DisplayLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ThreadRandom::Seed(7);
    layers_.frameWidth = kW;
    layers_.frameHeight = kH;
  }
  ShownPixels Show(const TestFrame& frame) {
    return GetDisplayedPixels(layers_, levels_, settings_, frame.view(), first_.view());
  }

  TestFrame first_ = Checker(1000, 10);
  TestFrame other_ = Checker(2000, 200);
  TestFrame stack_ = Checker(3000, 100);
  DisplayLayers layers_;
  DisplayLevels levels_;
  ImgViewerSettings settings_;
};

TEST_F(DisplayLevelsTest, AutomaticLevelsFollowTheShownBuffer) {
  ShownPixels shown = Show(first_);
  EXPECT_TRUE(shown.plainFrame);
  EXPECT_EQ(shown.pixels.data(), first_.view().pixels.data());
  EXPECT_NEAR(levels_.levelMid, 1005, 1.5);
  EXPECT_NEAR(levels_.levelSigma, 5, 1);
  // The 512-sample buffer holds the frame's values.
  EXPECT_TRUE(std::all_of(levels_.samples.begin(), levels_.samples.end(),
                          [](float v) { return v == 1000 || v == 1010; }));
  // The same buffer again: no recomputation, unless forced.
  levels_.levelMid = -1;
  Show(first_);
  EXPECT_EQ(levels_.levelMid, -1);
  levels_.forceLevels = true;
  Show(first_);
  EXPECT_NEAR(levels_.levelMid, 1005, 1.5);
  EXPECT_FALSE(levels_.forceLevels);
  Show(other_);
  EXPECT_NEAR(levels_.levelMid, 2100, 15);
  EXPECT_NEAR(levels_.levelSigma, 100, 15);
}

TEST_F(DisplayLevelsTest, StacksTakeTheFirstFramesCachedDeviation) {
  SetMotionStack(layers_, stack_.view().pixels, StackMotion{});
  layers_.hasStacks = true;
  settings_.viewLayer = kTrackedLayer;
  ShownPixels shown = Show(other_);
  EXPECT_FALSE(shown.plainFrame);
  EXPECT_EQ(shown.pixels.data(), layers_.layers[kTrackedLayer].data());
  EXPECT_NEAR(levels_.levelMid, 3050, 8);
  EXPECT_NEAR(levels_.levelSigma, 5, 1);  // of the first frame, not of the stack
  EXPECT_EQ(levels_.cachedSigma, levels_.levelSigma);
  // Computed once: a changed first frame does not change it.
  const double cached = levels_.cachedSigma;
  first_ = Checker(1000, 400);
  settings_.viewLayer = kAboveBackgroundLayer;  // the zero layer SetMotionStack allocated
  shown = Show(other_);
  EXPECT_EQ(shown.pixels.data(), layers_.layers[kAboveBackgroundLayer].data());
  EXPECT_EQ(levels_.levelSigma, cached);
  EXPECT_EQ(levels_.levelMid, 0);
}

TEST_F(DisplayLevelsTest, AStackLayerIsSampledAtTheLayersSizeBesideAFrameOfAnotherSize) {
  // Row 0 dark, the rest bright; the frame shown covers fewer pixels than row 0.
  const TestFrame stack(kW, kH, [](int, int y) { return y == 0 ? 100 : 3000; });
  const TestFrame small(8, 4, [](int, int) { return 500; });
  SetMotionStack(layers_, stack.view().pixels, StackMotion{});
  layers_.hasStacks = true;
  settings_.viewLayer = kTrackedLayer;
  Show(small);
  EXPECT_GT(levels_.levelMid, 2500);
  levels_.levelMid = 0;
  EXPECT_TRUE(ResetContrast(layers_, levels_, settings_, small.view()));
  EXPECT_GT(levels_.levelMid, 2500);
}

TEST_F(DisplayLevelsTest, ManualLevelsStayUntilReset) {
  settings_.levelMode = kManualLevels;
  Show(first_);
  EXPECT_TRUE(levels_.manualLevelsSet);
  EXPECT_NEAR(levels_.levelMid, 1005, 1.5);
  Show(other_);
  EXPECT_NEAR(levels_.levelMid, 1005, 1.5);
  EXPECT_FALSE(ResetContrast(layers_, levels_, settings_, PixelFrame{}));
  EXPECT_NEAR(levels_.levelMid, 1005, 1.5);
  EXPECT_TRUE(ResetContrast(layers_, levels_, settings_, other_.view()));
  EXPECT_NEAR(levels_.levelMid, 2100, 15);
  // Back to manual later: the levels last computed are kept.
  SelectLevelMode(settings_, kAutomaticLevelsCommand);
  EXPECT_EQ(settings_.levelMode, kAutomaticLevels);
  Show(first_);
  SelectLevelMode(settings_, kManualLevelsCommand);
  Show(other_);
  EXPECT_NEAR(levels_.levelMid, 1005, 1.5);
}

TEST_F(DisplayLevelsTest, NoFrameShowsNothing) {
  levels_.levelMid = 42;
  const ShownPixels shown =
      GetDisplayedPixels(layers_, levels_, settings_, PixelFrame{}, first_.view());
  EXPECT_TRUE(shown.pixels.empty());
  EXPECT_EQ(levels_.levelMid, 42);
  EXPECT_EQ(levels_.levelsBuffer, nullptr);
}

TEST_F(DisplayLevelsTest, ChoiceOfShownBuffer) {
  const std::span<const std::uint16_t> frame = first_.view().pixels;
  // Layer 2 chosen with stacks set but never allocated: the frame.
  layers_.hasStacks = true;
  ShownPixels shown = ChooseShownPixels(layers_, kAboveBackgroundLayer, frame);
  EXPECT_EQ(shown.pixels.data(), frame.data());
  EXPECT_FALSE(shown.plainFrame);
  EXPECT_FALSE(IsBlankView(layers_, kAboveBackgroundLayer));
  layers_.hasStacks = false;
  EXPECT_TRUE(IsBlankView(layers_, kAboveBackgroundLayer));
  EXPECT_FALSE(IsBlankView(layers_, kTrackedLayer));
  EXPECT_EQ(kTwoImagesMessage, "This mode requires at least two images to be selected");
  // A blink frame wins over everything.
  layers_.blinking = true;
  EXPECT_FALSE(IsBlankView(layers_, kAboveBackgroundLayer));
  layers_.blinkPixels = stack_.view().pixels;
  shown = ChooseShownPixels(layers_, kTrackedLayer, frame);
  EXPECT_EQ(shown.pixels.data(), stack_.view().pixels.data());
  EXPECT_FALSE(shown.plainFrame);
}

TEST_F(DisplayLevelsTest, ProducersAllocateTheirPartnerLayer) {
  SetSecondaryStack(layers_, stack_.view().pixels, StackMotion{1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(layers_.layers[kAboveBackgroundLayer][1], 3100);
  EXPECT_EQ(layers_.layers[kTrackedLayer], std::vector<std::uint16_t>(kW * kH, 0));
  EXPECT_FALSE(layers_.HasLayer(kZeroMotionLayer));
  EXPECT_EQ(layers_.motion.yRateLast, 4.0);
  settings_.viewLayer = kTrackedLayer;
  levels_.levelsBuffer = first_.view().pixels.data();
  ShowZeroMotionImage(layers_, levels_, settings_, other_.view());
  EXPECT_TRUE(layers_.hasStacks);
  EXPECT_EQ(settings_.viewLayer, kZeroMotionLayer);
  EXPECT_EQ(layers_.layers[kZeroMotionLayer][1], 2200);
  EXPECT_NEAR(levels_.levelMid, 2100, 15);
  EXPECT_EQ(levels_.levelsBuffer, nullptr);
}

TEST_F(DisplayLevelsTest, ContrastAndIntensitySettings) {
  struct Case {
    bool contrast;
    int requested, value, position;
    const char* caption;
  };
  const Case cases[] = {{true, 1500, 1000, 2000, "Contrast (1000)"},
                        {false, -5000, -1000, 0, "Intensity (-1000)"},
                        {true, -12, -12, 988, "Contrast (-12)"}};
  for (const Case& c : cases) {
    const LevelSlider slider =
        c.contrast ? SetContrast(settings_, c.requested) : SetIntensity(settings_, c.requested);
    EXPECT_EQ(slider.value, c.value);
    EXPECT_EQ(slider.position, c.position);
    EXPECT_EQ(slider.caption, c.caption);
    EXPECT_EQ(c.contrast ? settings_.contrast : settings_.intensity, c.value);
  }
}

}  // namespace
