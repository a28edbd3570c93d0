#pragma once
// CSatMatchesDlg: the "Satellite Match Results" window (template 382), sat_id's answer as text
// in its control 1376.

#include <string_view>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"

class CSatMatchesDlg : public CResizingDialog {
 public:
  static constexpr int kTextControl = 1376;
  explicit CSatMatchesDlg(platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void ShowText(std::string_view text);
  CMyRichEditCtrl& Text() { return text_; }

 private:
  CMyRichEditCtrl text_;
};
