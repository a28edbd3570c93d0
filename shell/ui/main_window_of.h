#pragma once
// The main dialog's window as the parent of the windows it opens; null without one.

#include "platform/ui/wnd.h"

class CSkyloomDlg;
class CSkyloomWnd;

platform::ui::CWnd* MainWindowOf(CSkyloomDlg* main);
// The same window as the program's main window, for the windows that ask it to open others.
CSkyloomWnd* SkyloomWndOf(const CSkyloomDlg* main);
