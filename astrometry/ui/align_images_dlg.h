#pragma once
// CAlignImagesDlg: the modeless "Align Images" window (template 242). It edits its own copy of
// the alignment settings; Save Settings and OK store both copies, OK then starts the alignment
// of the loaded images. In settings-only mode (express mode) OK only saves and closes.

#include "astrometry/align_settings.h"
#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;

class CAlignImagesDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionAlign = 0x20005;

  CAlignImagesDlg(CSkyloomDlg* main, bool settingsOnly);

  const AlignSettings& Settings() const { return settings_; }
  bool PerObservatory() const { return perObservatory_; }
  void SetSettingsOnly(bool settingsOnly) { settingsOnly_ = settingsOnly; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillControls();
  void UpdateModeControls();
  bool CheckEngine() const;
  // Both copies; false after the "Failed to save settings" box.
  bool SaveBoth();
  void OnUniqueToObservatory();
  void OnToggleDistortion();

  CSkyloomDlg* main_;
  AlignSettings settings_;
  bool perObservatory_ = false;
  bool settingsOnly_ = false;
};
