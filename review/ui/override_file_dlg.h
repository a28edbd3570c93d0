#pragma once
// COverrideFileDlg: the "Override File Template" window (template 337). It shows the override
// file written from the current settings, which the user may edit before saving it.

#include <string>
#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CConfig;
class CAutoRunDlg;

// The chosen name with ".txt" appended unless its first ".txt" ends it.
std::string WithOverrideExtension(std::string_view path);

class COverrideFileDlg : public CBaseDialog {
 public:
  explicit COverrideFileDlg(CAutoRunDlg* autoRun);

  // Replaces the text with the template of config.
  void ShowTemplate(const CConfig& config);
  std::string Text() const;

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  void OnSave();

  CAutoRunDlg* autoRun_;
  CMyRichEditCtrl text_;
};
