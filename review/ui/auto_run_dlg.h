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
#include "platform/ui/controls.h"
#include "review/auto_run_config.h"
#include "review/auto_run_state.h"

class CSkyloomDlg;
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

  // "Settings..." of express mode; nothing until express mode installs it.
  std::function<void(CAutoRunDlg&)> openExpressSettings;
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

  CSkyloomDlg& main_;
  AutoRunRunState state_;
  bool listed_ = false;
  AutoRunSettings shown_;
  platform::ui::CSliderCtrl granularity_;
  platform::ui::CComboBox threads_, confidence_, selection_;
  std::unique_ptr<COverrideFileDlg> overrideTemplate_;
};
