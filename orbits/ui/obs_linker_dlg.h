#pragma once
// CObsLinkerDlg: the "Object Linker" window (template 446). The user names the search folders
// of Set A and Set B, the link time-out and the thread count, and runs the object linker; the
// ranked links of a finished run go to the link results, and a command-line run also writes
// them as CSV and ends the process.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "orbits/link_objects.h"
#include "orbits/object_linker.h"

struct ObsLinkerSettings {
  std::int32_t threadCount = 1;
  std::int32_t timeoutSeconds = 30;
};

inline constexpr std::int32_t kObsLinkerSettingsVersion = 0x20000;

// "/obs_linker_conf.dat" of the data folder; the defaults for another version or no file.
ObsLinkerSettings LoadObsLinkerSettings();
void SaveObsLinkerSettings(const ObsLinkerSettings& settings);

class CObsLinkerDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 446;
  static constexpr int kTimerSelection = 37;
  static constexpr int kMaxThreadChoice = 16;
  enum Set { kSetA = 0, kSetB = 1 };

  explicit CObsLinkerDlg(platform::ui::CWnd* parent);
  ~CObsLinkerDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // Hands the ranked links of a finished run to the link results and returns them in the
  // order shown there. Unset: the order of the results' first settings.
  std::function<std::vector<RankedLink>(std::vector<RankedLink>)> showResults;

  // From now on a finished run writes the CSV and calls end (0, or 1 with the reason), as does a
  // run that stops early.
  void SetCommandLineRun(std::string outputFile,
                         std::function<void(int code, const std::string& reason)> end);

  void AddFolder(Set set, const std::string& folder);
  void SetTimeout(int seconds);
  // The smaller of count and the choices.
  void SelectThreadCount(int count);
  // As the Start button: the first refusal's text, after its box.
  std::optional<std::string> Start();

  bool Busy() const { return linker_.Preparing() || linker_.Loading(); }
  bool Idle() const { return idle_; }
  std::vector<std::string> Folders(Set set) const;
  CMyListCtrlReg& List(Set set) { return lists_[set]; }
  ObjectLinker& Linker() { return linker_; }
  // The links as the last finished run showed them.
  const std::vector<RankedLink>& ShownLinks() const { return shown_; }

 private:
  void RegisterHandlers();
  void AddRow(Set set, const std::string& folder);
  void Renumber(Set set);
  std::vector<int> SelectedRows(Set set) const;
  void RemoveSelected(Set set);
  void MoveSelected(Set from);
  void RefreshCounts();
  void OnAddRepository(Set set);
  void OnAddCustomPath(Set set);
  void OnStartButton();
  void UpdateSelectionButtons();
  void EnableControls(bool idle);
  void ResetStatus();
  std::string Elapsed() const;
  platform::LRESULT OnLinkerMessage(platform::Message& m);
  void OnPairProgress(int percent);
  void OnStageEnded();
  void Finish();
  void EndCommandLine(int code, const std::string& reason);

  ObjectLinker linker_;
  CMyListCtrlReg lists_[2];
  ObsLinkerSettings settings_;
  bool idle_ = true;
  std::int64_t startTime_ = 0;
  int threadCount_ = 1;
  int timeoutSeconds_ = 30;
  std::vector<RankedLink> shown_;
  std::string outputFile_;
  std::function<void(int, const std::string&)> end_;
};
