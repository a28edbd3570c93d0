#include "viewer/ui/marker_dlg.h"

#include <cmath>

#include "astrometry/star_catalog.h"
#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "reports/observation_record_builder.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

using namespace platform::ui;

namespace {

constexpr int kBoxIds[CMarkerDlg::kBoxCount] = {1376, 1378, 1379, 1380, 1423, 1083, 1381};
constexpr int kYearEdit = 1324, kMonthEdit = 1325, kDayEdit = 1147, kHoursEdit = 1327;
constexpr int kSlider = 1105;
constexpr int kGoTo[2] = {1131, 1135};
constexpr int kGoToMidpoint = 1133;
constexpr int kEdit[2] = {1662, 1010};
constexpr int kReset[2] = {1180, 1181};
constexpr int kMarkerSettings = 1638;
constexpr int kStreakObservations = 1644;
constexpr int kOkButton = 1002;
constexpr int kSliderMiddle = kPredictionSliderMax / 2;
constexpr int kBoxFontTwips = 200;

}  // namespace

CMarkerDlg::CMarkerDlg(CImgViewerDlg& viewer, CWnd* parent)
    : CMyDialog(kPlacementVersion, kMarkersTemplate, parent), viewer_(viewer) {
  for (CMyRichEditCtrl& box : boxes_) {
    box.SetFaceName("Consolas");
    box.SetPointSize(kBoxFontTwips);
    box.SetApplySize(true);
  }
  for (int i = 0; i < 2; ++i) {
    AddCommandHandler(kGoTo[i], [this, i] { GoToMarker(i); });
    AddCommandHandler(kEdit[i], [this, i] { EditMarker(i); });
    AddCommandHandler(kReset[i], [this, i] { ResetMarker(i); });
  }
  AddCommandHandler(kGoToMidpoint, [this] { GoToMidpoint(); });
  AddCommandHandler(kMarkerSettings, [this] { viewer_.OpenMarkerSettings(); });
  AddCommandHandler(kStreakObservations, [this] { CreateStreakObservations(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

void CMarkerDlg::DoDataExchange() {
  CMyDialog::DoDataExchange();
  for (int i = 0; i < kBoxCount; ++i) BindControl(kBoxIds[i], boxes_[static_cast<size_t>(i)]);
  BindControl(kYearEdit, year_);
  BindControl(kMonthEdit, month_);
  BindControl(kDayEdit, day_);
  BindControl(kHoursEdit, hours_);
  BindControl(kSlider, slider_);
}

bool CMarkerDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  slider_.SetRange(0, kPredictionSliderMax);
  slider_.SetPos(0);
  slider_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CMarkerDlg*>(owner)->OnSliderDoubleClick();
  });
  hours_.SetKeyUpCallback(this, [](CWnd* owner, int, int, unsigned) {
    static_cast<CMarkerDlg*>(owner)->OnHoursTyped();
  });
  for (CMyEdit* edit : {&year_, &month_, &day_})
    edit->SetKeyUpCallback(this, [](CWnd* owner, int, int, unsigned) {
      static_cast<CMarkerDlg*>(owner)->OnDateTyped();
    });
  for (CMyRichEditCtrl& box : boxes_) box.LimitText(-1);
  UpdateMarkerInfo();
  if (CWnd* ok = GetDlgItem(kOkButton)) ok->SetFocus();
  return true;
}

MarkerInfoContext CMarkerDlg::Context(const ViewerMarker& m1, const ViewerMarker& m2) const {
  MarkerInfoContext c;
  c.marker1 = m1;
  c.marker2 = m2;
  c.plate = FirstFramePlate(viewer_.FrameAt(0));
  if (const CSkyloomDlg* main = viewer_.MainDlg()) {
    c.timing = main->ActiveTiming();
    c.stackedSet = main->stackedSet;
  }
  return c;
}

MarkerInfoContext CMarkerDlg::Context() const {
  return Context(viewer_.marker1, viewer_.marker2);
}

bool CMarkerDlg::FrameLoaded() const {
  return viewer_.FrameAt(0) != nullptr;
}

void CMarkerDlg::SetBox(Box box, const std::string& text) {
  CMyRichEditCtrl& control = boxes_[static_cast<size_t>(box)];
  control.SetWindowText(text);
  control.SetSel(-1, -1);
}

void CMarkerDlg::UpdateMarkerInfo() {
  const MarkerInfoContext c = Context();
  if (FrameLoaded()) {
    const StreakShifts shifts = MarkerStreakShifts(c);
    SetBox(kMarker1Box, MarkerBoxText(c.marker1, shifts.first, c));
    SetBox(kMarker2Box, MarkerBoxText(c.marker2, shifts.second, c));
    SetBox(kMidpointBox, MidpointBoxText(c));
    SetBox(kDistanceBox, DistanceBoxText(c));
  }
  SetBox(kElapsedBox, TimeElapsedBoxText(c));
  if (FrameLoaded()) SetBox(kMotionBox, MotionBoxText(c));
  predictionHours = 0.0;
  slider_.SetPos(0);
  UpdatePrediction(Source::kOther);
}

bool CMarkerDlg::PredictPosition(const ViewerMarker& m1, const ViewerMarker& m2, double hours,
                                 double& x, double& y) const {
  const std::optional<ViewPoint> p = PredictMarkerPosition(Context(m1, m2), hours);
  x = p ? p->x : 0.0;
  y = p ? p->y : 0.0;
  return p.has_value();
}

void CMarkerDlg::UpdatePrediction(Source source) {
  const MarkerInfoContext c = Context();
  if (source != Source::kHoursEdit) hours_.SetWindowText(PrintfText("%.2f", predictionHours));
  if (source != Source::kDateEdits) {
    const PredictionDate date = PredictionDateTexts(c, predictionHours);
    year_.SetWindowText(date.year);
    month_.SetWindowText(date.month);
    day_.SetWindowText(date.day);
  }
  if (FrameLoaded()) SetBox(kPredictionBox, PredictionBoxText(c, predictionHours));
}

void CMarkerDlg::OnHScroll(int, int position, CWnd* bar) {
  if (bar == &slider_) OnSliderChanged(position);
}

void CMarkerDlg::OnSliderChanged(int position) {
  predictionHours = SliderHours(position);
  UpdatePrediction(Source::kOther);
  viewer_.Redraw();
}

void CMarkerDlg::OnSliderDoubleClick() {
  slider_.SetPos(kSliderMiddle);
  OnSliderChanged(kSliderMiddle);
}

void CMarkerDlg::OnHoursTyped() {
  predictionHours = ReadLeadingDouble(hours_.GetWindowText());
  slider_.SetPos(SliderPositionOfHours(predictionHours));
  UpdatePrediction(Source::kHoursEdit);
  viewer_.Redraw();
}

void CMarkerDlg::OnDateTyped() {
  const std::optional<double> hours = HoursOfPredictionDate(
      Context(), year_.GetWindowText(), month_.GetWindowText(), day_.GetWindowText());
  if (!hours) return;
  predictionHours = *hours;
  slider_.SetPos(SliderPositionOfHours(predictionHours));
  UpdatePrediction(Source::kDateEdits);
  viewer_.Redraw();
}

void CMarkerDlg::GoToMarker(int index) {
  const ViewerMarker& m = viewer_.Marker(index);
  if (m.isSet == 0) return;
  if (CImageManagerDlg* manager = viewer_.ImageManagerWindow())
    manager->SelectRange(m.indexFirst, m.indexLast - m.indexFirst + 1, true);
  viewer_.CenterOnPixel(m.x, m.y);
}

void CMarkerDlg::GoToMidpoint() {
  const ViewerMarker& a = viewer_.marker1;
  const ViewerMarker& b = viewer_.marker2;
  if (a.isSet == 0 || b.isSet == 0) return;
  viewer_.CenterOnPixel((a.x + b.x) / 2, (a.y + b.y) / 2);
}

void CMarkerDlg::EditMarker(int index) {
  viewer_.View().BeginMarkerDrag(index == 0 ? DragMarker::kMarker1 : DragMarker::kMarker2);
}

void CMarkerDlg::ResetMarker(int index) {
  viewer_.Marker(index) = ViewerMarker{};
  UpdateMarkerInfo();
  viewer_.Redraw();
}

void CMarkerDlg::CreateStreakObservations() {
  const ViewerMarker a = viewer_.marker1;
  const ViewerMarker b = viewer_.marker2;
  const auto refuse = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  };
  if (a.isSet == 0 || b.isSet == 0)
    return refuse("Marker 1 and 2 must be set in order to generate 3 observations");
  if (a.indexFirst != b.indexFirst || a.indexLast != b.indexLast)
    return refuse("Marker 1 and 2 must be defined on the same image or stack");
  const CSkyloomDlg* main = viewer_.MainDlg();
  if (!main || main->starCatalog.stars.empty()) return refuse("Star catalog not loaded");
  viewer_.CenterOnPixel(std::trunc(a.x), a.y);
  viewer_.CreateObservationAtCenter(nullptr, kObservationBeforeFirst);
  viewer_.CenterOnPixel(std::trunc((a.x + b.x) / 2), (a.y + b.y) / 2);
  viewer_.CreateObservationAtCenter(nullptr, kObservationHeaderTimes);
  viewer_.CenterOnPixel(b.x, b.y);
  viewer_.CreateObservationAtCenter(nullptr, kObservationAfterLast);
}
