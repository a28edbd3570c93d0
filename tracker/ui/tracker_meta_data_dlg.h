#pragma once
// CTrackerMetaDataDlg: the "Track File Information" window (template 291), the metadata of the
// main dialog's current track list as field/value rows, read once when it opens.

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/resizing_dialog.h"

class CSkyloomDlg;

constexpr int kTrackerMetaDataTemplate = 291;

class CTrackerMetaDataDlg : public CResizingDialog {
 public:
  CTrackerMetaDataDlg(const CSkyloomDlg& main, platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  CMyListCtrlReg& List() { return list_; }

 private:
  const CSkyloomDlg& main_;
  CMyListCtrlReg list_;
};
