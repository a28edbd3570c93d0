/*
 * Checks how a solve configuration is chosen from an image. The first tests pin down the sharpness
 * of one star and the median over a list of stars, on small frames whose pixels come from a
 * formula. The later ones run DetermineOptimal on a rendered star field and on an empty set, and
 * compare the returned downsample and mode as well as the log lines.
 */
#include "astrometry/optimal_solve_config.h"

#include <gtest/gtest.h>

#include "shell/runs/solve_input_test_frames.h"

namespace {

using varnu::test::SolveInputSet;
using varnu::test::StarField;
using varnu::test::StarGrid;
using varnu::test::TestFrame;

TEST(OptimalSolveConfig, PeakSharpnessOfTheFiveByFiveBox) {
  // For a star that rounds to pixel (4, 4) the box covers 2 to 6 both ways, so the 9000 at the
  // origin must not count. For one at (1, 1) it does.
  TestFrame frame(9, 9, [](int x, int y) {
    if (x == 4 && y == 4) return 500;
    if (x == 5 && y == 4) return 300;
    if (x == 0 && y == 0) return 9000;  // outside the box
    return 100;
  });
  const struct {
    double x, y, bg, sharpness;
  } cases[] = {
      {4.2, 4.4, 100, 2.0},    // (500 - 100) / (300 - 100)
      {3.6, 3.6, 100, 2.0},    // rounds to the same pixel
      {4.0, 4.0, 299.5, 0.0},  // the second brightest is less than 1 above bg
      {1.0, 1.0, 0, 90.0},     // 9000 / 100 at the corner, pixels outside skipped
      {40.0, 40.0, 0, 0.0},    // nothing inside the image
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(PeakSharpness(frame.view(), c.x, c.y, c.bg), c.sharpness) << c.x;
}

TEST(OptimalSolveConfig, MedianOfTheFirstFortyStars) {
  // Peaks of 100 + 10 k over a neighbour at 110: sharpness k (k >= 2).
  std::vector<StarMeasurement> stars;
  TestFrame frame(400, 10, [](int x, int y) {
    if (y != 4) return 100;
    if (x % 8 == 4) return 100 + 10 * (x / 8 + 2);
    if (x % 8 == 5) return 110;
    return 100;
  });
  // Inverts the frame's formula: k = 7 gives x = 44, where the pixel is 100 + 10 * (5 + 2) = 170.
  // Over a background of 100 that is 70 against the neighbour's 10, a sharpness of 7.
  auto star = [](int k) {
    StarMeasurement m;
    m.x = 8 * (k - 2) + 4;
    m.y = 4;
    return m;
  };
  // Two values are averaged, 2 and 7 to 4.5, but four values give the upper of the middle pair and
  // not their mean. An empty list gives 0.
  const struct {
    std::vector<int> sharpness;
    double median;
  } cases[] = {{{}, 0.0},
               {{7}, 7.0},
               {{7, 2}, 4.5},
               {{9, 2, 5}, 5.0},
               {{9, 2, 5, 3}, 5.0}};  // index 2 of 2 3 5 9
  for (const auto& c : cases) {
    stars.clear();
    for (int k : c.sharpness) stars.push_back(star(k));
    EXPECT_DOUBLE_EQ(MedianPeakSharpness(frame.view(), stars, 100), c.median) << c.sharpness.size();
  }
  stars.clear();
  for (int k = 0; k < 45; ++k) stars.push_back(star(k < 40 ? 2 : 40));
  EXPECT_DOUBLE_EQ(MedianPeakSharpness(frame.view(), stars, 100), 2.0);
}

TEST(OptimalSolveConfig, EnoughWellSampledSourcesTakeTheStandardExtractor) {
  // Downsample 4 with mode 1 needs both enough stars and a wide enough profile: 39 stars, or a
  // sigma of 0.3 that puts most of the light into one pixel, lead to 2 and 2.
  const struct {
    int stars;
    double sigma;
    std::int32_t downsample, mode;
  } cases[] = {{48, 1.6, 4, 1}, {39, 1.6, 2, 2}, {48, 0.3, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    SCOPED_TRACE(c.sigma);
    SolveInputSet t;
    auto grid = StarGrid(8, 6, 120, 100, c.sigma < 1 ? 60000 : 20000);
    // The 8 by 6 grid has 48 positions; the second case drops the last nine.
    grid.resize(static_cast<std::size_t>(c.stars));
    t.List({StarField(940, 740, grid, 7, c.sigma, 1000, 0)}, 940, 740);
    std::int32_t downsample = 0, mode = 0;
    ASSERT_TRUE(DetermineOptimal(t.main, t.main, t.main.SkyBackground(), 0, downsample, mode));
    EXPECT_EQ(downsample, c.downsample);
    EXPECT_EQ(mode, c.mode);
    const auto lines = t.TakeLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Determining optimal configuration...");
    // The prefix is 14 characters long, so 16 take in a two-digit star count and leave out the
    // rest of the line.
    EXPECT_EQ(lines[1].substr(0, 16), "Standard_DS4: " + std::to_string(c.stars));
    EXPECT_EQ(lines[2], "Optimal DS and mode: [" + std::to_string(c.downsample) + "] [" +
                            std::to_string(c.mode) + "]");
  }
}

TEST(OptimalSolveConfig, AnImageThatDoesNotLoadKeepsTheDefaults) {
  SolveInputSet t;
  // Both start at 0, which shows that the call writes 4 and 1 even though it returns false.
  std::int32_t downsample = 0, mode = 0;
  EXPECT_FALSE(DetermineOptimal(t.main, t.main, t.main.SkyBackground(), 0, downsample, mode));
  EXPECT_EQ(downsample, 4);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(t.TakeLines(), (std::vector<std::string>{"Determining optimal configuration...",
                                                     "LoadImgAtIndex: No images in set.",
                                                     "DetermineOptimal: Could not load image."}));
}

}  // namespace
