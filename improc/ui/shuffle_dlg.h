#pragma once
// CShuffleDlg: the modal "Shuffle Image Timestamps" window (template 538). OK confirms the
// shuffle run when the image list holds at least two images; in settings-only mode (express
// mode's "Settings...") OK only closes.

#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;

class CShuffleDlg : public CMyDialog {
 public:
  CShuffleDlg(CSkyloomDlg* main, bool settingsOnly, platform::ui::CWnd* parent = nullptr);

  void OnOK() override;

 private:
  CSkyloomDlg* main_;
  bool settingsOnly_;
};
