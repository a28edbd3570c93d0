#pragma once
// CPathFindOrbDlg: the modeless "Find_Orb Configuration" window (template 275). It edits the
// Find_Orb road and executables, saves them with OK and runs the diagnostic test into its log.

#include <memory>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "orbits/find_orb_config.h"

class CPathFindOrbDlg : public CMyDialog {
 public:
  explicit CPathFindOrbDlg(platform::ui::CWnd* parent);

  const FindOrbConfig& Config() const { return config_; }
  CMyRichEditCtrl& Log() { return log_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetMode(int mode);
  void Refresh();
  void CopyEdits();
  void RunDiagnosticTest();
  void AddLine(std::string_view text);

  FindOrbConfig config_;
  CMyRichEditCtrl log_;
};

// The Settings menu's "&Find_Orb": a new window in place of an open one.
CPathFindOrbDlg* OpenFindOrbConfig(std::unique_ptr<CPathFindOrbDlg>& slot,
                                   platform::ui::CWnd* parent);
