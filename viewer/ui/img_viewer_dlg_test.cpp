#include "viewer/ui/img_viewer_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "foundation/printf_text.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "platform/ui/menu.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/viewer_coordinates.h"

namespace {

using namespace platform::ui;

constexpr QRgb kBoxColour = 0xFFFF9600u;

using varnu::test::kSide;
using varnu::test::Viewer;

TEST(ImgViewerUiTest, OpensOnTheLoadedSetWithTheStoredView) {
  varnu::test::ExpectTemplateTextsFit(kImgViewerTemplate);
  ImgViewerSettings stored;
  stored.zoom = 1024;
  stored.contrast = -300;
  stored.crosshair = 2;
  stored.rawMagnitudes = 1;
  Viewer v(&stored);
  CImgViewerDlg& d = *v.dlg;
  EXPECT_EQ(d.GetWindowText(), "Image Viewer");
  for (int box : {kCrosshairInfo, kCursorStatus}) {
    const auto format = d.Item<platform::ui::CRichEditCtrl>(box)->GetDefaultCharFormat();
    EXPECT_EQ(format.face, "Consolas") << box;
    EXPECT_EQ(format.heightTwips, 200) << box;
  }
  EXPECT_EQ(d.frameWidth, kSide);
  EXPECT_EQ(d.centreX, kSide / 2);
  EXPECT_EQ(d.centreY, kSide / 2);
  EXPECT_EQ(v.Slider(kHorizontalSlider).GetRangeMax(), kSide - 1);
  EXPECT_EQ(v.Slider(kVerticalSlider).GetPos(), kSide / 2);
  EXPECT_EQ(v.Slider(kZoomSlider).GetPos(), 10);
  EXPECT_EQ(v.Slider(kContrastSlider).GetPos(), 700);
  EXPECT_EQ(d.GetDlgItemText(kZoomGroup), "Zoom Factor (32x)");
  auto* zoomGroup = qobject_cast<QGroupBox*>(d.GetDlgItem(kZoomGroup)->GetWidget());
  ASSERT_NE(zoomGroup, nullptr);
  EXPECT_EQ(zoomGroup->title().toStdString(), "Zoom Factor (32x)");  // the caption shown
  EXPECT_EQ(d.GetDlgItemText(kContrastGroup), "Contrast (-300)");
  auto* combo = d.Item<CComboBox>(kCrosshairCombo);
  EXPECT_EQ(combo->GetCount(), 8);
  EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "Crosshairs: 3x3");
  EXPECT_TRUE(d.GetMenu()->IsMenuItemChecked(33713));  // magnitudes calibrated after a load
  EXPECT_TRUE(d.GetMenu()->IsMenuItemChecked(34082));
  EXPECT_FALSE(d.GetMenu()->IsMenuItemChecked(kCmdLargeView));
  EXPECT_FALSE(d.Item<CWnd>(kCursorStatus)->IsWindowVisible());
  EXPECT_NE(d.GetDlgItemText(kCrosshairInfo).find("Pixel=(32, 32)"), std::string::npos);
}

