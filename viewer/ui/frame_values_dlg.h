#pragma once
// CFrameValuesDlg: the modeless "Frame Values" window (template 315), one painted grid of the raw
// values around the image viewer's centre. The viewer fills the grid.

#include "foundation/ui/my_dialog.h"
#include "viewer/ui/my_frame_values_ctrl.h"

constexpr int kFrameValuesPlacementVersion = 0x20000;

class CFrameValuesDlg : public CMyDialog {
 public:
  explicit CFrameValuesDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;

  CMyFrameValuesCtrl& Grid() { return grid_; }

 private:
  CMyFrameValuesCtrl grid_;
};
