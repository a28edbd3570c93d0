#pragma once
// The main dialog's window as the parent of the windows it opens; null without one.

#include "platform/ui/wnd.h"

class CSkyloomDlg;

platform::ui::CWnd* MainWindowOf(CSkyloomDlg* main);
