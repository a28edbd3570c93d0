#pragma once
// CEvalImagesDlg: the "Evaluate Images" window (template 687). It edits its own copy of the
// image evaluation's settings, saves them and starts the evaluation (run mode 19). In
// settings-only mode (express mode) OK only saves and closes.

#include "foundation/ui/my_dialog.h"
#include "platform/ui/controls.h"
#include "tracker/eval_images_settings.h"

class CSkyloomDlg;

class CEvalImagesDlg : public CMyDialog {
 public:
  // processors: the count the thread list offers up to (at most 8); 0 asks the system.
  explicit CEvalImagesDlg(CSkyloomDlg* main, int processors = 0);

  const EvalImagesSettings& Settings() const { return settings_; }
  void SetSettingsOnly(bool settingsOnly) { settingsOnly_ = settingsOnly; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void ShowChecks();
  void OnCheck(bool EvalImagesSettings::*flag);
  void OnRestoreDefaults();
  // The edits into the record, then the record into its file; a failed write goes unsaid.
  void Save();

  CSkyloomDlg* main_;
  int processors_;
  EvalImagesSettings settings_;
  bool settingsOnly_ = false;
  platform::ui::CComboBox threads_;
};
