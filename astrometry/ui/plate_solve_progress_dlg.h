#pragma once
// CPlateSolveProgressDlg: the plate-solve log (template 191). The main dialog creates it on the
// first log line and forwards every line to it.

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CPlateSolveProgressDlg : public CBaseDialog {
 public:
  static constexpr int kPlacementVersionPlateSolveProgress = 0x20000;

  explicit CPlateSolveProgressDlg(platform::ui::CWnd* parent);

  CMyRichEditCtrl& Log() { return log_; }
  void ClearLog();

  void DoDataExchange() override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  bool OnInitDialog() override;

 private:
  CMyRichEditCtrl log_;
};
