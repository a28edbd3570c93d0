#pragma once
// CTimeInfoDlg: the modal "Camera Details" window (template 285): an observatory's camera and
// timing details. "Finished" also keeps them in conf_time_info.dat.

#include "foundation/ui/my_dialog.h"
#include "reports/camera_timing.h"

class CTimeInfoDlg : public CMyDialog {
 public:
  explicit CTimeInfoDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void OnOK() override;  // "Finished" (1002)

  CameraTiming timing;
  bool loadFromFile = true;  // cleared when the window is filled from an existing observatory

 private:
  struct Handlers;
};