TEST(ImgViewerUiTest, SlidersSetTheViewAndADragIsSavedByTheTimer) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  v.Scroll(kZoomSlider, 7);
  v.Scroll(kContrastSlider, 1500);
  v.Scroll(kIntensitySlider, 900);
  v.Scroll(kHorizontalSlider, 10);
  v.Scroll(kVerticalSlider, 20);
  EXPECT_EQ(d.settings.zoom, 128);
  EXPECT_EQ(d.settings.contrast, 500);
  EXPECT_EQ(d.settings.intensity, -100);
  EXPECT_EQ(d.centreX, 10);
  EXPECT_EQ(d.centreY, 20);
  EXPECT_EQ(d.GetDlgItemText(kZoomGroup), "Zoom Factor (4x)");
  EXPECT_EQ(d.GetDlgItemText(kContrastGroup), "Contrast (500)");
  EXPECT_EQ(d.GetDlgItemText(kIntensityGroup), "Intensity (-100)");
  EXPECT_FALSE(std::filesystem::exists(v.SettingsFile()));
  d.OnTimer(kTimerSaveSettings);
  EXPECT_EQ(v.Stored().contrast, 500);
  EXPECT_EQ(v.Stored().zoom, 128);

  // Double clicks put each slider back and save the record.
  for (int id :
       {kZoomSlider, kContrastSlider, kIntensitySlider, kHorizontalSlider, kVerticalSlider})
    d.OnSliderDoubleClick(id);
  EXPECT_EQ(v.Slider(kZoomSlider).GetPos(), 5);
  EXPECT_EQ(v.Slider(kContrastSlider).GetPos(), 1000);
  EXPECT_EQ(d.centreX, kSide / 2);
  EXPECT_EQ(d.centreY, kSide / 2);
  EXPECT_EQ(v.Stored().zoom, 32);
  EXPECT_EQ(v.Stored().contrast, 0);
  EXPECT_EQ(v.Stored().intensity, 0);
}

TEST(ImgViewerUiTest, ArrowButtonsShowPicturesAndTheLeftOneMovesOnePixelRight) {
  Viewer v;
  for (int id : {kArrowUp, kArrowDown, kArrowLeft, kArrowRight}) {
    auto* button = qobject_cast<QAbstractButton*>(v.dlg->GetDlgItem(id)->GetWidget());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->text().isEmpty()) << id;
    EXPECT_FALSE(button->icon().isNull()) << id;
  }
  // 68 pixels apart in the template.
  EXPECT_EQ(v.dlg->GetDlgItem(kArrowRight)->GetWindowRect().left -
                v.dlg->GetDlgItem(kArrowLeft)->GetWindowRect().left,
            67);
}

TEST(ImgViewerUiTest, ArrowsMoveTheCentreWithinTheFrame) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  d.SetCentre(0, 0);
  d.SendCommand(kArrowUp);
  d.SendCommand(kArrowLeft);
  EXPECT_EQ(d.centreX, 0);
  EXPECT_EQ(d.centreY, 0);
  d.SendCommand(kArrowDown);
  d.SendCommand(kArrowRight);
  EXPECT_EQ(d.centreX, 1);
  EXPECT_EQ(d.centreY, 1);
  EXPECT_EQ(v.Slider(kVerticalSlider).GetPos(), 1);
  d.SetCentre(kSide - 1, kSide - 1);
  d.SendCommand(kArrowRight);
  d.SendCommand(kArrowDown);
  EXPECT_EQ(d.centreX, kSide - 1);
  EXPECT_EQ(d.centreY, kSide - 1);
}

TEST(ImgViewerUiTest, ArrowsLeaveTheFrameWhileTheViewIsRotatedNorthUp) {
  Viewer v(nullptr, true);
  CImgViewerDlg& d = *v.dlg;
  d.transformSettings.rotate = 1;
  d.SetCentre(0, 0);
  d.SendCommand(kArrowUp);
  d.SendCommand(kArrowLeft);
  EXPECT_EQ(d.centreY, -1);
  EXPECT_EQ(d.centreX, -1);
}

