#pragma once
// CExpressModeDlg: the "Express Mode" window (template 347). It runs the preparation steps one
// after another on the image set, reloading each step's output folder, and hands the set to
// the automatic run's tracker at the end.

#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;

class CExpressModeDlg : public CMyDialog {
 public:
  CExpressModeDlg(CSkyloomDlg& main, platform::ui::CWnd* parent);
  ~CExpressModeDlg() override;

  // Starts step (0..12) on the step thread, or finishes the chain (13).
  void RunStep(int step);

 private:
  CSkyloomDlg& main_;
};
