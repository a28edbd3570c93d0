#include "viewer/view_mouse.h"

#include <gtest/gtest.h>

namespace {

bool Same(std::optional<FramePixel> a, std::optional<FramePixel> b) {
  return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
}

TEST(ViewMouse, ViewPixelsConvertToDisplayPixelsAndBack) {
  struct Case {
    std::int32_t zoom, px, py;
    FramePixel display;
  };
  // Centre (100, 50) in a 512 x 400 view.
  const Case cases[] = {
      {32, 256, 200, {100, 50}}, {32, 0, 0, {-156, -150}}, {64, 256, 200, {100, 50}},
      {64, 0, 0, {-28, -50}},    {16, 3, 1, {-406, -348}}, {128, 300, 220, {111, 55}},
      {0, 0, 0, {-156, -150}},  // a zoom below 1 counts as 1x
  };
  for (const Case& c : cases) {
    const ViewPlacement v{512, 400, c.zoom, {100, 50}};
    EXPECT_TRUE(Same(ViewToDisplayPixel(v, c.px, c.py), c.display)) << c.zoom << " " << c.px;
  }
  const ViewPlacement v{512, 400, 64, {100, 50}};
  EXPECT_TRUE(Same(DisplayToViewPixel(v, {100, 50}), FramePixel{256, 200}));
  EXPECT_TRUE(Same(DisplayToViewPixel(v, {110.5, 40}), FramePixel{277, 180}));
}

TEST(ViewMouse, DraggingPansOnceBeyondOneImagePixel) {
  struct Case {
    std::int32_t zoom, dx, dy;
    std::optional<FramePixel> pan;
  };
  const Case cases[] = {
      {16, 1, 0, FramePixel{2, 0}}, {32, 1, 1, std::nullopt},
      {32, 2, 0, FramePixel{2, 0}}, {32, 0, -3, FramePixel{0, -3}},
      {1024, 8, 8, std::nullopt},   {1024, 16, 0, FramePixel{2, 0}},
      {128, 7, 0, std::nullopt},    {128, 8, 12, FramePixel{2, 3}},
      {0, 2, 0, FramePixel{2, 0}},  {-32, 0, 3, FramePixel{0, 3}},
  };
  for (const Case& c : cases) {
    ViewMouse m;
    m.ButtonDown(100, 100);
    EXPECT_TRUE(Same(m.DragTo(c.zoom, 100 + c.dx, 100 + c.dy), c.pan)) << c.zoom << " " << c.dx;
    EXPECT_EQ(m.panned, c.pan.has_value());
    EXPECT_EQ(m.lastMouseX, c.pan ? 100 + c.dx : 100);
  }
  ViewMouse up;
  EXPECT_FALSE(up.DragTo(32, 50, 50));
}

TEST(ViewMouse, WheelStepsArePacedAndBounded) {
  ViewMouse m;
  EXPECT_TRUE(m.AcceptWheel(1000));
  EXPECT_FALSE(m.AcceptWheel(1010));
  EXPECT_FALSE(m.AcceptWheel(1014));
  EXPECT_TRUE(m.AcceptWheel(1015));
  EXPECT_EQ(WheelZoomPosition(5, 0, 10, 120), 6);
  EXPECT_EQ(WheelZoomPosition(5, 0, 10, -120), 4);
  EXPECT_EQ(WheelZoomPosition(0, 0, 10, 0), std::nullopt);
  EXPECT_EQ(WheelZoomPosition(10, 0, 10, 120), std::nullopt);
  EXPECT_EQ(WheelRow(4, 5, 120), 0);
  EXPECT_EQ(WheelRow(0, 5, -120), 4);
  EXPECT_EQ(WheelRow(2, 5, 120), 3);
}

TEST(ViewMouse, ShiftClickWithoutDragGivesASixPixelBoxDrawnAtTheClick) {
  ViewMouse m;
  BeginSelectionBox(m.box, 20.25, 30.75);
  m.ButtonUp();
  EXPECT_TRUE(m.box.active && m.box.complete);
  EXPECT_DOUBLE_EQ(m.box.endX - m.box.startX, 6);
  EXPECT_DOUBLE_EQ(m.box.endY - m.box.startY, 6);
  EXPECT_DOUBLE_EQ(m.box.startX, 17.25);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.box.cornerX[i], 20);
    EXPECT_EQ(m.box.cornerY[i], 31);
  }
  // A dragged box keeps its extent and has its corners on whole pixels.
  BeginSelectionBox(m.box, 10.4, 10.6);
  ExtendSelectionBox(m.box, 4.2, 15.5);
  m.ButtonUp();
  EXPECT_DOUBLE_EQ(m.box.startX, 10.4);
  const double xs[4] = {4, 10, 10, 4}, ys[4] = {11, 11, 16, 16};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.box.cornerX[i], xs[i]);
    EXPECT_EQ(m.box.cornerY[i], ys[i]);
  }
}

TEST(ViewMouse, RulerPlacementTakesTwoClicksAndSurvivesAPan) {
  ViewMouse m;
  m.markerDragActive = true;
  m.dragMarker = DragMarker::kMarker1;
  m.ButtonDown(0, 0);
  EXPECT_EQ(m.PlacementButtonUp(), PlacementStep::kStartMarker2);
  m.ButtonDown(0, 0);
  m.DragTo(32, 10, 0);
  EXPECT_EQ(m.PlacementButtonUp(), PlacementStep::kKeepMarker);
  EXPECT_EQ(m.tailStage, 1);
  m.ButtonDown(10, 0);
  EXPECT_EQ(m.PlacementButtonUp(), PlacementStep::kEnd);
  EXPECT_FALSE(m.markerDragActive);
  EXPECT_EQ(m.tailStage, 0);
  EXPECT_EQ(m.dragMarker, DragMarker::kNone);
}

}  // namespace
