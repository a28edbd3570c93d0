/*
 * Checks the grid, the correction and the two-pass fit against offsets known in advance. The first
 * two tests build grids by hand, from shifted pairs or from chosen cell values. The last one draws
 * a synthetic star field, moves the target stars by a fixed sub-pixel shift and follows both
 * passes through a matching callback that records what it is given.
 */
#include "astrometry/local_distortion_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "improc/test_frames.h"

namespace {

using varnu::test::TestFrame;

// A root over w x h whose fit moves every position by (sx, sy).
LocalCorrectionGrid ShiftedGrid(std::int32_t w, std::int32_t h, std::int32_t pairs, double sx,
                                double sy) {
  LocalCorrectionGrid grid;
  grid.width = w;
  grid.height = h;
  grid.root = LocalFitNode(0, w, 0, h);
  for (std::int32_t k = 0; k < pairs; ++k) {
    // The factor 7 modulo 11 scatters the rows (0, 7, 3, 10, ...), so the points are not on one
    // line, which would leave the affine part of the spline undetermined.
    const Point3 reference{37.0 + 97.0 * k, 23.0 + 61.0 * ((k * 7) % 11), 0.0};
    grid.root.AddPair({reference.x + sx, reference.y + sy, 0.0}, reference);
  }
  // With fewer than 160 pairs this leaves the root whole, so one spline covers the frame.
  grid.root.Subdivide(4);
  grid.root.Fit();
  return grid;
}

struct Star {
  double x, y;  // pixel index of the Gaussian's centre
};

std::vector<Star> Lattice() {
  std::vector<Star> stars;
  // Stars stand about 40 px apart, and the small slant gives them differing sub-pixel fractions
  // for the centroids to recover.
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      stars.push_back({20.0 + 40 * j + 0.1 * i, 22.0 + 40 * i + 0.07 * j});
  return stars;
}

TestFrame Sky(const std::vector<Star>& stars) {
  return TestFrame(300, 300, [&](int x, int y) {
    double v = 100.0;
    for (const Star& s : stars) {
      const double r2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
      // Sigma is 1.5 px. Cutting at a radius of 10 px loses nothing, as the Gaussian has dropped
      // far below one count there, and neighbouring stars do not overlap.
      if (r2 < 100.0) v += 20000.0 * std::exp(-r2 / (2 * 1.5 * 1.5));
    }
    return std::lround(v);
  });
}

}  // namespace

TEST(LocalDistortionFitTest, GridCellsCarryTheFittedOffsets) {
  struct Case {
    std::int32_t pairs;
    bool flip;
    double ox, oy;
  };
  // Four pairs are one short of a fit, so the last case expects zero offsets although its pairs
  // are shifted.
  const Case cases[] = {{9, false, 1.5, -2.0}, {9, true, -1.5, 2.0}, {4, false, 0.0, 0.0}};
  for (const Case& c : cases) {
    LocalCorrectionGrid grid = ShiftedGrid(1000, 700, c.pairs, 1.5, -2.0);
    grid.Sample(c.flip);
    EXPECT_EQ(grid.columns, 31);
    EXPECT_EQ(grid.rows, 21);
    EXPECT_EQ(grid.cellSize, 32);
    ASSERT_EQ(grid.offsetX.size(), 31u * 21u);
    for (std::size_t k = 0; k < grid.offsetX.size(); ++k) {
      ASSERT_NEAR(grid.offsetX[k], c.ox, 1e-4) << c.pairs << " cell " << k;
      ASSERT_NEAR(grid.offsetY[k], c.oy, 1e-4) << c.pairs << " cell " << k;
    }
  }
}

TEST(LocalDistortionFitTest, CorrectionUsesTheNearestCellAndTheTransform) {
  LocalCorrectionGrid grid;
  grid.width = 96;
  grid.height = 64;
  grid.Sample(false);  // no pairs: 3 x 2 cells of zero offsets
  ASSERT_EQ(grid.offsetX.size(), 6u);
  // Each cell gets its own pair of offsets, so a wrong cell shows up in the corrected position.
  for (std::size_t k = 0; k < 6; ++k) {
    grid.offsetX[k] = static_cast<float>(k);
    grid.offsetY[k] = 10.0f * k;
  }
  const RotationShift t{0.1, 2.0, -3.0};
  struct Case {
    double tx, ty;
    std::size_t cell;
  };
  // For (15.9, 16) the column is 15 / 32 + 0.5 = 0.97, so 0, and the row is 1.0, so 1: cell 1 * 3
  // + 0 = 3. The last three cases run off the grid or past its last centre and test the clamp or
  // the lower edge.
  const Case cases[] = {{0.0, 0.0, 0},   {47.0, 10.0, 1}, {15.9, 16.0, 3},
                        {95.9, 63.9, 5}, {-5.0, -5.0, 0}, {500.0, 1.0, 2}};
  std::vector<DistortionStar> stars;
  // The position differs from the transformed one by (1, -2), so using one in place of the other
  // would fail.
  for (const Case& c : cases) stars.push_back({c.tx + 1, c.ty - 2, c.tx, c.ty, 0, 0, 0});
  ApplyLocalCorrection(stars, t, grid.width, grid.height, grid);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const DistortionStar& s = stars[i];
    const PixelPosition expected = ApplyRotationShift(t, 96, 64, s.x - grid.offsetX[cases[i].cell],
                                                      s.y - grid.offsetY[cases[i].cell]);
    EXPECT_DOUBLE_EQ(s.correctedX, expected.x) << i;
    EXPECT_DOUBLE_EQ(s.correctedY, expected.y) << i;
  }
  // T itself: a shift without rotation, and a quarter turn about the centre of pixel (50, 50).
  const PixelPosition shifted = ApplyRotationShift({0.0, 2.0, -3.0}, 96, 64, 10.0, 20.0);
  EXPECT_DOUBLE_EQ(shifted.x, 12.0);
  EXPECT_DOUBLE_EQ(shifted.y, 17.0);
  const PixelPosition turned =
      ApplyRotationShift({std::numbers::pi / 2, 0, 0}, 100, 100, 60.5, 50.5);
  // The centre is (50.5, 50.5), so u = 10 and v = 0; a quarter turn gives (50.5, 50.5 - 10).
  EXPECT_NEAR(turned.x, 50.5, 1e-12);
  EXPECT_NEAR(turned.y, 40.5, 1e-12);
}

