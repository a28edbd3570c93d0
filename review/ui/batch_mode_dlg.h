#pragma once
// CBatchModeDlg: the "Batch Processing" window (template 502). It collects folders and runs the
// program on each, one after the other, in the automatic-run or Lua mode of its settings; each
// row shows how its run went. "Skip folders done earlier" (checked by "Add Previous") leaves out
// the folders whose output was finished after their newest image. While runs remain the window
// hides instead of closing; its destruction ends the run.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "review/batch_run.h"
#include "review/dataset_launcher.h"

class CBatchModeDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 502;
  static constexpr int kTimerSelection = 44;
  static constexpr int kTimerRuns = 45;
  static constexpr int kRunPollMs = 250;

  // launcher: null starts the running program itself.
  CBatchModeDlg(platform::ui::CWnd* parent,
                std::unique_ptr<review::DatasetLauncher> launcher = nullptr);
  ~CBatchModeDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void EndModeless() override;
  // The window's end ends its run.
  void OnDestroy() override;

  // "Settings...": the main window opens the settings window.
  std::function<void()> openSettings;
  // "View Log" without a desktop program for the log: the program's own text window.
  std::function<void(std::string_view text)> showLogText;

  bool RunsActive() const { return run_.Active(); }
  // Notices ended runs and starts the next (the timer does this too).
  void PollRuns();
  CMyListCtrlReg& List() { return list_; }
  std::vector<std::string> Folders() const;

 private:
  void AppendFolder(const std::string& folder);
  void OnAddDirectories();
  void OnAddPrevious();
  void OnRemoveSelected();
  void OnViewLog();
  void OnBegin();
  void UpdateBeginButton();
  void ShowRunStates();

  CMyListCtrlReg list_;
  std::unique_ptr<review::DatasetLauncher> launcher_;
  review::BatchRun run_;
};
