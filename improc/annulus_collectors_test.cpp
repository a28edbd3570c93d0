#include "improc/annulus_collectors.h"

#include <gtest/gtest.h>

#include "improc/test_frames.h"

using varnu::test::TestFrame;

namespace {

// A pixel's value names its position: 100 x column + row, plus 1 so that none is 0.
TestFrame Positions() {
  return TestFrame(40, 40, [](int x, int y) { return 100 * x + y + 1; });
}
double At(int x, int y) {
  return 100 * x + y + 1;
}

constexpr AnnulusOptions kWhole{true, false, 0};

TEST(AnnulusCollectorsTest, CircleWalksColumnsThenRowsWithinTheRing) {
  ValueList out = {42};
  CollectAnnulusPixels(Positions().view(), 10, 10, 0, 1, out, kWhole);
  EXPECT_EQ(out, (ValueList{At(9, 10), At(10, 9), At(10, 10), At(10, 11), At(11, 10)}));
  CollectAnnulusPixels(Positions().view(), 10, 10, 2, 2, out, kWhole);
  EXPECT_EQ(out.size(), 4u);  // only the four axis points lie at distance 2
  CollectAnnulusPixels(Positions().view(), 10, 10, 0, -1, out, kWhole);
  EXPECT_TRUE(out.empty());
}

TEST(AnnulusCollectorsTest, RingsCutByTheFrameKeepOnlyTheirPixelsInside) {
  struct Case {
    int cx, cy, inner, outer;
  };
  for (const Case c : {Case{1, 38, 2, 3}, {0, 0, 0, 4}, {39, 20, 3, 6}, {20, 1, 5, 5}}) {
    ValueList expected;
    for (int x = c.cx - c.outer; x <= c.cx + c.outer; ++x)
      for (int y = c.cy - c.outer; y <= c.cy + c.outer; ++y) {
        const int d2 = (x - c.cx) * (x - c.cx) + (y - c.cy) * (y - c.cy);
        if (x >= 0 && x < 40 && y >= 0 && y < 40 && d2 >= c.inner * c.inner &&
            d2 <= c.outer * c.outer)
          expected.push_back(At(x, y));
      }
    ValueList out;
    CollectAnnulusPixels(Positions().view(), c.cx, c.cy, c.inner, c.outer, out, kWhole);
    EXPECT_EQ(out, expected) << c.cx << "," << c.cy << " " << c.inner << ".." << c.outer;
  }
}

TEST(AnnulusCollectorsTest, QuadrantChoiceAndZeroExclusion) {
  // Quadrant averages: upper left 10, lower left 40, upper right 20, lower right 30.
  TestFrame frame(21, 21, [](int x, int y) {
    if (x < 10) return y < 10 ? 10 : 40;
    return y < 10 ? 20 : 30;
  });
  ValueList out;
  CollectAnnulusPixels(frame.view(), 10, 10, 3, 5, out, {true, true, 0});
  ASSERT_FALSE(out.empty());
  for (double v : out) EXPECT_EQ(v, 10);
  CollectAnnulusPixels(frame.view(), 10, 10, 3, 5, out, {true, true, 1});
  ASSERT_FALSE(out.empty());
  for (double v : out) EXPECT_EQ(v, 20);

  frame.at(7, 7) = 0;
  CollectAnnulusPixels(frame.view(), 10, 10, 0, 5, out, {true, false, 0});
  const std::size_t withoutZeros = out.size();
  CollectAnnulusPixels(frame.view(), 10, 10, 0, 5, out, {false, false, 0});
  EXPECT_EQ(out.size(), withoutZeros + 1);

  // The upper left quadrant lies outside the frame: average 0, chosen, nothing collected.
  CollectAnnulusPixels(frame.view(), 0, 0, 1, 3, out, {true, true, 0});
  EXPECT_TRUE(out.empty());
}

// Shapes are centred on pixel (10, 10), whose centre is (10.5, 10.5).
TEST(AnnulusCollectorsTest, EllipseAndRectangleRingsWithMirrors) {
  ValueList out;
  // Semi-axes 1 inside, 2 outside: ring offsets (1,0), (2,0), (0,1), (1,1), (0,2), each
  // mirrored to (L,E), (L,-E), (-L,-E), (-L,E).
  CollectEllipticalAnnulusPixels(Positions().view(), 10.5, 10.5, 1, 1, 0, 1, 0, out, kWhole);
  const ValueList expected = {At(11, 10), At(11, 10), At(9, 10),  At(9, 10),  At(12, 10),
                              At(12, 10), At(8, 10),  At(8, 10),  At(10, 11), At(10, 9),
                              At(10, 9),  At(10, 11), At(11, 11), At(11, 9),  At(9, 9),
                              At(9, 11),  At(10, 12), At(10, 8),  At(10, 8),  At(10, 12)};
  EXPECT_EQ(out, expected);
  CollectRectangularAnnulusPixels(Positions().view(), 10.5, 10.5, 1, 1, 0, 1, 0, out, kWhole);
  EXPECT_EQ(out.size(), 8u * 4u);  // every offset of the 3 x 3 quarter but (0, 0)

  // A quarter turn maps (u, v) to (-v, u). Ring offsets (2,0), (0,1), (1,1); their
  // (-L, E) mirrors land lowest, at (10,8), (9,10), (9,9).
  CollectEllipticalAnnulusPixels(Positions().view(), 10.5, 10.5, 2, 1, 0, 0.5, 90, out,
                                 {true, true, 0});
  EXPECT_EQ(out, (ValueList{At(10, 8), At(9, 10), At(9, 9)}));
}

TEST(AnnulusCollectorsTest, QuadrantSelectionOrderAndTies) {
  const std::array<ValueList, 4> lists = {ValueList{5, 5}, ValueList{2}, ValueList{1, 3},
                                          ValueList{9}};
  const std::array<double, 4> sums = {10, 2, 4, 9};
  ValueList out = {1};
  SelectQuadrantSamples({true, true, 0}, lists, sums, out);
  EXPECT_EQ(out, (ValueList{1, 2}));
  out.clear();
  SelectQuadrantSamples({true, true, 3}, lists, sums, out);  // tie: the later stays second
  EXPECT_EQ(out, (ValueList{1, 3}));
  out.clear();
  SelectQuadrantSamples({true, false, 1}, lists, sums, out);
  EXPECT_EQ(out, (ValueList{5, 5}));
  const std::array<ValueList, 4> withEmpty = {ValueList{5}, ValueList{}, ValueList{1},
                                              ValueList{3}};
  out.clear();
  SelectQuadrantSamples({true, true, 0}, withEmpty, {5, 0, 1, 3}, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
