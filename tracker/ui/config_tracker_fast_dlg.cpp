#include "tracker/ui/config_tracker_fast_dlg.h"

#include <cstdio>
#include <string>

#include "foundation/number_text.h"
#include "foundation/obs_data_path.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 774;
constexpr int kLimitSpeed = 1213;
constexpr int kSpeedStart = 1211;
constexpr int kSpeedStop = 1212;
constexpr int kLimitPA = 1204;
constexpr int kPAStart = 1205;
constexpr int kPAStop = 1206;
constexpr int kStandardRadio = 1646;
constexpr int kMaximumRadio = 1647;
constexpr int kUniqueCheck = 1911;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CConfigTrackerFastDlg::CConfigTrackerFastDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kLimitSpeed, [this] { OnLimitSpeed(); });
  AddCommandHandler(kLimitPA, [this] { OnLimitPA(); });
  AddCommandHandler(kStandardRadio, [this] { settings_.Mode = 0; });
  AddCommandHandler(kMaximumRadio, [this] { settings_.Mode = 1; });
  AddCommandHandler(kUniqueCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CConfigTrackerFastDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  CheckDlgButton(kUniqueCheck,
                 ReadObsFlag(kFastTrackerSettingsFile) != 0 ? BST_CHECKED : BST_UNCHECKED);
  LoadFastTrackerSettings(settings_);
  ShowRecord();
  return true;
}

void CConfigTrackerFastDlg::ShowRecord() {
  SetDlgItemText(kSpeedStart, Format("%.2f", settings_.SpeedStart));
  SetDlgItemText(kSpeedStop, Format("%.2f", settings_.SpeedStop));
  SetDlgItemText(kPAStart, Format("%.1f", settings_.PAStart));
  SetDlgItemText(kPAStop, Format("%.1f", settings_.PAStop));
  CheckDlgButton(kLimitSpeed, settings_.LimitSpeed ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kLimitPA, settings_.LimitPA ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kStandardRadio, kMaximumRadio,
                   settings_.Mode == 1 ? kMaximumRadio : kStandardRadio);
  EnableEdits();
}

void CConfigTrackerFastDlg::EnableEdits() {
  const struct {
    bool on;
    int ids[2];
  } groups[] = {{settings_.LimitSpeed != 0, {kSpeedStart, kSpeedStop}},
                {settings_.LimitPA != 0, {kPAStart, kPAStop}}};
  for (const auto& g : groups)
    for (int id : g.ids)
      if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(g.on);
}

void CConfigTrackerFastDlg::OnLimitSpeed() {
  settings_.LimitSpeed = IsDlgButtonChecked(kLimitSpeed) ? 1 : 0;
  EnableEdits();
}

void CConfigTrackerFastDlg::OnLimitPA() {
  settings_.LimitPA = IsDlgButtonChecked(kLimitPA) ? 1 : 0;
  EnableEdits();
}

void CConfigTrackerFastDlg::OnUniqueToObservatory() {
  WriteObsFlag(kFastTrackerSettingsFile, IsDlgButtonChecked(kUniqueCheck) ? 1 : 0);
}

void CConfigTrackerFastDlg::OnOK() {
  settings_.SpeedStart = ReadLeadingDouble(GetDlgItemText(kSpeedStart));
  settings_.SpeedStop = ReadLeadingDouble(GetDlgItemText(kSpeedStop));
  settings_.PAStart = ReadLeadingDouble(GetDlgItemText(kPAStart));
  settings_.PAStop = ReadLeadingDouble(GetDlgItemText(kPAStop));
  SaveFastTrackerSettingsBoth(settings_);
  CMyDialog::OnOK();
}

bool RunConfigTrackerFast(CWnd* parent) {
  CConfigTrackerFastDlg dlg(parent);
  return dlg.DoModal() == IDOK;
}
