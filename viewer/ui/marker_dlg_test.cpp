// The Markers window beside the viewer: opened by the first marker, its prediction controls and
// the line the view draws to the predicted position, and the streak command's refusals.

#include "viewer/ui/marker_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "foundation/printf_text.h"
#include "tests/template_checks.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;
using varnu::test::Viewer;

// Marker 1 and marker 2 at image pixels on the frame shown now.
CMarkerDlg& PlaceMarkers(CImgViewerDlg& d, FramePixel a, FramePixel b) {
  d.SetCentre(a.x, a.y);
  d.SetMarker(0, false, true);
  d.SetCentre(b.x, b.y);
  d.SetMarker(1, false, true);
  EXPECT_NE(d.MarkerWindow(), nullptr);
  return *d.MarkerWindow();
}

void ReleaseKey(CWnd& edit) {
  QKeyEvent e(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
  QApplication::sendEvent(edit.GetWidget(), &e);
}

TEST(MarkerDlgUiTest, TheFirstMarkerOpensTheWindowBesideTheViewer) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  ASSERT_EQ(d.MarkerWindow(), nullptr);
  d.SetCentre(20, 24);
  d.SetMarker(0, false, true);
  CMarkerDlg* w = d.MarkerWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowText(), "Markers");
  EXPECT_EQ(w->GetWindowRect().left, d.GetWindowRect().right);
  EXPECT_EQ(w->GetDlgItemText(1376).rfind("XY=(20.00, 24.00)\nRA=[ no wcs ]\nDE=[ no wcs ]\n"
                                          "DATE=",
                                          0),
            0u)
      << w->GetDlgItemText(1376);
  EXPECT_EQ(w->GetDlgItemText(1379), "<not set>\n");
  EXPECT_EQ(w->GetDlgItemText(1381), "Marker 2 not defined.");
  EXPECT_EQ(w->GetDlgItemText(1324), "<NotSet>");

  // Marker 2 on the same 60 s frame: the window is refreshed, not replaced.
  d.SetCentre(41, 50);
  d.SetMarker(1, false, true);
  EXPECT_EQ(d.MarkerWindow(), w);
  EXPECT_NE(w->GetDlgItemText(1423).find("Total Seconds=60.00"), std::string::npos)
      << w->GetDlgItemText(1423);
  EXPECT_NE(w->GetDlgItemText(1380).find("dX=21.00\ndY=26.00\n"), std::string::npos);

  w->SendCommand(1181);  // "Reset" of marker 2
  EXPECT_EQ(d.marker2.isSet, 0);
  EXPECT_EQ(w->GetDlgItemText(1379), "<not set>\n");
  EXPECT_EQ(w->GetDlgItemText(1423), "<not defined>\n");
  varnu::test::ExpectTemplateTextsFit(kMarkersTemplate);
}

bool LineNear(const CImgViewerDlg& d, double x, double y) {
  const CImgViewCtrl& view = const_cast<CImgViewerDlg&>(d).View();
  const ViewPoint p =
      ViewMapping{d.settings.zoom, d.centreX, d.centreY, view.ViewWidth(), view.ViewHeight()}.Map(
          {x, y});
  const QImage& image = view.ViewImage();
  constexpr QRgb kLine = qRgb(0xB5, 0xE6, 0x1D);  // the default line colour
  for (int dy = -1; dy <= 1; ++dy)
    if ((image.pixel(static_cast<int>(p.x), static_cast<int>(p.y) + dy) & 0xFFFFFF) ==
        (kLine & 0xFFFFFF))
      return true;
  return false;
}