TEST(ImgViewerUiTest, TheCompassFollowsThePlateSolutionAndTheAppliedTransform) {
  for (bool solved : {false, true}) {
    Viewer v(nullptr, solved);
    CImgViewerDlg& d = *v.dlg;
    EXPECT_EQ(d.panels.wcsAvailable, solved ? 1 : 0);
    if (!solved) {
      for (const std::string* text :
           {&d.panels.plateScaleText, &d.panels.cameraFov, &d.panels.orientationText})
        EXPECT_EQ(*text, "-----");
      continue;
    }
    // One arcsecond pixels, 64 of them across.
    EXPECT_EQ(d.panels.plateScaleText, "1.00\"/px");
    EXPECT_NEAR(d.panels.plateScale, 1.0, 1e-6);
    EXPECT_EQ(d.panels.cameraFov, "1.1 x 1.1 arcmin");
    const std::optional<PlateOrientation> plate = FirstFrameOrientation(d.FrameAt(0));
    ASSERT_TRUE(plate);
    EXPECT_EQ(d.panels.fieldRotation, plate->rotation);
    EXPECT_EQ(d.panels.compassMirrored, plate->mirrored);
    EXPECT_GT(std::abs(std::remainder(d.panels.northAngle, 2 * std::numbers::pi)), 0.01);

    d.SetCentre(10, kSide / 2);
    TransformDisplaySettings northUp;
    northUp.rotate = 1;
    d.ApplyTransformSettings(northUp);
    EXPECT_EQ(d.transformSettings.rotate, 1);
    EXPECT_NEAR(std::remainder(d.panels.northAngle, 2 * std::numbers::pi), 0.0, 1e-9);
    TransformDisplaySettings flipped;
    flipped.flipHorizontal = 1;
    d.ApplyTransformSettings(flipped);
    EXPECT_EQ(d.panels.compassFlipX, 1);
    EXPECT_EQ(d.panels.compassFlipY, 0);
    EXPECT_EQ(d.panels.orientationText,
              PrintfText("[%.1f deg|ccd_flip=%i|img_flip_horz=1|img_flip_vert=0]", plate->rotation,
                         plate->mirrored ? 1 : 0));
    // The image point (10, 32) stays at the centre; flipped, the pixel right of it is 9.
    EXPECT_NE(d.GetDlgItemText(kCrosshairInfo).find("Pixel=(9, 32)"), std::string::npos);
  }
}

TEST(ImgViewerUiTest, ArrowKeysPanOneDisplayPixelAndAreSwallowed) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  struct Case {
    int key;
    int dx, dy;
  };
  for (const Case& c :
       {Case{VK_LEFT, -1, 0}, Case{VK_RIGHT, 1, 0}, Case{VK_UP, 0, -1}, Case{VK_DOWN, 0, 1}}) {
    d.SetCentre(10, 10);
    platform::Message down = platform::MakeMessage(WM_KEYDOWN, c.key);
    platform::Message up = platform::MakeMessage(WM_KEYUP, c.key);
    EXPECT_TRUE(d.PreTranslateMessage(down));
    EXPECT_TRUE(d.PreTranslateMessage(up));
    EXPECT_EQ(d.centreX, 10 + c.dx) << c.key;
    EXPECT_EQ(d.centreY, 10 + c.dy) << c.key;
  }
}

TEST(ImgViewerUiTest, LargeViewResizesTheWindowAndIsSaved) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  d.SendCommand(kCmdLargeView);
  EXPECT_EQ(d.GetWindowRect().Width(), 1033);
  EXPECT_EQ(d.GetWindowRect().Height(), 908);
  EXPECT_TRUE(d.GetMenu()->IsMenuItemChecked(kCmdLargeView));
  EXPECT_EQ(v.Stored().largeView, 1);
  d.SendCommand(kCmdLargeView);
  EXPECT_EQ(d.GetWindowRect().Width(), 777);
  EXPECT_EQ(d.GetWindowRect().Height(), 652);
  EXPECT_EQ(v.Stored().largeView, 0);
}

TEST(ImgViewerUiTest, ResizingRebuildsTheViewAtTheNewClientSize) {
  Viewer v;
  CImgViewCtrl& view = v.dlg->View();
  const QSize before = view.ViewImage().size();
  v.dlg->SetWindowPos(ZOrder::Keep, 0, 0, 900, 800, SWP_NOMOVE | SWP_NOZORDER);
  const Rect client = view.GetClientRect();
  EXPECT_NE(client.Width(), before.width());
  EXPECT_EQ(view.ViewImage().size(), QSize(client.Width(), client.Height()));
}

