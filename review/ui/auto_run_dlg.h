#pragma once
// CAutoRunDlg: the "Automatic Runtime Settings" window (template 331). One instance lives for
// the program's life, normally hidden: it edits the automatic run's settings, writes the
// override template, and is the window that receives the automatic run's messages.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ui/my_dialog.h"
#include "platform/stage_thread.h"
#include "platform/ui/controls.h"
#include "review/auto_run_config.h"
#include "review/auto_run_state.h"
#include "review/run_folder_lock.h"

class CSkyloomDlg;
class CSkyloomWnd;
class CImageManagerDlg;
class COverrideFileDlg;

class CAutoRunDlg : public CMyDialog {
 public:
  CAutoRunDlg(CSkyloomDlg& main, platform::ui::CWnd* parent);
  ~CAutoRunDlg() override;

  AutoRunConfig& Config();
  AutoRunSettings& Settings() { return Config().settings; }
  CSkyloomDlg& Main() { return main_; }
  // The run's state between its stages.
  AutoRunRunState& State() { return state_; }
  // The orbit of the observation file could not be computed: the run fails.
  void FailOrbitComputation();
  // The folder that holds the input folder; empty outside a command-line run.
  std::string& ParentFolder() { return Config().parentFolder; }
  // Set by CreateOutputDirectory; empty until then.
  std::string& OutputFolder();
  // The settings' tracker bits, or the script's own flag while a script drives the run.
  bool UsesSyntheticTracker() const;
  bool IsAutoRunActive() const;
  // Set once the user opened the window; only then is it in the lists of open windows.
  bool IsListed() const { return listed_; }
  // Shows the window for editing and lists it.
  void ShowForEditing();

  bool LoadSettings();
  // The override text of a key while an automatic run is active, unless it keeps the setting.
  std::optional<std::string> GetOverrideValue(std::string_view key) const;
  // A fresh key/value set whose logger is the main dialog, defaults from the record.
  void BuildOverrideConfig();
  // The override file of a run over folder: the command line's fourth argument, else the file
  // beside the folder.
  bool LoadOverrideFile(std::string_view folder);

  void ShowValues();
  void UpdateControls();
  bool ReadControls();

  // The command-line run (auto_run_command_line.cpp): acts on modes 1, 101 and 201 only.
  void HandleCmdLine();
  bool BeginProcessing(const std::string& folder);
  // The lock of the run's output folder beside the input folder; false, after its line, when
  // another live run holds it.
  bool TakeRunLock();
  // Removes the run folders earlier runs left beside the folder, each logged; always true.
  bool CleanEnvironment(const std::string& folder);
  // Queues every image file of the folder in the image manager (step code 5).
  bool AutoRun(const std::string& folder);
  bool CheckFileCount();
  // Message 32850: the image manager has added the files of step code.
  void PerformImageSelection(int code);
  bool KeepFirstImages(int count);

  // The stage machine (auto_run_stages.cpp): message 32801 with the stage and its result.
  void OnAutoRunStage(int stage, platform::LPARAM result);
  void HandleTracker();
  bool ObservationThreadBusy() const { return observationThread_.Busy(); }
  // A command-line run (the automatic run or the track-file job) ends at its first failure.
  bool EndsOnFailure() const;
  // The line to the log, and in a command-line run to standard error too.
  void LogFailure(std::string_view text) const;
  // A failed stage: a command-line run ends with code 1 after the line (Fail); otherwise the
  // run stops at the stage with the line in the log.
  void StopRun(std::string_view text);

  // "Settings..." of express mode; nothing until express mode installs it.
  std::function<void(CAutoRunDlg&)> openExpressSettings;
  // "View Log File..." without a desktop program for the log: the program's own text window.
  std::function<void(std::string_view text)> showLogText;
  COverrideFileDlg* OverrideTemplate() const { return overrideTemplate_.get(); }

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnOK() override;
  // Closes without saving; the record is as it was when the window was shown.
  void OnCancel() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  // OK, Cancel and the close box hide the window; it stays for the automatic run.
  void EndModeless() override;

 private:
  void OnCheck(int id);
  void OnTrackerRadio(bool synthetic);
  void OnCreateOverrideFile();
  void OnViewLogFile();
  void ShowGranularity();

  void HandleVerify();
  void HandleCatalogLoaded(platform::LPARAM result);
  void HandleConfidenceTracks(platform::LPARAM result);
  // Result kKnownObjectsWithoutElements: the match ended without orbits; the run goes on.
  // Result kAutoRunSatellitesMatched: the fast tracks' known-object match follows.
  void HandleStepKnownObjects(platform::LPARAM result);
  void HandleCreateObs(platform::LPARAM result);
  void HandleSaveTracks();
  void HandleAutoRunFinished(platform::LPARAM result);
  void HandleCompletion();
  bool IsStageIgnored(int stage) const;
  void PostStage(int stage, platform::LPARAM result = 0);
  // A line of the automatic-run log.
  void Log(std::string_view text) const;
  // The line to the log and standard error; Fail then ends the program with code 1.
  void LogError(std::string_view text) const;
  void Fail(std::string_view text);
  void EndProgram(int code);
  CSkyloomWnd* MainWindow() const;
  CImageManagerDlg* ImageManager() const;

  CSkyloomDlg& main_;
  AutoRunRunState state_;
  bool listed_ = false;
  AutoRunSettings shown_;
  platform::ui::CSliderCtrl granularity_;
  platform::ui::CComboBox threads_, confidence_, selection_;
  std::unique_ptr<COverrideFileDlg> overrideTemplate_;
  StageThread observationThread_;                 // stage 7; joined before the window goes
  std::optional<review::RunFolderLock> runLock_;  // held for the rest of a command-line run
};
