#pragma once
// CProgressDlg: the shared progress log (template 236), created by its constructor.

#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CProgressDlg : public CBaseDialog {
 public:
  explicit CProgressDlg(platform::ui::CWnd* parent);

  void AppendLogLine(std::string_view text, bool withTimestamp);
  CMyRichEditCtrl& Log() { return log_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 protected:
  // Another log window on a template of the same layout; the caller creates it.
  CProgressDlg(platform::ui::CWnd* parent, int placementVersion, int templateId);

 private:
  CMyRichEditCtrl log_;
};
