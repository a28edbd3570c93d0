#pragma once
// CDebayerDlg: the modeless "Debayer Images" window (template 761). It edits its own copy of
// DebayerSettings; Save Settings and OK store it, OK then starts the debayer run (run mode 17)
// over the loaded images. In settings-only mode (express mode) OK only saves and closes.

#include "foundation/ui/my_dialog.h"
#include "improc/debayer_settings.h"

class CSkyloomDlg;

class CDebayerDlg : public CMyDialog {
 public:
  CDebayerDlg(CSkyloomDlg* main, bool settingsOnly);

  const DebayerSettings& Settings() const { return settings_; }
  bool PerObservatory() const { return perObservatory_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRecord();
  void OnUniqueToObservatory();
  void OnLoadDefaults();
  bool Save();

  CSkyloomDlg* main_;
  DebayerSettings settings_;
  bool perObservatory_ = false;
  bool settingsOnly_ = false;
};
