#pragma once
// CMySliderCtrl: a slider that reports a double click to the window that owns it.

#include "platform/ui/controls.h"

class CMySliderCtrl : public platform::ui::CSliderCtrl {
 public:
  using DblClkCallback = void (*)(platform::ui::CWnd* owner, unsigned flags,
                                  platform::ui::Point point);

  void SetDblClkCallback(platform::ui::CWnd* owner, DblClkCallback callback);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point point) override;

 private:
  DblClkCallback dblClkCallback_ = nullptr;
  platform::ui::CWnd* owner_ = nullptr;
};
