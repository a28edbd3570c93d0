#include "tracker/sky_aligned_window.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "imagemodel/img_frame_test_set.h"
#include "tests/simple_plate.h"

namespace {

constexpr int kFrames = 5, kWidth = 70, kHeight = 60;
// How far each frame's pointing moves the scene on it, whole pixels.
constexpr std::array<std::array<int, 2>, kFrames> kMoved = {
    {{0, 0}, {3, -2}, {-4, 1}, {2, 5}, {-1, -3}}};

// A still scene: a few stars on a sky that changes from frame to frame.
std::uint16_t Scene(int k, int x, int y) {
  double v = 200 + (7 * k + 3 * x + 5 * y) % 11;
  for (const auto& [sx, sy, peak] :
       {std::array<int, 3>{30, 25, 900}, {41, 33, 2500}, {22, 40, 400}})
    if (std::abs(x - sx) <= 1 && std::abs(y - sy) <= 1)
      v += peak / (1 + std::abs(x - sx) + std::abs(y - sy));
  return static_cast<std::uint16_t>(v);
}

// Frame k's pointing: the scene moved by kMoved[k], and the plate solution that says so.
std::uint16_t Drifted(int k, int x, int y) {
  return Scene(k, x - kMoved[k][0], y - kMoved[k][1]);
}
WCSSolution SolutionOf(int k) {
  return varnu::test::SimplePlate(35.0 + kMoved[k][0], 30.0 + kMoved[k][1], 150.0, 20.0);
}

// Frames moved by whole pixels, each with its own solution: on the first frame's grid the
// window shows the still scene in every frame, and its stacks are the still set's stacks.
TEST(SkyAlignedWindowTest, FramesMovedByWholePixelsShowTheSceneHeldStill) {
  FrameOnTestSet drifting(kFrames, kWidth, kHeight, Drifted),
      still(kFrames, kWidth, kHeight, Scene);
  std::vector<WCSSolution> solutions;
  for (int k = 0; k < kFrames; ++k) solutions.push_back(SolutionOf(k));
  const PixelBox box{10, 12, 55, 50};
  const SkyAlignedWindow window =
      AlignSkyWindow({drifting.frame.frameSlots(), solutions, 0, kWidth, kHeight, box});
  ASSERT_EQ(window.slots.size(), std::size_t(kFrames));
  EXPECT_EQ(window.slots[3].obsTime, drifting.frame.frameSlots()[3].obsTime);
  const std::vector<std::uint16_t> median = WindowMedian(window), spread = WindowSpread(window);
  const std::span<const std::uint16_t> stillMedian = still.frame.GetMedianStack(),
                                       stillSpread = still.frame.GetSpreadStack();
  const int w = box.Width();
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      const std::size_t at = std::size_t(y - box.y0) * w + (x - box.x0);
      for (int k = 0; k < kFrames; ++k) ASSERT_EQ(window.slots[k].pixels[at], Scene(k, x, y)) << k;
      ASSERT_EQ(median[at], stillMedian[std::size_t(y) * kWidth + x]);
      // The window's outermost pixels lack the neighbours of the 3x3 spread.
      if (x > box.x0 && x < box.x1 - 1 && y > box.y0 && y < box.y1 - 1) {
        ASSERT_EQ(spread[at], stillSpread[std::size_t(y) * kWidth + x]);
      }
    }
}

// Another frame's grid, and the window reaching past the frames: samples off a frame are 0.
TEST(SkyAlignedWindowTest, OtherReferenceAndPixelsOffTheFrames) {
  FrameOnTestSet drifting(kFrames, kWidth, kHeight, Drifted);
  std::vector<WCSSolution> solutions;
  for (int k = 0; k < kFrames; ++k) solutions.push_back(SolutionOf(k));
  const SkyAlignedWindow window = AlignSkyWindow(
      {drifting.frame.frameSlots(), solutions, 2, kWidth, kHeight, {-5, 20, 20, 30}});
  ASSERT_EQ(window.slots.size(), std::size_t(kFrames));
  const int w = window.box.Width();
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE(k);
    // Frame 2's pixel x shows what frame k shows at x + kMoved[k] - kMoved[2].
    const int dx = kMoved[k][0] - kMoved[2][0], dy = kMoved[k][1] - kMoved[2][1];
    for (int x = -5; x < 20; ++x) {
      const int fx = x + dx, fy = 25 + dy;
      if (fx == -1 || fx == 0) continue;  // the edge pixel, sampled or not by a rounding
      const std::uint16_t expected = fx > 0 ? Drifted(k, fx, fy) : 0;
      EXPECT_EQ(window.slots[k].pixels[std::size_t(25 - 20) * w + (x + 5)], expected) << x;
    }
  }
  EXPECT_TRUE(
      AlignSkyWindow({drifting.frame.frameSlots(), solutions, 5, kWidth, kHeight, {0, 0, 10, 10}})
          .slots.empty());
  EXPECT_TRUE(
      AlignSkyWindow({drifting.frame.frameSlots(), solutions, 0, kWidth, kHeight, {10, 10, 10, 20}})
          .slots.empty());
}

// Steps to the nearest pixel: solutions that put each frame up to a third of a pixel off its
// whole-pixel drift still give that drift, and the window holds each frame's own pixels, none
// resampled, with 0 where the box reaches past a frame.
TEST(SkyAlignedWindowTest, WholePixelStepsCopyEachFramesOwnPixels) {
  FrameOnTestSet drifting(kFrames, kWidth, kHeight, Drifted);
  std::vector<WCSSolution> solutions;
  for (int k = 0; k < kFrames; ++k) {
    solutions.push_back(SolutionOf(k));
    solutions.back().CRPIX1 += k % 2 ? 0.3 : -0.1;
    solutions.back().CRPIX2 += k % 3 ? -0.2 : 0.1;
  }
  const std::vector<PixelStep> steps = WholePixelSteps(solutions, solutions[0], {30.0, 25.0});
  ASSERT_EQ(steps.size(), std::size_t(kFrames));
  for (int k = 0; k < kFrames; ++k) EXPECT_EQ(steps[k], (PixelStep{kMoved[k][0], kMoved[k][1]}));
  const PixelBox box{-6, 10, 40, 50};
  const SkyAlignedWindow window =
      StepSkyWindow({drifting.frame.frameSlots(), solutions, 0, kWidth, kHeight, box}, steps);
  ASSERT_EQ(window.slots.size(), std::size_t(kFrames));
  for (int k = 0; k < kFrames; ++k)
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const int fx = x + kMoved[k][0], fy = y + kMoved[k][1];
        const bool on = fx >= 0 && fx < kWidth && fy >= 0 && fy < kHeight;
        ASSERT_EQ(window.slots[k].pixels[std::size_t(y - box.y0) * box.Width() + (x - box.x0)],
                  on ? Scene(k, x, y) : 0)
            << k << ": (" << x << ", " << y << ")";
      }
}

}  // namespace
