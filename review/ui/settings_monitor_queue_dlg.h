#pragma once
// CSettingsMonitorQueueDlg: the "Monitor Queue Settings" window (template 794). "OK" saves the
// record and hands it to the monitor queue window, keeping that window's watched folder.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "review/monitor_queue_settings.h"

class CSettingsMonitorQueueDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 794;
  static constexpr int kPlacementVersionMonitorQueueSettings = 0x20004;

  explicit CSettingsMonitorQueueDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;

  // The open monitor queue window's record, null while it is closed.
  std::function<review::MonitorQueueSettings*()> monitorRecord;
  const review::MonitorQueueSettings& Settings() const { return settings_; }

 private:
  void ShowRecord();
  void ShowChecks();
  void OnMode(std::int32_t mode);
  void OnToggle(bool& flag);
  void OnBrowse();
  void OnDefaults();
  void OnOkButton();
  void Close();

  review::MonitorQueueSettings settings_;
};
