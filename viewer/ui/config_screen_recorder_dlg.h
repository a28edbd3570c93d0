#pragma once
// CConfigScreenRecorderDlg: the modal "Configure Screen Recorder" window (template 639) that
// stores the path of an outside screen-recording program.

#include "platform/ui/dialog.h"

class CConfigScreenRecorderDlg : public platform::ui::CDialog {
 public:
  explicit CConfigScreenRecorderDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  // An empty path is refused with a box and the window stays; otherwise the path is stored.
  void OnOK() override;

 private:
  void OnBrowse();
};