TEST(ImgViewerUiTest, LevelModeCommandsMoveTheCheckAndAreSaved) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  struct Case {
    int command;
    std::int32_t mode;
  };
  for (const Case c : {Case{kManualLevelsCommand, kManualLevels},
                       Case{kAutomaticLevelsCommand, kAutomaticLevels}}) {
    d.SendCommand(c.command);
    EXPECT_EQ(v.Stored().levelMode, c.mode);
    EXPECT_EQ(d.GetMenu()->IsMenuItemChecked(kManualLevelsCommand), c.mode == kManualLevels);
    EXPECT_EQ(d.GetMenu()->IsMenuItemChecked(kAutomaticLevelsCommand), c.mode == kAutomaticLevels);
  }
}

TEST(ImgViewerUiTest, WindowMessagesShowTheirBoxes) {
  Viewer v;
  varnu::test::MessageBoxRecorder boxes;
  struct Case {
    unsigned id;
    platform::WPARAM wParam;
    platform::LPARAM lParam;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {32774, 0, 0, "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB",
       "Error"},
      {32774, 0, 1, "Load process aborted by user", "Info"},
      {32771, 700, -1, "Video encoding successful", "Info"},
      {32771, 700, 3, "Video encoding failed", "Error"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    v.dlg->SendMessage(c.id, c.wParam, c.lParam);
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.text;
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, c.caption);
  }
  boxes.clear();
  v.dlg->SendMessage(32771, 5, -1);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ImgViewUiTest, PaintsWhatTheRendererDrawsAndBlanksLayerTwoWithoutStacks) {
  Viewer v;
  CImgViewCtrl& view = v.dlg->View();
  ViewRenderJob seen;
  view.SetRenderer([&](const ViewRenderJob& job) {
    seen = job;
    std::fill(job.buffer.begin(), job.buffer.end(), 0x00123456u | job.pixels[1]);
  });
  v.dlg->SetCentre(5, 6);
  EXPECT_EQ(seen.width, kSide);
  EXPECT_EQ(seen.centreX, 5);
  EXPECT_EQ(seen.centreY, 6);
  EXPECT_EQ(seen.viewWidth, view.GetClientRect().Width());
  EXPECT_EQ(seen.halfHeight, view.GetClientRect().Height() / 2);
  EXPECT_EQ(view.ViewImage().pixel(3, 3), 0xFF123457u);
  EXPECT_EQ(view.ViewImage().pixel(view.ViewWidth() / 2, view.ViewHeight() / 2), 0xFF123457u);
  EXPECT_EQ(view.ViewImage().pixel(view.ViewWidth() / 2, 3), 0xFFFF0000u);  // the crosshair

  v.dlg->settings.viewLayer = 2;
  view.Redraw();
  EXPECT_EQ(view.ViewImage().pixel(3, 3), 0xFF000000u);
  EXPECT_EQ(view.ViewImage().pixel(view.ViewWidth() / 2, 3), 0xFF000000u);  // no overlays
  bool red = false;
  for (int x = 0; x < view.ViewWidth() && !red; ++x)
    red = qRed(view.ViewImage().pixel(x, view.ViewHeight() / 2)) > 128;
  EXPECT_TRUE(red);
}

TEST(ImgViewUiTest, ShowsTheFrameThroughThePixelMapping) {
  Viewer v;  // frame 0 brightens row by row
  CImgViewCtrl& view = v.dlg->View();
  const int cx = view.ViewWidth() / 2, cy = view.ViewHeight() / 2;
  const QImage& image = view.ViewImage();
  // Off the crosshair lines through the centre.
  EXPECT_LT(qGray(image.pixel(cx + 10, cy - 20)), qGray(image.pixel(cx + 10, cy + 20)));
  EXPECT_EQ(image.pixel(cx - kSide / 2 - 5, cy - 10), 0xFF000000u);  // beside the frame
  EXPECT_GT(v.dlg->levels.levelSigma, 0.0);
}

