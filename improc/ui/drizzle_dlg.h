#pragma once
// CDrizzleDlg: the modeless "Drizzle Images" window (template 770) over its own copy of the
// drizzle settings. OK stores them and starts run mode 21 over the loaded images; in
// settings-only mode (express mode) OK only saves and closes.

#include "foundation/ui/my_dialog.h"
#include "improc/drizzle_settings.h"

class CSkyloomDlg;

class CDrizzleDlg : public CMyDialog {
 public:
  CDrizzleDlg(CSkyloomDlg* main, bool settingsOnly);

  const DrizzleSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowSettings();

  CSkyloomDlg* main_;
  DrizzleSettings settings_;
  bool settingsOnly_ = false;
};
