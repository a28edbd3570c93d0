#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "reports/ui/modify_observation_dlg.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using varnu::test::kSide;
using varnu::test::Viewer;

constexpr int kMoveCheck = 1204, kApply = 1002, kRecalculate = 1003;

TEST(ImgViewerModifyObsUiTest, OpeningReplacesTheWindowAndHandsItThePosition) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  EXPECT_EQ(d.ModifyObservationWindow(), nullptr);
  d.OpenModifyObservation(10.5, 20.25);
  CModifyObservationDlg* first = d.ModifyObservationWindow();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetParentWindow(), &d);
  EXPECT_EQ(first->ActivePosition(), (std::pair{10.5, 20.25}));
  d.OpenModifyObservation(3.0, 4.0);
  CModifyObservationDlg* second = d.ModifyObservationWindow();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ActivePosition(), (std::pair{3.0, 4.0}));
  second->SendCommand(1041);
  EXPECT_EQ(d.ModifyObservationWindow(), nullptr);
}

TEST(ImgViewerModifyObsUiTest, ArrowButtonsNudgeThePositionOnlyWithTheMoveFlag) {
  const struct {
    bool moveFlag, flipHorizontal;
    int arrow;
    double dx, dy;
    int centreDx, centreDy;
  } cases[] = {
      {true, false, kArrowUp, 0.0, -0.1, 0, 0},   {true, false, kArrowDown, 0.0, 0.1, 0, 0},
      {true, false, kArrowLeft, -0.1, 0.0, 0, 0}, {true, false, kArrowRight, 0.1, 0.0, 0, 0},
      {true, true, kArrowLeft, 0.1, 0.0, 0, 0},  // display left is image right
      {false, false, kArrowUp, 0.0, 0.0, 0, -1},  {false, false, kArrowRight, 0.0, 0.0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrow);
    Viewer v;
    CImgViewerDlg& d = *v.dlg;
    d.transformSettings.flipHorizontal = c.flipHorizontal ? 1 : 0;
    d.SetCentre(kSide / 2, kSide / 2);
    d.OpenModifyObservation(20.0, 30.0);
    CModifyObservationDlg* window = d.ModifyObservationWindow();
    ASSERT_TRUE(window);
    if (window->MoveWithArrows() != c.moveFlag) window->SendCommand(kMoveCheck);
    d.SendCommand(c.arrow);
    const auto p = window->ActivePosition();
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->first, 20.0 + c.dx, 1e-9);
    EXPECT_NEAR(p->second, 30.0 + c.dy, 1e-9);
    EXPECT_EQ(d.centreX, kSide / 2 + c.centreDx);
    EXPECT_EQ(d.centreY, kSide / 2 + c.centreDy);
  }
}

TEST(ImgViewerModifyObsUiTest, AClosedWindowNoLongerTakesTheArrows) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  d.SetCentre(kSide / 2, kSide / 2);
  d.OpenModifyObservation(20.0, 30.0);
  ASSERT_TRUE(d.ModifyObservationWindow()->MoveWithArrows());
  d.ModifyObservationWindow()->SendCommand(platform::ui::IDCANCEL);
  d.SendCommand(kArrowDown);
  EXPECT_EQ(d.centreY, kSide / 2 + 1);
}

TEST(ImgViewerModifyObsUiTest, TheViewShowsTheHeldPositionAsAGreenCross) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  const auto greenPixels = [&] {
    const QImage image = d.View().GetWidget()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 255, 0)) ++count;
    return count;
  };
  const int before = greenPixels();
  for (int command : {1041, kApply}) {
    d.OpenModifyObservation(kSide / 2.0, kSide / 2.0);
    EXPECT_GT(greenPixels(), before);
    d.ModifyObservationWindow()->SendCommand(command);
    EXPECT_EQ(greenPixels(), before) << command;
  }
  // Not over a blink frame.
  const std::vector<std::uint16_t> blink(kSide * kSide, 100);
  d.layers.blinking = true;
  d.layers.blinkPixels = blink;
  d.OpenModifyObservation(kSide / 2.0, kSide / 2.0);
  EXPECT_EQ(greenPixels(), before);
  d.layers.blinking = false;
  d.layers.blinkPixels = {};
}

TEST(ImgViewerModifyObsUiTest, RemeasuringWithoutTheObservationListChangesNothing) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  for (int mode : {0, 1, 2}) {
    double x = 5.5, y = 6.5;
    EXPECT_FALSE(d.RemeasureObservation(mode, x, y)) << mode;
    EXPECT_EQ(x, 5.5);
    EXPECT_EQ(y, 6.5);
  }
  for (int command : {kApply, kRecalculate}) {
    d.OpenModifyObservation(7.0, 8.0);
    d.ModifyObservationWindow()->SendCommand(command);
    EXPECT_EQ(d.ModifyObservationWindow(), nullptr) << command;
  }
}

}  // namespace