TEST(MarkerDlgUiTest, SliderPredictsAlongTheMotionAndTheViewDrawsThere) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  CMarkerDlg& w = PlaceMarkers(d, {20, 40}, {30, 40});
  d.SetCentre(32, 20);  // the crosshairs off the line
  d.Redraw();
  EXPECT_TRUE(LineNear(d, 25, 40));
  EXPECT_FALSE(LineNear(d, 48, 40));

  auto& slider = *w.Item<CSliderCtrl>(1105);
  slider.SetPos(1000);
  w.OnHScroll(TB_THUMBTRACK, 1000, &slider);
  EXPECT_EQ(w.GetDlgItemText(1327), "48.00");
  EXPECT_DOUBLE_EQ(w.predictionHours, 48.0);
  // 60 s over 10 pixels: 6 s per pixel, so 48 h carry the object 28800 pixels further.
  EXPECT_EQ(w.GetDlgItemText(1381).rfind("XY=(28830.00, 40.00)\n", 0), 0u)
      << w.GetDlgItemText(1381);
  double x = 0, y = 0;
  EXPECT_TRUE(w.PredictPosition(d.marker1, d.marker2, 1.0, x, y));
  EXPECT_DOUBLE_EQ(x, 630.0);
  EXPECT_TRUE(LineNear(d, 48, 40));

  w.OnSliderDoubleClick();
  EXPECT_EQ(slider.GetPos(), 500);
  EXPECT_EQ(w.GetDlgItemText(1327), "24.00");
}

TEST(MarkerDlgUiTest, TypedHoursAndDatesMoveThePrediction) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  CMarkerDlg& w = PlaceMarkers(d, {20, 32}, {30, 40});
  auto& slider = *w.Item<CSliderCtrl>(1105);

  w.SetDlgItemText(1327, "6");
  ReleaseKey(*w.GetDlgItem(1327));
  EXPECT_EQ(slider.GetPos(), 125);
  EXPECT_EQ(w.GetDlgItemText(1327), "6");  // left as typed
  EXPECT_DOUBLE_EQ(w.predictionHours, 6.0);

  // Noon of marker 2's day: its mid time is the header time plus half of 60 s.
  const double mid = d.FrameAt(0)->obsTime() + 30.0;
  const auto whole = static_cast<std::int64_t>(mid);
  const std::tm day = *TimeToCalendarUtc(&whole);
  const double midnight =
      static_cast<double>(MakeTime64Utc(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday, 0, 0, 0));
  w.SetDlgItemText(1324, std::to_string(day.tm_year + 1900));
  w.SetDlgItemText(1325, std::to_string(day.tm_mon + 1));
  const std::string typed = std::to_string(day.tm_mday) + ".5";
  w.SetDlgItemText(1147, typed);
  ReleaseKey(*w.GetDlgItem(1147));
  const double hours = (midnight + 12 * 3600.0 - mid) / 3600.0;
  EXPECT_NEAR(w.predictionHours, hours, 1e-6);
  EXPECT_EQ(w.GetDlgItemText(1327), PrintfText("%.2f", hours));
  EXPECT_EQ(w.GetDlgItemText(1147), typed);
  EXPECT_EQ(slider.GetPos(), std::clamp(SliderPositionOfHours(hours), 0, 1000));
}

TEST(MarkerDlgUiTest, StreakObservationsNeedBothMarkersOnOneFrameAndTheCatalog) {
  struct Case {
    bool marker2;
    bool otherFrame;
    const char* text;
  } cases[] = {
      {false, false, "Marker 1 and 2 must be set in order to generate 3 observations"},
      {true, true, "Marker 1 and 2 must be defined on the same image or stack"},
      {true, false, "Star catalog not loaded"},
  };
  for (const Case& c : cases) {
    Viewer v;
    CImgViewerDlg& d = *v.dlg;
    d.SetMarker(0, false, true);
    if (c.otherFrame) d.ShowFrame(1);
    if (c.marker2) d.SetMarker(1, false, true);
    const std::int32_t centreX = d.centreX;
    varnu::test::MessageBoxRecorder boxes;
    d.MarkerWindow()->SendCommand(1644);
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.text;
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(d.centreX, centreX);  // nothing was centred
  }
}

}  // namespace