TEST(ImgViewUiTest, TheMagnifierSitsInTheBottomRightCornerUnlessSetToNone) {
  Viewer v;
  CImgViewCtrl& view = v.dlg->View();
  view.SetRenderer([](const ViewRenderJob& job) {
    std::fill(job.buffer.begin(), job.buffer.end(), 0x00204060u);
  });
  const QPoint inside(view.ViewWidth() - 100, view.ViewHeight() - 100);
  const QPoint outside(view.ViewWidth() - 140, view.ViewHeight() - 100);
  for (std::int32_t magnifier : {1, kNoMagnifier}) {
    v.dlg->overlays.overlaySettings.magnifier = magnifier;
    v.dlg->ApplyOverlaySettings();  // as the Overlay Settings window after a change
    EXPECT_EQ(view.ViewImage().pixel(outside), 0xFF204060u);
    EXPECT_EQ(view.ViewImage().pixel(inside) == 0xFF204060u, magnifier == kNoMagnifier);
  }
}

TEST(ImgViewUiTest, TheSurveyImageNeedsAPlateSolvedFirstFrame) {
  for (bool solved : {false, true}) {
    Viewer v(nullptr, solved);
    varnu::test::MessageBoxRecorder boxes;
    v.dlg->View().SendCommand(kCmdViewSurveyImage);
    ASSERT_EQ(boxes.boxes().size(), solved ? 0u : 1u);
    if (!solved) {
      EXPECT_EQ(boxes.boxes()[0].text, "Image is not plate solved");
      EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    }
  }
}

TEST(ImgViewUiTest, WheelStepsTheZoom) {
  Viewer v;
  v.Wheel(0);  // no vertical step: nothing, and the next step is not held back
  EXPECT_EQ(v.dlg->settings.zoom, 32);
  v.Wheel(120);
  EXPECT_EQ(v.dlg->settings.zoom, 64);
  EXPECT_EQ(v.Slider(kZoomSlider).GetPos(), 6);
  EXPECT_EQ(v.dlg->GetDlgItemText(kZoomGroup), "Zoom Factor (2x)");
  // The next step comes too soon after this one unless the interval has passed.
  v.dlg->View().Mouse().lastWheelTime -= kWheelIntervalMs;
  v.Wheel(-120);
  EXPECT_EQ(v.dlg->settings.zoom, 32);
}

