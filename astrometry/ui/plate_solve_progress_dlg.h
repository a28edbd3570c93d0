#pragma once
// CPlateSolveProgressDlg: the plate-solve log (template 191). The main dialog creates it on the
// first log line and forwards every line to it.

#include "foundation/ui/progress_dlg.h"

class CPlateSolveProgressDlg : public CProgressDlg {
 public:
  static constexpr int kPlacementVersionPlateSolveProgress = 0x20000;

  explicit CPlateSolveProgressDlg(platform::ui::CWnd* parent);

  void ClearLog();

  platform::LRESULT WindowProc(platform::Message& message) override;
};
