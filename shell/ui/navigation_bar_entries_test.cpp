// The navigation bar lists the windows a person can go to: one closed by its close box leaves
// it at once, whether the program destroys it or keeps it hidden for later.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "shell/ui/select_window_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

std::vector<std::string> BarTitles(const CSkyloomDlg& main) {
  std::vector<std::string> titles;
  for (const WindowListEntry& e : main.navigationBar->WindowList()) titles.push_back(e.title);
  return titles;
}

void CloseByItsCloseBox(const std::string& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().toStdString() == title) w->close();
  QCoreApplication::processEvents();
}

TEST(NavigationBarEntriesUiTest, AWindowClosedByItsCloseBoxLeavesTheBar) {
  const struct {
    const char* title;
    std::function<void(CSkyloomWnd&)> open;
  } windows[] = {
      {"Observatory Configuration", [](CSkyloomWnd& w) { w.SendCommand(32866); }},
      {"Monitor Queue", [](CSkyloomWnd& w) { w.OpenMonitorQueue(); }},
      {"ADES (PSV-formatted) Report", [](CSkyloomWnd& w) { w.OpenReportAdes(); }},
      {"Report (MPC1992 format)", [](CSkyloomWnd& w) { w.OpenReportMpc1992(); }},
  };
  varnu::test::ScopedDataDir data;
  Program p;
  p.window.ShowNavigationBar(true);
  const std::vector<std::string> before = BarTitles(p.main);
  for (const auto& w : windows) {
    SCOPED_TRACE(w.title);
    w.open(p.window);
    QCoreApplication::processEvents();
    std::vector<std::string> open = before;
    open.push_back(w.title);
    EXPECT_EQ(BarTitles(p.main), open);
    CloseByItsCloseBox(w.title);
    EXPECT_EQ(BarTitles(p.main), before);
  }
}

}  // namespace
