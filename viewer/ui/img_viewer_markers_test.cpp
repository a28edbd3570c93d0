// The viewer's markers: where they are set and when they are drawn.

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <cmath>
#include <vector>

#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/viewer_marker.h"

namespace {

using varnu::test::Viewer;

TEST(ViewerMarkerTest, CentroidMovesTheMarkerOntoTheStar) {
  constexpr int kW = 40, kH = 30;
  constexpr double kStarX = 20.3, kStarY = 14.7;  // pixel indices
  std::vector<std::uint16_t> pixels(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double r2 = (x - kStarX) * (x - kStarX) + (y - kStarY) * (y - kStarY);
      pixels[y * kW + x] = static_cast<std::uint16_t>(1000 + 20000 * std::exp(-r2 / 4.0));
    }
  const PixelFrame frame{pixels, kW, kH};
  EXPECT_EQ(MarkerPosition(frame, 18, 13, false), (ViewPoint{18, 13}));
  const ViewPoint on = MarkerPosition(frame, 18, 13, true);
  // Centroids come back as the pixel index plus a half.
  EXPECT_NEAR(on.x, kStarX + 0.5, 0.15);
  EXPECT_NEAR(on.y, kStarY + 0.5, 0.15);
}

bool ShowsColour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

TEST(ImgViewerMarkersUiTest, MarkerAtTheCentreIsDrawnOnTheFramesItWasSetOn) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  constexpr QRgb kMarker1 = qRgb(128, 255, 0);  // the default colour of marker 1
  ASSERT_FALSE(ShowsColour(d.View().ViewImage(), kMarker1));
  d.SetCentre(20, 24);
  d.SetMarker(0, false, true);
  EXPECT_EQ(d.marker1.isSet, 1);
  EXPECT_EQ(d.marker1.x, 20.0);
  EXPECT_EQ(d.marker1.y, 24.0);
  EXPECT_EQ(d.marker1.indexFirst, 0);
  EXPECT_EQ(d.marker1.timeFirst, d.FrameAt(0)->obsTime());
  EXPECT_EQ(d.marker2.isSet, 0);
  EXPECT_TRUE(ShowsColour(d.View().ViewImage(), kMarker1));
  d.ShowFrame(1);  // markers show on the frames they were set on only
  EXPECT_FALSE(ShowsColour(d.View().ViewImage(), kMarker1));
}

// Where a view point lands on the frame (no transform).
ViewPoint FramePointAt(CImgViewerDlg& d, QPoint at) {
  const CImgViewCtrl& view = d.View();
  const double s = d.settings.zoom / 32.0;
  return {std::trunc(at.x() / s - (view.ViewWidth() / 2) / s) + d.centreX,
          std::trunc(at.y() / s - (view.ViewHeight() / 2) / s) + d.centreY};
}

TEST(ImgViewerMarkersUiTest, RulerPlacesBothMarkersWithTheNextTwoClicks) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  d.SetMarker(1, false, true);  // an earlier marker 2 is dropped by the ruler
  d.View().OnCommand(kCmdCreateRuler, 0);
  EXPECT_EQ(d.marker2.isSet, 0);
  const QPoint a = QPoint(d.View().ViewWidth() / 2 - 10, d.View().ViewHeight() / 2 - 7);
  const QPoint b = a + QPoint(15, 12);
  const auto moveTo = [&](QPoint p) {
    QCursor::setPos(v.ViewWidget()->mapToGlobal(p));
    v.Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoModifier);
  };
  const auto click = [&](QPoint p) {
    v.Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::NoModifier);
    v.Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::NoModifier);
  };
  moveTo(a);
  EXPECT_EQ(d.marker1.isSet, 1);
  EXPECT_EQ((ViewPoint{d.marker1.x, d.marker1.y}), FramePointAt(d, a));
  click(a);
  EXPECT_EQ(d.marker2.isSet, 1);
  moveTo(b);
  click(b);
  EXPECT_FALSE(d.View().Mouse().markerDragActive);
  EXPECT_EQ((ViewPoint{d.marker1.x, d.marker1.y}), FramePointAt(d, a));
  EXPECT_EQ((ViewPoint{d.marker2.x, d.marker2.y}), FramePointAt(d, b));
}

}  // namespace
