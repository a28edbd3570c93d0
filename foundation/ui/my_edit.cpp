/*
 * Hands each key-up to the callback, when both it and an owner are set, before the normal edit
 * handling.
 */
#include "foundation/ui/my_edit.h"

void CMyEdit::SetKeyUpCallback(platform::ui::CWnd* owner, KeyUpCallback callback) {
  owner_ = owner;
  keyUpCallback_ = callback;
}

void CMyEdit::OnKeyUp(int key, int repeat, unsigned flags) {
  if (owner_ && keyUpCallback_) keyUpCallback_(owner_, key, repeat, flags);
  CEdit::OnKeyUp(key, repeat, flags);
}