TEST(LocalDistortionFitTest, TwoPassesPairRefinedReferenceStars) {
  const std::vector<Star> truth = Lattice();
  const TestFrame reference = Sky(truth);
  const double shiftX = 0.7, shiftY = -0.4;
  const auto makeStars = [&] {
    std::vector<DistortionStar> stars;
    for (std::size_t k = 0; k < truth.size(); ++k) {
      const double x = truth[k].x - shiftX, y = truth[k].y - shiftY;
      // Indices 3, 13, 23, 33 and 43 are flagged, which leaves 44 of the 49 stars to be paired.
      stars.push_back({x, y, x, y, 0, 0, k % 10 == 3 ? 1 : 0});
    }
    return stars;
  };
  for (const bool flip : {false, true}) {
    std::vector<DistortionStar> stars = makeStars();
    std::vector<std::int32_t> calls(2, 0);
    std::vector<DistortionStar> seenInPass1;
    const ReferenceMatch match = [&](std::int32_t pass,
                                     const DistortionStar& s) -> std::optional<PixelPosition> {
      EXPECT_EQ(s.flag, 0);
      ++calls[pass];
      if (pass == 1) seenInPass1.push_back(s);
      // Refined positions lie 0.5 above the pixel index, so pass 1 takes that off again before
      // comparing with the truth. Pass 0 starts about 0.8 px away, well inside its radius of 30.
      // With flip the correction goes the other way and leaves x 2.4 px and y 0.2 px off, still
      // inside the radius of 3.
      const double px = pass == 0 ? s.transformedX : s.correctedX - 0.5;
      const double py = pass == 0 ? s.transformedY : s.correctedY - 0.5;
      for (const Star& r : truth)
        if (std::hypot(r.x - px, r.y - py) < (pass == 0 ? 30.0 : 3.0))
          return PixelPosition{std::round(r.x), std::round(r.y)};
      return std::nullopt;
    };
    const auto grids = FitLocalDistortion(stars, match, reference.view(), 300, 300, {}, flip);
    const std::size_t used = std::count_if(stars.begin(), stars.end(),
                                           [](const DistortionStar& s) { return s.flag == 0; });
    EXPECT_EQ(calls[0], static_cast<std::int32_t>(used));
    EXPECT_EQ(calls[1], static_cast<std::int32_t>(used));
    for (const LocalCorrectionGrid& grid : grids) {
      ASSERT_EQ(grid.root.referencePoints().size(), used);
      for (const Point3& r : grid.root.referencePoints()) {
        const auto nearest = std::min_element(truth.begin(), truth.end(), [&](auto& a, auto& b) {
          return std::hypot(a.x - r.x, a.y - r.y) < std::hypot(b.x - r.x, b.y - r.y);
        });
        EXPECT_NEAR(r.x, nearest->x + 0.5, 0.05);
        EXPECT_NEAR(r.y, nearest->y + 0.5, 0.05);
      }
      // Offsets of target from refined reference positions, within the star field.
      const double sign = flip ? -1.0 : 1.0;
      // Row 4, column 4 of the 9 x 9 grid, centred on (144, 144) and so surrounded by stars.
      // Without flip its offsets are -0.7 - 0.5 = -1.2 and 0.4 - 0.5 = -0.1.
      const std::size_t mid = static_cast<std::size_t>(grid.rows / 2) * grid.columns + 4;
      EXPECT_NEAR(grid.offsetX[mid], sign * (-shiftX - 0.5), 0.05);
      EXPECT_NEAR(grid.offsetY[mid], sign * (-shiftY - 0.5), 0.05);
    }
    // The second pass matched by the positions corrected with the first grid.
    std::vector<DistortionStar> expected = makeStars();
    ApplyLocalCorrection(expected, {}, 300, 300, grids[0]);
    // The callback saw unflagged stars only, in their original order, so dropping the flagged ones
    // lines the two lists up by index.
    std::erase_if(expected, [](const DistortionStar& s) { return s.flag != 0; });
    ASSERT_EQ(seenInPass1.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_DOUBLE_EQ(seenInPass1[i].correctedX, expected[i].correctedX);
      EXPECT_DOUBLE_EQ(seenInPass1[i].correctedY, expected[i].correctedY);
    }
  }
}
