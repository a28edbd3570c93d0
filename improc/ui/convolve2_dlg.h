#pragma once
// CConvolve2Dlg: the "Convolve" window (template 425): a typed or preset kernel applied to the
// viewer's current frame, the result shown as the zero-motion layer; the frame is not changed.

#include <string_view>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CSkyloomDlg;
class ViewerEditHost;

class CConvolve2Dlg : public CMyDialog {
 public:
  CConvolve2Dlg(CSkyloomDlg* main, ViewerEditHost* host, platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  // False, after an "Error" box, for a text with a number that is too long.
  bool ApplyKernelText(std::string_view text);

 private:
  void OnPresetChosen();

  CSkyloomDlg* main_;
  ViewerEditHost* host_;
  CMyRichEditCtrl kernelText_;
};
