#include "satellites/ui/plot_sat_control_dlg.h"

#include <chrono>

#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "satellites/sat_plot_interaction.h"
#include "satellites/sat_plot_times.h"
#include "tools/date_time_text.h"

namespace {

constexpr int kNowRadio = 1646, kManualRadio = 1648, kUtcCheck = 1356, kOffsetEdit = 1180;
constexpr int kDateEdit = 1119, kPlotType = 1831, kSlider = 1105, kOffsetText = 1937;
constexpr int kRealTime = 1867;
constexpr int kDurationRadios[] = {1647, 1649, 1650, 1651, 1465};
constexpr int kDurations[] = {90, 720, 1440, 4320, 0};
constexpr int kSpeedFirst = 1466, kSpeedLast = 1472;
constexpr const char* kPlotTypes[] = {"World Map", "Sky - RA/Dec", "Sky - Alt/Az",
                                      "Space - Top View", "Space - Side View"};

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

CPlotSatControlDlg::CPlotSatControlDlg(CPlotSatDlg& plot, std::function<double()> clock,
                                       platform::ui::CWnd* parent)
    : CMyDialog(kPlotSatControlPlacementVersion, kPlotSatControlTemplate, parent),
      plot_(plot),
      clock_(std::move(clock)) {
  AddCommandHandler(kNowRadio, [this] {
    settings_.startNow = 1;
    UpdateControls();
    SavePlotSatControlSettings(settings_);
  });
  AddCommandHandler(kManualRadio, [this] {
    settings_.startNow = 0;
    UpdateControls();
    SavePlotSatControlSettings(settings_);
  });
  AddCommandHandler(kUtcCheck, [this] {
    settings_.utc = IsDlgButtonChecked(kUtcCheck) ? 1 : 0;
    UpdateControls();
    SavePlotSatControlSettings(settings_);
  });
  AddCommandHandler(1920, [this] { StepDate(true, 0); });
  const std::pair<int, double> steps[] = {
      {1010, -86400}, {1011, -3600}, {1012, 3600}, {1013, 86400}};
  for (auto [id, step] : steps) AddCommandHandler(id, [this, step] { StepDate(false, step); });
  for (int k = 0; k < 5; ++k)
    AddCommandHandler(kDurationRadios[k], [this, k] { settings_.durationMinutes = kDurations[k]; });
  AddNotifyHandler(kPlotType, platform::ui::CBN_SELCHANGE, [this] {
    if (auto* list = Item<platform::ui::CComboBox>(kPlotType)) SetViewMode(list->GetCurSel() + 100);
  });
  for (int id = kSpeedFirst; id <= kSpeedLast; ++id)
    AddCommandHandler(id, [this, id] { OnSpeed(100 + id - kSpeedFirst); });
  AddCommandHandler(33937, [this] { Call(plot_.Links().openTlePropagator); });
  AddCommandHandler(33938, [this] { Call(plot_.Links().openLookup); });
  AddCommandHandler(33939, [this] { Call(plot_.Links().openHeatmap); });
  AddCommandHandler(kRealTime, [this] {
    ApplySliderPosition();
    settings_.realTime = settings_.realTime ? 0 : 1;
    UpdateControls();
    SavePlotSatControlSettings(settings_);
    plot_.Redraw();
  });
}

double CPlotSatControlDlg::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool CPlotSatControlDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadPlotSatControlSettings(Now());
  CheckDlgButton(kUtcCheck, settings_.utc ? 1 : 0);
  SetDlgItemText(kDateEdit, settings_.startText);
  SetDlgItemText(kOffsetEdit, std::to_string(settings_.offsetHours));
  UpdateControls();
  if (auto* list = Item<platform::ui::CComboBox>(kPlotType)) {
    for (const char* name : kPlotTypes) list->AddString(name);
    list->SetCurSel(settings_.viewMode - 100);
  }
  if (auto* slider = Item<platform::ui::CSliderCtrl>(kSlider)) {
    slider->SetRange(0, 1000);
    slider->SetPos(0);
  }
  plot_.SetViewMode(static_cast<PlotSatView>(settings_.viewMode));
  return true;
}

