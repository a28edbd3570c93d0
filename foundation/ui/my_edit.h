#pragma once
// CMyEdit: an edit box that reports every key-up to the window that owns it.

#include "platform/ui/controls.h"

class CMyEdit : public platform::ui::CEdit {
 public:
  using KeyUpCallback = void (*)(platform::ui::CWnd* owner, int key, int repeat, unsigned flags);

  // Both are plain pointers valid for the owner's lifetime, which contains the control's.
  void SetKeyUpCallback(platform::ui::CWnd* owner, KeyUpCallback callback);
  void OnKeyUp(int key, int repeat, unsigned flags) override;

 private:
  KeyUpCallback keyUpCallback_ = nullptr;
  platform::ui::CWnd* owner_ = nullptr;
};
