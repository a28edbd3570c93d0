#include "imagemodel/coordinate_grids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 1 arcsecond per pixel, a slight rotation, centred on the given sky position.
WCSSolution Solution(double ra, double dec) {
  WCSSolution s;
  s.kind = 1;
  s.CRPIX1 = 60.5;
  s.CRPIX2 = 40.5;
  s.CRVAL1 = ra;
  s.CRVAL2 = dec;
  const double scale = 1.0 / 3600.0, c = std::cos(0.1), si = std::sin(0.1);
  s.CD1_1 = -scale * c;
  s.CD1_2 = scale * si;
  s.CD2_1 = scale * si;
  s.CD2_2 = scale * c;
  s.ComputeCdInverse();
  return s;
}

}  // namespace

TEST(CoordinateGridsTest, GridSizeAndPacking) {
  struct Size {
    std::int32_t w, h, scale, step, columns, rows;
  };
  const Size sizes[] = {{1000, 700, 1, 5, 201, 141},
                        {23, 10, 1, 5, 5, 3},
                        {100, 50, 2, 5, 41, 21},
                        {100, 50, 1, 0, 0, 0}};
  for (const Size& s : sizes) {
    const GridSize g = CoordinateGridSize(s.w, s.h, s.scale, s.step);
    EXPECT_EQ(g.columns, s.columns) << s.w << "x" << s.h;
    EXPECT_EQ(g.rows, s.rows) << s.w << "x" << s.h;
  }
  EXPECT_EQ(PackGridRA(359.9999999), 3'599'999'999u);
  EXPECT_EQ(PackGridRA(-10.0), 3'500'000'000u);
  EXPECT_EQ(PackGridRA(12.5), 125'000'000u);
  EXPECT_EQ(PackGridDec(-90.0), 100'000'000u);
  EXPECT_EQ(PackGridDec(90.0), 1'900'000'000u);
}

TEST(CoordinateGridsTest, SampledSkyFollowsThePlateSolution) {
  const WCSSolution solution = Solution(150.0, -30.0);
  struct Case {
    std::int32_t scale, step;
  };
  for (const Case c : {Case{1, 5}, Case{2, 5}, Case{1, 8}}) {
    const GridSize size = CoordinateGridSize(120, 80, c.scale, c.step);
    CoordinateGrids grids;
    EXPECT_FALSE(SampleSkyGrid(grids, size, c.step, 0, 0));
    FillSkyGrid(solution, size, c.scale, c.step, grids);
    // Scaled pixel indexes, on nodes and between them; the solution takes the pixels' centres.
    for (std::int32_t x : {0, 5, 7, 63, 118 * c.scale})
      for (std::int32_t y : {0, 3, 40, 78 * c.scale}) {
        const auto sky = SampleSkyGrid(grids, size, c.step, x, y);
        ASSERT_TRUE(sky);
        const SkyPosition expected =
            solution.PixelToSky(static_cast<double>(x) / c.scale + kPixelCentre,
                                static_cast<double>(y) / c.scale + kPixelCentre);
        EXPECT_NEAR(sky->ra, expected.ra, 2e-7) << c.scale << " " << x << " " << y;
        EXPECT_NEAR(sky->dec, expected.dec, 2e-7) << c.scale << " " << x << " " << y;
      }
  }
}
