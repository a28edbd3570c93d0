/*
 * Three copies of the settings are kept apart: working_ is what the controls show, backup_ is what
 * the caller passed in, and the file holds what OK stores. A change in an edit or a check goes
 * into working_ and straight on to apply_, so OK has only to validate and save. Opening fills the
 * controls from the file, not from backup_, and nothing is applied until filled_ is set.
 */
#include "lightcurves/ui/lc_data_settings_dlg.h"

#include <cstdlib>

#include "foundation/printf_text.h"
#include "platform/message_box.h"

using namespace platform::ui;

CLCDataSettingsDlg::CLCDataSettingsDlg(CWnd* parent, const LcDataSettings& current, Apply apply)
    : CMyDialog(kPlacementVersion, kTemplate, parent), backup_(current), apply_(std::move(apply)) {
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
  for (int id : {kFactor, kSamples, kMaxDelta})
    AddNotifyHandler(id, EN_CHANGE, [this, id] {
      // Filling the edits in OnInitDialog changes their text as well; without this guard the
      // lightcurve would be given a half-filled record.
      if (!filled_) return;
      ReadEdit(id);
      if (apply_) apply_(working_);
    });
  const std::pair<int, std::uint8_t LcDataSettings::*> checks[] = {
      {kExclude, &LcDataSettings::excludeOutliers}, {kCombine, &LcDataSettings::combineSamples}};
  for (const auto& [id, flag] : checks)
    AddCommandHandler(id, [this, flag] {
      working_.*flag = !(working_.*flag);
      UpdateChecks();
      if (apply_) apply_(working_);
    });
}

bool CLCDataSettingsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadLcDataSettings(working_);
  SetDlgItemText(kFactor, PrintfText("%.3f", working_.outlierFactor));
  SetDlgItemText(kSamples, PrintfText("%i", working_.samplesToCombine));
  SetDlgItemText(kMaxDelta, PrintfText("%.3f", working_.combineMinutes));
  UpdateChecks();
  filled_ = true;
  return true;
}

// Text that does not start with a number reads as 0, so clearing an edit applies 0 at once;
// validation waits for OnOK.
void CLCDataSettingsDlg::ReadEdit(int id) {
  const std::string text = GetDlgItemText(id);
  if (id == kFactor) working_.outlierFactor = std::atof(text.c_str());
  if (id == kSamples) working_.samplesToCombine = std::atoi(text.c_str());
  if (id == kMaxDelta) working_.combineMinutes = std::atof(text.c_str());
}

void CLCDataSettingsDlg::UpdateChecks() {
  CheckDlgButton(kExclude, working_.excludeOutliers);
  CheckDlgButton(kCombine, working_.combineSamples);
}

void CLCDataSettingsDlg::OnOK() {
  for (int id : {kFactor, kSamples, kMaxDelta}) ReadEdit(id);
  // A refusal leaves the window open and the file untouched, though the lightcurve already has the
  // refused values from the live updates.
  if (const std::string refusal = CheckLcDataSettings(working_); !refusal.empty()) {
    platform::MessageBox(GetSafeHwnd(), refusal, "Error", platform::MB_OK);
    return;
  }
  SaveLcDataSettings(working_);
  if (apply_) apply_(working_);
  EndModeless();
}

void CLCDataSettingsDlg::OnCancel() {
  working_ = backup_;
  if (apply_) apply_(working_);
  EndModeless();
}
