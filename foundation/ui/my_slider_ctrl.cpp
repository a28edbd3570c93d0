#include "foundation/ui/my_slider_ctrl.h"

void CMySliderCtrl::SetDblClkCallback(platform::ui::CWnd* owner, DblClkCallback callback) {
  owner_ = owner;
  dblClkCallback_ = callback;
}

void CMySliderCtrl::OnLButtonDblClk(unsigned flags, platform::ui::Point point) {
  if (dblClkCallback_) dblClkCallback_(owner_, flags, point);
  CSliderCtrl::OnLButtonDblClk(flags, point);
}
