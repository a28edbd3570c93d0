/*
 * Checks the drag box functions against a plot whose tick span equals its rectangle, which makes
 * 10 pixels one data unit on both axes in the read-out test.
 */
#include "charts/graph_drag_box.h"

#include <gtest/gtest.h>

namespace {

GraphLayout Plot() {
  GraphLayout l;
  l.left = 50;
  l.right = 450;
  l.top = 40;
  l.bottom = 340;
  l.firstXTick = 50;
  l.lastXTick = 450;
  l.topYTick = 40;
  l.bottomYTick = 340;
  return l;
}

TEST(GraphDragBoxTest, EdgesStayOnePixelInsideThePlot) {
  const GraphLayout l = Plot();
  // The second corner lies above and to the left of the first, so this also checks that the edges
  // get sorted.
  const BoxEdges inside = ClampedBoxEdges({true, 300, 200, 100, 60}, l);
  EXPECT_EQ(inside.left, 100);
  EXPECT_EQ(inside.right, 300);
  EXPECT_EQ(inside.top, 60);
  EXPECT_EQ(inside.bottom, 200);
  const BoxEdges past = ClampedBoxEdges({true, 10, 0, 900, 700}, l);
  EXPECT_EQ(past.left, 51);
  EXPECT_EQ(past.right, 449);
  EXPECT_EQ(past.top, 41);
  EXPECT_EQ(past.bottom, 339);
}

TEST(GraphDragBoxTest, ReadOutGivesTheBoxInDataUnits) {
  GraphSettings s;
  s.xMin = 0.0;
  s.xMax = 40.0;  // 10 pixels a unit
  s.yMin = 0.0;
  s.yMax = 30.0;
  s.lineIntercept = 2.3456;
  const GraphLayout l = Plot();
  // The bottom edge 250 is 210 of 300 pixels down, which leaves 0.3 of 30, so YStart is 9.
  // Inverted, the same edge reads 0.7 of 30, or 21.
  const GraphDragBox box{true, 150, 100, 250, 250};
  EXPECT_EQ(DragBoxReadOut(s, l, box),
            "    Line=[2.35]\r\nImgStart=[10.0]\r\n ImgStop=[20.0]\r\n  YStart=[9.0]\r\n"
            "   YStop=[24.0]\r\nY_Extent=[15.00]");
  s.yInverted = true;  // YStart is then the higher value
  EXPECT_NE(DragBoxReadOut(s, l, box).find("  YStart=[21.0]\r\n   YStop=[6.0]"), std::string::npos);
}

TEST(GraphDragBoxTest, ReadOutGoesRightThenLeftThenAbove) {
  const GraphLayout l = Plot();
  const TextSize text{100, 80};  // a box of 114 x 94
  struct Case {
    BoxEdges box;
    BoxEdges expected;
  } const cases[] = {
      {{100, 200, 150, 260}, {157, 200, 271, 294}},
      {{330, 200, 400, 260}, {209, 200, 323, 294}},
      {{60, 200, 400, 260}, {60, 99, 174, 193}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.left);
    const BoxEdges r = PlaceReadOut(c.box, text, l);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

}  // namespace
