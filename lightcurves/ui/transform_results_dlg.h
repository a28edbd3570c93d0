#pragma once
// CTransformResultsDlg: the "Transformation Results" window (template 732, menu 835). It shows
// transform_results.txt of the data folder as it was when the window opened and saves a copy.

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"

class CTransformResultsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 732;
  static constexpr int kPlacementVersion = 0x1ffff;

  explicit CTransformResultsDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void SaveResults();
  CMyRichEditCtrl& Text() { return text_; }

 private:
  CMyRichEditCtrl text_;
};