TEST(ImgViewUiTest, ShiftClickMakesABoxAndShiftDragDrawsIt) {
  Viewer v;
  CImgViewCtrl& view = v.dlg->View();
  const int cx = view.ViewWidth() / 2, cy = view.ViewHeight() / 2;
  v.Mouse(QEvent::MouseButtonPress, {cx, cy}, Qt::LeftButton, Qt::ShiftModifier);
  v.Mouse(QEvent::MouseButtonRelease, {cx, cy}, Qt::NoButton, Qt::ShiftModifier);
  const SelectionBox& box = view.Box();
  EXPECT_TRUE(box.active && box.complete);
  EXPECT_DOUBLE_EQ(box.endX - box.startX, 6);
  EXPECT_DOUBLE_EQ(box.endY - box.startY, 6);
  EXPECT_DOUBLE_EQ(box.cornerX[2], kSide / 2);

  // A plain click clears it; a Shift drag draws the new box.
  v.Mouse(QEvent::MouseButtonPress, {cx, cy}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(view.Box().active);
  v.Mouse(QEvent::MouseButtonRelease, {cx, cy}, Qt::NoButton, Qt::NoModifier);
  v.Mouse(QEvent::MouseButtonPress, {cx, cy}, Qt::LeftButton, Qt::ShiftModifier);
  v.Mouse(QEvent::MouseMove, {cx + 20, cy + 10}, Qt::LeftButton, Qt::ShiftModifier);
  v.Mouse(QEvent::MouseButtonRelease, {cx + 20, cy + 10}, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(view.Box().cornerX[1], kSide / 2 + 20);
  EXPECT_DOUBLE_EQ(view.Box().cornerY[2], kSide / 2 + 10);
  EXPECT_EQ(view.ViewImage().pixel(cx + 10, cy), kBoxColour);
  EXPECT_EQ(view.ViewImage().pixel(cx + 20, cy + 5), kBoxColour);
  EXPECT_NE(view.ViewImage().pixel(cx + 10, cy + 5), kBoxColour);
  EXPECT_EQ(v.dlg->centreX, kSide / 2);  // a box drag does not pan
}

TEST(ImgViewUiTest, DraggingPansAndDoubleClickCentres) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  v.Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::NoModifier);
  v.Mouse(QEvent::MouseMove, {101, 100}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(d.centreX, kSide / 2);
  v.Mouse(QEvent::MouseMove, {104, 97}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(d.centreX, kSide / 2 - 4);
  EXPECT_EQ(d.centreY, kSide / 2 + 3);
  EXPECT_EQ(v.Slider(kHorizontalSlider).GetPos(), kSide / 2 - 4);
  v.Mouse(QEvent::MouseButtonRelease, {104, 97}, Qt::NoButton, Qt::NoModifier);
  // With Cursor Info on, a move fills the status line.
  d.settings.cursorInfo = 1;
  d.SetCentre(kSide / 2, kSide / 2);
  const CImgViewCtrl& ctrl = d.View();
  v.Mouse(QEvent::MouseMove, {ctrl.ViewWidth() / 2 + 3, ctrl.ViewHeight() / 2}, Qt::NoButton,
          Qt::NoModifier);
  EXPECT_EQ(d.GetDlgItemText(kCursorStatus).rfind("(35, 32) (missing WCS) adu=[", 0), 0u)
      << d.GetDlgItemText(kCursorStatus);

  d.SetCentre(kSide / 2, kSide / 2);
  CImgViewCtrl& view = d.View();
  const int cx = view.ViewWidth() / 2, cy = view.ViewHeight() / 2;
  v.Mouse(QEvent::MouseButtonDblClick, {cx + 5, cy - 7}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(d.centreX, kSide / 2 + 5);
  EXPECT_EQ(d.centreY, kSide / 2 - 7);
  // Outside the frame nothing happens.
  v.Mouse(QEvent::MouseButtonDblClick, {cx + 200, cy}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(d.centreX, kSide / 2 + 5);
}

}  // namespace

TEST(ImgViewerUiTest, IterAndKappaReachTheStackingEngineWhileTheViewerLives) {
  ImgViewerSettings kSigma;  // the edits take input in the K-sigma modes only
  kSigma.stackMode = 4;
  Viewer v(&kSigma);
  EXPECT_EQ(v.set.main.viewerKsIterations, 5);
  for (int id : {1324, 1325}) v.dlg->SetDlgItemText(id, "");
  QTest::keyClicks(v.dlg->GetDlgItem(1324)->GetWidget(), "7");
  QTest::keyClicks(v.dlg->GetDlgItem(1325)->GetWidget(), "3.5");
  EXPECT_EQ(v.dlg->ksIterations, 7);
  EXPECT_EQ(v.set.main.viewerKsIterations, 7);
  EXPECT_FLOAT_EQ(v.set.main.viewerKsKappa, 3.5f);
  // An emptied Iter edit stacks with 0 iterations.
  QTest::keyClick(v.dlg->GetDlgItem(1324)->GetWidget(), Qt::Key_Backspace);
  EXPECT_EQ(v.dlg->ksIterations, 0);
  EXPECT_EQ(v.set.main.viewerKsIterations, 0);
  v.dlg.reset();
  EXPECT_EQ(v.set.main.viewerKsIterations, 5);
  EXPECT_FLOAT_EQ(v.set.main.viewerKsKappa, 2.0f);
}
