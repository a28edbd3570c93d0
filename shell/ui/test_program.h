#pragma once
// Test fixtures of the main window: the program as it starts (without the modal loop) and a
// tool window on the harness template.

#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "shell/ui/skyloom_wnd.h"

struct Program {
  explicit Program(std::vector<std::string> args = {"varnu"})
      : main(shell::CommandLine(std::move(args))), window(main) {
    setenv("VARNU_NO_DESKTOP_OPEN", "1", 1);
    int early = 0;
    EXPECT_TRUE(window.StartModal(early));
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.StartupComplete(); }, 30000));
  }
  CSkyloomDlg main;
  CSkyloomWnd window;
};

class ToolDlg : public CMyDialog {
 public:
  explicit ToolDlg(platform::ui::CWnd* parent, int version = kPlacementVersion)
      : CMyDialog(version, 9000, parent) {}
};
