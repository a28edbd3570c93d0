#pragma once
// CConfigTrackerFastDlg: the modal "Fast Tracker Configuration" window (template 774). It edits
// the fast tracker's limits and sensitivity; OK stores them in both settings files.

#include "foundation/ui/my_dialog.h"
#include "tracker/fast_tracker_settings.h"

class CConfigTrackerFastDlg : public CMyDialog {
 public:
  explicit CConfigTrackerFastDlg(platform::ui::CWnd* parent);

  const FastTrackerSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRecord();
  void EnableEdits();
  void OnLimitSpeed();
  void OnLimitPA();
  void OnUniqueToObservatory();

  FastTrackerSettings settings_;
};

// Shown before an interactive fast-tracker run; false on Cancel (the run then stops).
bool RunConfigTrackerFast(platform::ui::CWnd* parent);
