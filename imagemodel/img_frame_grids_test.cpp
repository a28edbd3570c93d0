#include "imagemodel/img_frame_grids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_test_set.h"

namespace {

// 2 arcseconds per pixel about RA 80, Dec 20; the reference pixel moved by (dx, dy).
WCSSolution Solution(double dx, double dy) {
  WCSSolution s;
  s.kind = 1;
  s.CRPIX1 = 30.5 + dx;
  s.CRPIX2 = 20.5 + dy;
  s.CRVAL1 = 80.0;
  s.CRVAL2 = 20.0;
  s.CD1_1 = -2.0 / 3600.0;
  s.CD2_2 = 2.0 / 3600.0;
  s.ComputeCdInverse();
  return s;
}

void Solve(ImgFrame& frame, double dx, double dy) {
  frame.plateSolution() = Solution(dx, dy);
  frame.SetPlateSolutionValid(true);
}

constexpr std::int32_t kW = 63, kH = 41;

}  // namespace

TEST(ImgFrameGridsTest, FramesWithoutPlateSolutionGetNoGrids) {
  ImgFrame reference, target;
  reference.SetSize(kW, kH);
  target.SetSize(kW, kH);
  Solve(reference, 0, 0);
  Solve(target, 1, 1);
  ASSERT_TRUE(reference.BuildSkyCoordinateGrid());
  ASSERT_TRUE(target.BuildWcsMappingGrid(reference));
  EXPECT_EQ(reference.grids.skyGridRA.size(), 13u * 9u);
  EXPECT_EQ(target.grids.mapGridX.size(), 13u * 9u);
  reference.SetPlateSolutionValid(false);
  target.SetPlateSolutionValid(false);
  EXPECT_FALSE(reference.BuildSkyCoordinateGrid());
  EXPECT_FALSE(target.BuildWcsMappingGrid(reference));
  EXPECT_TRUE(reference.grids.skyGridRA.empty() && reference.grids.skyGridDec.empty());
  EXPECT_TRUE(target.grids.mapGridX.empty() && target.grids.mapGridY.empty());
  EXPECT_FALSE(reference.SampleSkyCoordinateGrid(0, 0));
}

TEST(ImgFrameGridsTest, MappingAndDrizzleGridsCarryReferencePixelsIntoEachFrame) {
  struct Shift {
    double dx, dy;
  };
  const Shift shifts[] = {{0.0, 0.0}, {3.0, -2.0}, {-1.25, 4.5}};
  ImgFrame reference;
  reference.SetSize(kW, kH);
  Solve(reference, 0, 0);
  ASSERT_TRUE(reference.BuildSkyCoordinateGrid());
  std::vector<ImgFrame> frames(4);
  std::vector<const ImgFrame*> set;
  for (std::size_t l = 0; l < frames.size(); ++l) {
    frames[l].SetSize(kW, kH);
    if (l < 3) Solve(frames[l], shifts[l].dx, shifts[l].dy);
    set.push_back(&frames[l]);
  }
  ASSERT_TRUE(BuildDrizzleGrids(reference, frames[0], set, 3));
  const GridSize size = frames[0].coordinateGridSize();
  ASSERT_EQ(frames[0].grids.drizzleGridX.size(), 4 * size.nodes());
  for (std::size_t l = 0; l < 3; ++l) {
    ASSERT_TRUE(frames[l].BuildWcsMappingGrid(reference));
    for (std::int32_t i = 0; i < size.rows; ++i)
      for (std::int32_t j = 0; j < size.columns; ++j) {
        const std::size_t at = static_cast<std::size_t>(i) * size.columns + j;
        EXPECT_NEAR(frames[l].grids.mapGridX[at], 5 * j + shifts[l].dx, 2e-3) << l;
        EXPECT_NEAR(frames[l].grids.mapGridY[at], 5 * i + shifts[l].dy, 2e-3) << l;
        EXPECT_EQ(frames[0].grids.drizzleGridX[l * size.nodes() + at],
                  frames[l].grids.mapGridX[at]);
        EXPECT_EQ(frames[0].grids.drizzleGridY[l * size.nodes() + at],
                  frames[l].grids.mapGridY[at]);
      }
  }
  for (std::size_t at = 3 * size.nodes(); at < 4 * size.nodes(); ++at)
    ASSERT_TRUE(std::isnan(frames[0].grids.drizzleGridX[at]));  // no plate solution
  ImgFrame unsolved;
  unsolved.SetSize(kW, kH);
  EXPECT_FALSE(BuildDrizzleGrids(unsolved, frames[0], set, 2));
}

// The WCS resampling op reads the mapping grid as built: a whole-pixel shift between the plate
// solutions moves the image by that shift.
TEST(ImgFrameGridsTest, WcsResamplingThroughTheMappingGridShiftsTheImage) {
  FrameOnTestSet s(1, kW, kH,
                   [](int, int x, int y) { return std::uint16_t(300 + 11 * x + 7 * y); });
  ImgFrame reference;
  reference.SetSize(kW, kH);
  Solve(reference, 0, 0);
  s.frame.SetSize(kW, kH);
  Solve(s.frame, 3.0, -2.0);
  ASSERT_TRUE(reference.BuildSkyCoordinateGrid());
  ASSERT_TRUE(s.frame.BuildWcsMappingGrid(reference));
  ComputeBuffer* in = s.frame.engine().BorrowBuffer(24, s.set.device.Frame(0));
  ComputeBuffer out(kW, kH, std::span<const std::uint16_t>());
  const GridSize size = s.frame.coordinateGridSize();
  WcsResampleRequest r;
  r.input = in, r.output = &out, r.width = kW, r.height = kH;
  r.gridX = s.frame.grids.mapGridX, r.gridY = s.frame.grids.mapGridY;
  r.gridWidth = size.columns, r.gridHeight = size.rows, r.gridStep = s.frame.gridStep;
  ASSERT_TRUE(s.frame.AlignWcsOnDevice(r));
  for (int y = 2; y < kH - 2; ++y)
    for (int x = 0; x < kW - 3; ++x) {
      const int expected = 300 + 11 * (x + 3) + 7 * (y - 2);
      ASSERT_NEAR(s.Out(&out, x, y), expected, 1) << x << ", " << y;
    }
}