void CPlotSatControlDlg::UpdateControls() {
  for (int k = 0; k < 5; ++k)
    CheckDlgButton(kDurationRadios[k], settings_.durationMinutes == kDurations[k] ? 1 : 0);
  CheckDlgButton(kNowRadio, settings_.startNow == 1 ? 1 : 0);
  CheckDlgButton(kManualRadio, settings_.startNow == 0 ? 1 : 0);
  const bool manual = settings_.startNow == 0;
  for (int id : {kUtcCheck, kDateEdit, 1920, 1010, 1011, 1012, 1013})
    if (auto* item = GetDlgItem(id)) item->EnableWindow(manual);
  if (auto* offset = GetDlgItem(kOffsetEdit)) offset->EnableWindow(manual && !settings_.utc);
  CheckRadioButton(kSpeedFirst, kSpeedLast, kSpeedFirst + settings_.speedCode - 100);
  CheckDlgButton(kRealTime, settings_.realTime ? 1 : 0);
  for (int id = kSpeedFirst; id <= kSpeedLast; ++id)
    if (auto* item = GetDlgItem(id)) item->EnableWindow(!settings_.realTime);
}

std::optional<PlotSatStart> CPlotSatControlDlg::ReadStartParameters() {
  settings_.offsetHours = GetDlgItemInt(kOffsetEdit);
  settings_.startText = GetDlgItemText(kDateEdit).substr(0, 127);
  auto start = UtcStartText(settings_.startText, settings_.utc != 0, settings_.offsetHours);
  if (start.index() == 1) {
    platform::MessageBox(GetSafeHwnd(), std::get<1>(start), "Error");
    return std::nullopt;
  }
  SavePlotSatControlSettings(settings_);
  return PlotSatStart{settings_.startNow == 1, std::get<0>(start), settings_.durationMinutes,
                      settings_.stepCode};
}

void CPlotSatControlDlg::StepDate(bool now, double step) {
  settings_.offsetHours = GetDlgItemInt(kOffsetEdit);
  double t = 0.0;
  if (now) {
    t = Now();
    if (!settings_.utc) t += settings_.offsetHours * 3600.0;
  } else {
    if (!ParseDateTimeText(GetDlgItemText(kDateEdit), t)) t = 0.0;
    t += step;
  }
  SetDlgItemText(kDateEdit, FormatDateTimeText(t));
}

void CPlotSatControlDlg::SetViewMode(int mode) {
  settings_.viewMode = mode;
  if (mode == 103) plot_.Viewer().Tilt() = 180, plot_.Viewer().Rotation() = 0;
  if (mode == 104) plot_.Viewer().Tilt() = 90, plot_.Viewer().Rotation() = 0;
  plot_.SetViewMode(static_cast<PlotSatView>(mode));
  SavePlotSatControlSettings(settings_);
}

void CPlotSatControlDlg::ShowTimeOffset(double fraction) {
  SetDlgItemText(kOffsetText, FormatTimeOffset(fraction, sliderSpan_));
}

void CPlotSatControlDlg::ApplySliderPosition() {
  auto* slider = Item<platform::ui::CSliderCtrl>(kSlider);
  const double x = (slider ? slider->GetPos() : 0) / 1000.0;
  ShowTimeOffset(x);
  const PlotSatTrack* longest = nullptr;
  double span = -1.0;
  for (const PlotSatTrack& t : plot_.Viewer().Tracks().tracks()) {
    const double s = t.points.empty() ? 0.0 : t.points.back().time - t.points.front().time;
    if (s > span) span = s, longest = &t;
  }
  if (longest && !longest->points.empty())
    plot_.Viewer().SetMarkerTime(longest->points.front().time + x * span);
  plot_.Redraw();
}

void CPlotSatControlDlg::OnHScroll(int code, int position, platform::ui::CWnd* bar) {
  CMyDialog::OnHScroll(code, position, bar);
  if (!bar || bar->GetDlgCtrlID() != kSlider) return;
  plot_.ResetAnimation();
  if (settings_.realTime) {
    settings_.realTime = 0;
    UpdateControls();
  }
  ApplySliderPosition();
}

void CPlotSatControlDlg::SyncSlider(double fraction) {
  if (auto* slider = Item<platform::ui::CSliderCtrl>(kSlider))
    slider->SetPos(static_cast<int>(fraction * 1000.0));
  ShowTimeOffset(fraction);
}

void CPlotSatControlDlg::OnSpeed(int code) {
  plot_.AccumulateAnimation(AnimationSpeedFactor(settings_.speedCode));
  settings_.speedCode = code;
  UpdateControls();
  SavePlotSatControlSettings(settings_);
  plot_.Redraw();
}
