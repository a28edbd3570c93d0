#pragma once
// CTestTargetDlg: the "Test Target Settings" window (template 536). It edits its own copy of
// the test-target settings; OK checks and stores them and, with at least two images loaded,
// starts the injection run (run mode 13). In settings-only mode OK only saves and closes.

#include "foundation/ui/my_dialog.h"
#include "tracker/test_target_settings.h"

class CSkyloomDlg;

class CTestTargetDlg : public CMyDialog {
 public:
  CTestTargetDlg(CSkyloomDlg* main, bool settingsOnly);

  const TestTargetSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRecord();
  void EnableMotionGroups();
  void OnLoadDefaults();
  // The edits into the record in their order; the first one out of range is named in a box.
  bool TakeEditFields();

  CSkyloomDlg* main_;
  TestTargetSettings settings_;
  bool settingsOnly_ = false;
};
