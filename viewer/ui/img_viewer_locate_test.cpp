#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "foundation/printf_text.h"
#include "platform/ui/menu.h"
#include "tests/modal_answer.h"
#include "tests/test_support.h"
#include "viewer/ui/custom_object_dlg.h"
#include "viewer/ui/custom_object_pixel_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/viewer_coordinates.h"

namespace {

using namespace platform::ui;
using varnu::test::kSide;
using varnu::test::Viewer;

constexpr int kCenterOnSky = 32850, kCenterOnPixel = 32851;

using varnu::test::AnswerModal;

void ExpectCentre(const CImgViewerDlg& d, int x, int y) {
  EXPECT_EQ(d.centreX, x);
  EXPECT_EQ(d.centreY, y);
}

TEST(ImgViewerLocateUiTest, MenuCarriesBothCommands) {
  Viewer v;
  ASSERT_NE(v.dlg->GetMenu(), nullptr);
  EXPECT_EQ(v.dlg->GetMenu()->GetMenuStringById(kCenterOnSky), "Center on &RA/Dec");
  EXPECT_EQ(v.dlg->GetMenu()->GetMenuStringById(kCenterOnPixel), "Center on X/Y");
}

TEST(ImgViewerLocateUiTest, CentresOnTheTypedSkyPosition) {
  Viewer v(nullptr, true);
  CImgViewerDlg& d = *v.dlg;
  const SkyPosition sky = FirstFramePlate(d.FrameAt(0))->PixelToSky(12.5, 40.5);
  auto typeSky = [&](int button) {
    return [&, button](CCustomObjectDlg& dlg) {
      dlg.SetDlgItemText(1293, PrintfText("%.9f", sky.ra));
      dlg.SetDlgItemText(1294, PrintfText("%.9f", sky.dec));
      dlg.SendCommand(button);
    };
  };
  EXPECT_EQ(AnswerModal<CCustomObjectDlg>(d, kCenterOnSky, typeSky(1041)), 1);
  ExpectCentre(d, kSide / 2, kSide / 2);
  EXPECT_EQ(AnswerModal<CCustomObjectDlg>(d, kCenterOnSky, typeSky(1003)), 1);
  ExpectCentre(d, 12, 40);
}

TEST(ImgViewerLocateUiTest, CentresOnTheTypedPixelThroughTheDisplayTransform) {
  struct Case {
    std::uint8_t flipH, flipV;
    int displayX, displayY;
  };
  for (const Case& c :
       {Case{0, 0, 20, 30}, Case{1, 0, kSide - 20, 30}, Case{0, 1, 20, kSide - 30}}) {
    SCOPED_TRACE(c.flipH * 2 + c.flipV);
    Viewer v;  // no plate solution needed
    CImgViewerDlg& d = *v.dlg;
    d.transformSettings.flipHorizontal = c.flipH;
    d.transformSettings.flipVertical = c.flipV;
    EXPECT_EQ(AnswerModal<CCustomObjectPixelDlg>(d, kCenterOnPixel,
                                                 [](CCustomObjectPixelDlg& dlg) {
                                                   dlg.SetDlgItemText(1179, "20");
                                                   dlg.SetDlgItemText(1167, "30");
                                                   dlg.SendCommand(1002);
                                                 }),
              1);
    ExpectCentre(d, c.displayX, c.displayY);
  }
}

TEST(ImgViewerLocateUiTest, SkyCommandWithoutPlateSolutionShowsTheBoxInstead) {
  varnu::test::MessageBoxRecorder boxes;
  Viewer v;
  EXPECT_EQ(AnswerModal<CCustomObjectDlg>(*v.dlg, kCenterOnSky,
                                          [](CCustomObjectDlg& dlg) { dlg.OnCancel(); }),
            0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, kNoWcsMessage);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  ExpectCentre(*v.dlg, kSide / 2, kSide / 2);
}

}  // namespace
