#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <string>

#include "tests/test_support.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/viewer_coordinates.h"

namespace {

using varnu::test::kSide;
using varnu::test::Viewer;

std::string Readout(CImgViewerDlg& d) {
  return d.GetDlgItemText(kCrosshairInfo);
}

void ExpectCentre(Viewer& v, int x, int y) {
  EXPECT_EQ(v.dlg->centreX, x);
  EXPECT_EQ(v.dlg->centreY, y);
  EXPECT_EQ(v.Slider(kHorizontalSlider).GetPos(), x);
  EXPECT_EQ(v.Slider(kVerticalSlider).GetPos(), y);
}

TEST(ImgViewerCentreUiTest, CentringOnAPixelTruncatesAndGoesThroughTheFlips) {
  struct Case {
    std::uint8_t flipH, flipV;
    double x, y;
    int displayX, displayY;
    const char* pixel;  // the read-out, one less along a flipped axis
  };
  const Case cases[] = {
      {0, 0, 10.9, 20.2, 10, 20, "Pixel=(10, 20)"},
      {1, 0, 10.9, 20.2, kSide - 10, 20, "Pixel=(9, 20)"},
      {0, 1, 10.9, 20.2, 10, kSide - 20, "Pixel=(10, 19)"},
  };
  for (const Case& c : cases) {
    Viewer v;
    CImgViewerDlg& d = *v.dlg;
    d.transformSettings.flipHorizontal = c.flipH;
    d.transformSettings.flipVertical = c.flipV;
    const QImage before = d.View().ViewImage().copy();
    d.CenterOnPixel(c.x, c.y);
    ExpectCentre(v, c.displayX, c.displayY);
    EXPECT_NE(Readout(d).find(c.pixel), std::string::npos) << Readout(d);
    EXPECT_NE(d.View().ViewImage(), before);  // redrawn at the new centre
  }
}

TEST(ImgViewerCentreUiTest, CentringOnTheSkyNeedsThePlateSolutionOfTheFirstFrame) {
  varnu::test::MessageBoxRecorder boxes;
  {
    Viewer v;
    v.dlg->CenterOnSky(10.0, 20.0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kNoWcsMessage);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    ExpectCentre(v, kSide / 2, kSide / 2);
  }
  boxes.clear();
  Viewer v(nullptr, true);
  const WCSSolution* plate = FirstFramePlate(v.dlg->FrameAt(0));
  ASSERT_NE(plate, nullptr);
  const SkyPosition sky = plate->PixelToSky(12.5, 40.5);
  v.dlg->CenterOnSky(sky.ra, sky.dec);
  EXPECT_TRUE(boxes.boxes().empty());
  ExpectCentre(v, 12, 40);
  EXPECT_NE(Readout(*v.dlg).find("Pixel=(12, 40)"), std::string::npos) << Readout(*v.dlg);
}

TEST(ImgViewerCentreUiTest, CursorInfoReadsThePixelUnderTheCursorAfterCentring) {
  for (std::uint8_t cursorInfo : {0, 1}) {
    Viewer v;
    CImgViewerDlg& d = *v.dlg;
    d.settings.cursorInfo = cursorInfo;
    const CImgViewCtrl& view = d.View();
    QCursor::setPos(
        v.ViewWidget()->mapToGlobal(QPoint(view.ViewWidth() / 2 + 3, view.ViewHeight() / 2)));
    d.CenterOnPixel(20, 20);
    const std::string status = d.GetDlgItemText(kCursorStatus);
    if (cursorInfo)
      EXPECT_EQ(status.rfind("(23, 20) (missing WCS) adu=[", 0), 0u) << status;
    else
      EXPECT_EQ(status, "");
  }
}

}  // namespace
