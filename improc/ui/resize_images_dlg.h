#pragma once
// CResizeImagesDlg: the modeless "Resize Images" window (template 545). It edits its own copy of
// ResizeSettings; Save Settings and OK store it, OK then starts the resize run over the loaded
// images. In settings-only mode (express mode) OK only saves and closes.

#include <string>

#include "foundation/ui/my_dialog.h"
#include "improc/resize_settings.h"

class CSkyloomDlg;

class CResizeImagesDlg : public CMyDialog {
 public:
  CResizeImagesDlg(CSkyloomDlg* main, bool settingsOnly);

  const ResizeSettings& Settings() const { return settings_; }
  bool PerObservatory() const { return perObservatory_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRecord();
  void OnUniqueToObservatory();
  void OnLoadDefaults();
  void OnSaveSettings();
  // The six edit fields into the record; the first one out of range is named in an "Error" box.
  bool TakeEditFields();
  bool Save();

  CSkyloomDlg* main_;
  ResizeSettings settings_;
  bool perObservatory_ = false;
  bool settingsOnly_ = false;
};
