#include "review/sky_following_median.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "imagemodel/img_frame_test_set.h"
#include "tests/simple_plate.h"
#include "tracker/sky_aligned_window.h"

namespace {

constexpr int kFrames = 7, kWidth = 230, kHeight = 190;

// Stars on a grid over a sky that changes from frame to frame.
std::uint16_t Scene(int k, int x, int y) {
  const int dx = (x + 3 * k) % 23 - 11, dy = (y + 2 * k) % 19 - 9;
  const double star = 4000.0 * std::exp(-(dx * dx + dy * dy) / 3.0);
  return static_cast<std::uint16_t>(300 + (7 * k + 3 * x + 5 * y) % 13 + star);
}

// Each frame aimed a fraction of a pixel off and turned a little: its offset from another
// frame changes across the window, block by block.
WCSSolution SolutionOf(int k) {
  WCSSolution s = varnu::test::SimplePlate(115.0 + 0.37 * k, 95.0 - 0.29 * k, 150.0, 20.0);
  const double turn = 0.004 * (k - 3);
  s.CD1_2 = s.CD2_2 * turn;
  s.CD2_1 = s.CD1_1 * -turn;
  s.ComputeCdInverse();
  return s;
}

// The star image is the median of one window over the whole circle's box, whatever the circle
// (more than a band of rows, cut by the frame's edges, on another frame's grid).
TEST(SkyFollowingMedianTest, TheStarImageIsTheMedianOfTheFramesOverTheCircle) {
  FrameOnTestSet set(kFrames, kWidth, kHeight, Scene);
  std::vector<WCSSolution> solutions;
  for (int k = 0; k < kFrames; ++k) solutions.push_back(SolutionOf(k));
  struct Case {
    PixelPosition centre;
    double radius;
    std::size_t reference;
  } cases[] = {{{110.3, 97.8}, 80.0, 0},
               {{20.6, 170.2}, 95.0, 2},
               {{115.0, 95.0}, 400.0, 6},
               {{200.5, 12.5}, 9.0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << ", " << c.centre.y << " r " << c.radius);
    const std::vector<std::uint16_t> image = SkyFollowingMedian(
        {set.frame.frameSlots(), solutions, kWidth, kHeight, c.centre, c.radius, c.reference});
    ASSERT_EQ(image.size(), std::size_t(kWidth) * kHeight);
    const auto clampTo = [](double v, int n) { return int(std::clamp(v, 0.0, double(n))); };
    const PixelBox box{clampTo(std::floor(c.centre.x - c.radius), kWidth),
                       clampTo(std::floor(c.centre.y - c.radius), kHeight),
                       clampTo(std::ceil(c.centre.x + c.radius) + 1, kWidth),
                       clampTo(std::ceil(c.centre.y + c.radius) + 1, kHeight)};
    const std::vector<std::uint16_t> whole = WindowMedian(
        AlignSkyWindow({set.frame.frameSlots(), solutions, c.reference, kWidth, kHeight, box}));
    int inside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const double dx = x + 0.5 - c.centre.x, dy = y + 0.5 - c.centre.y;
        const bool in = dx * dx + dy * dy <= c.radius * c.radius;
        inside += in;
        const std::uint16_t want =
            in ? whole[std::size_t(y - box.y0) * box.Width() + (x - box.x0)] : 0;
        ASSERT_EQ(image[std::size_t(y) * kWidth + x], want) << x << ", " << y;
      }
    EXPECT_GT(inside, 0);
  }
}

}  // namespace
