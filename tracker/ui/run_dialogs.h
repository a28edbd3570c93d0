#pragma once
// The windows a run shows from its thread, each shown modally on the main thread.

#include "tracker/run_dialogs_port.h"

class CSkyloomDlg;
namespace platform::ui {
class CWnd;
}

class RunDialogs : public RunDialogsPort {
 public:
  RunDialogs(CSkyloomDlg& main, platform::ui::CWnd* owner) : main_(main), owner_(owner) {}

  std::optional<SensitivityChoice> RunSensitivityDialog() override;
  bool RunAdaptiveConfig(AdaptiveTrackerSettings& settings) override;
  bool RunFastTrackerConfig() override;
  bool RunClusterDialog() override;
  std::optional<std::string> ChooseOpenFile(const std::string& filter) override;
  void OpenTrackWindows(bool navigatorOnly) override;
  void StartPostRunChain() override;
  void OpenFastTrackerResults() override;
  void OpenImageViewer() override;
  void CloseRunWindows() override;

 private:
  CSkyloomDlg& main_;
  platform::ui::CWnd* owner_;
};
