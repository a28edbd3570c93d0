/*
 * Edits which Find_Orb is used, online, local or legacy, and the paths of the two executables. A
 * radio button changes config_ at once and Refresh adjusts the controls, while the paths stay in
 * the edits until CopyEdits fetches them for a test or for OK. Saving happens only in OnOK, so a
 * test can try settings that are not stored yet. Results of the test appear as lines in the log
 * pane.
 */
#include "orbits/ui/find_orb_config_dlg.h"

#include "foundation/ui/file_choosers.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kPlacementVersionFindOrb = 0x20001;
constexpr int kTemplate = 275;
constexpr int kOkButton = 1002;
constexpr int kLegacyEdit = 1136;
constexpr int kLegacyBrowse = 1137;
constexpr int kLocalEdit = 1138;
constexpr int kLocalBrowse = 1139;
constexpr int kLogPane = 1376;
constexpr int kOnlineRadio = 1646;
constexpr int kLocalRadio = 1647;
constexpr int kLegacyRadio = 1648;
constexpr int kTestButton = 1765;
constexpr int kClearButton = 1766;
constexpr int kOriginalLink = 1770;
constexpr int kModifiedLink = 1771;

constexpr const char* kOriginalFindOrbPage = "https://www.projectpluto.com/find_orb.htm";
constexpr const char* kExecutableFilter = "All Files (*)|*||";

}  // namespace

CPathFindOrbDlg::CPathFindOrbDlg(CWnd* parent)
    : CMyDialog(kPlacementVersionFindOrb, kTemplate, parent) {
  AddCommandHandler(kOnlineRadio, [this] { SetMode(kFindOrbOnline); });
  AddCommandHandler(kLocalRadio, [this] { SetMode(kFindOrbLocal); });
  AddCommandHandler(kLegacyRadio, [this] { SetMode(kFindOrbLegacy); });
  AddCommandHandler(kLocalBrowse,
                    [this] { BrowseForFileIntoEdit(GetDlgItem(kLocalEdit), kExecutableFilter); });
  AddCommandHandler(kLegacyBrowse,
                    [this] { BrowseForFileIntoEdit(GetDlgItem(kLegacyEdit), kExecutableFilter); });
  AddCommandHandler(kTestButton, [this] { RunDiagnosticTest(); });
  AddCommandHandler(kClearButton, [this] { log_.SetWindowText(""); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

// Until this has run, log_ has no control behind it for AddLine or the Clear button to use.
void CPathFindOrbDlg::DoDataExchange() {
  BindControl(kLogPane, log_);
}

bool CPathFindOrbDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadFindOrbConfig(config_, nullptr, false);
  SetDlgItemText(kLocalEdit, config_.localPath);
  SetDlgItemText(kLegacyEdit, config_.legacyPath);
  SetDlgItemText(kOriginalLink, kOriginalFindOrbPage);
  SetDlgItemText(kModifiedLink, ModifiedFindOrbPage());
  Refresh();
  AddLine("Ready.");
  return true;
}

// Leaves the edits alone, so a path typed for one mode survives a switch to another.
void CPathFindOrbDlg::SetMode(int mode) {
  config_.mode = mode;
  Refresh();
}

void CPathFindOrbDlg::Refresh() {
  const int mode = config_.mode;
  // An unknown mode gives 0, which lies outside the group, so no radio button is checked.
  const int checked = mode == kFindOrbLocal    ? kLocalRadio
                      : mode == kFindOrbLegacy ? kLegacyRadio
                      : mode == kFindOrbOnline ? kOnlineRadio
                                               : 0;
  // Works on the whole range of ids, so the three radio buttons must keep consecutive numbers.
  CheckRadioButton(kOnlineRadio, kLegacyRadio, checked);
  // In online mode both pairs end up disabled.
  for (int id : {kLegacyEdit, kLegacyBrowse}) GetDlgItem(id)->EnableWindow(mode == kFindOrbLegacy);
  for (int id : {kLocalEdit, kLocalBrowse}) GetDlgItem(id)->EnableWindow(mode == kFindOrbLocal);
}

// Reads both edits whatever the mode, disabled ones included, so the path of the unused executable
// is kept as well.
void CPathFindOrbDlg::CopyEdits() {
  config_.legacyPath = GetWindowTextNarrow(GetDlgItem(kLegacyEdit), kFindOrbPathBytes);
  config_.localPath = GetWindowTextNarrow(GetDlgItem(kLocalEdit), kFindOrbPathBytes);
}

void CPathFindOrbDlg::AddLine(std::string_view text) {
  log_.AppendLogLine(text, true);
}

void CPathFindOrbDlg::RunDiagnosticTest() {
  CopyEdits();
  // Online mode has no executable to test, so this one line is the whole result.
  if (config_.mode == kFindOrbOnline) return AddLine("Online mode [OK]");
  AddLine("Beginning test...");
  const FindOrbLog log = [this](std::string_view line) { AddLine(line); };
  // A failure ends the test here, without the closing lines; the reason is already in the log by
  // then.
  if (!RewriteFindOrbExecutable(config_, log)) return;
  TestFindOrbVersion(config_, log);
  AddLine("End of test.");
  AddLine("Ready.");
}

void CPathFindOrbDlg::OnOK() {
  // Without this the record would be saved with the paths from the last test or from opening. The
  // base call comes last and closes the window.
  CopyEdits();
  SaveFindOrbConfig(config_);
  CMyDialog::OnOK();
}

CPathFindOrbDlg* OpenFindOrbConfig(std::unique_ptr<CPathFindOrbDlg>& slot, CWnd* parent) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace,
                        [&] { return std::make_unique<CPathFindOrbDlg>(parent); });
}
