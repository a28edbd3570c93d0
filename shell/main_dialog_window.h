#pragma once
// The main dialog's window, for engines that only send it messages.

#include "platform/messages.h"

class CSkyloomDlg;
class MainWindowPort;

namespace shell {

platform::WindowHandle MainWindowHandle(const CSkyloomDlg& main);
const MainWindowPort* MainWindow(const CSkyloomDlg& main);

}  // namespace shell
