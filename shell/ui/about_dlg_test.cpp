#include "shell/ui/about_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

// Runs the window over the credits file; steps act on the open window, then OK ends it.
int RunAbout(const std::string& creditsPath, const std::function<void(CAboutDlg&)>& steps) {
  CAboutDlg dlg(creditsPath);
  QTimer::singleShot(0, [&dlg, steps] {
    steps(dlg);
    dlg.SendCommand(IDOK);
  });
  return dlg.DoModal();
}

TEST(AboutUiTest, ShowsVersionAndTheCreditsWhole) {
  ScopedDataDir data;
  TempDir dir;
  const std::string longLine(1500, 'x');
  const std::string file =
      "\xEF\xBB\xBFVarnu credits\r\nJ\xC3\xB8rgen \xC3\x85str\xC3\xB6m, "
      "\xE5\xB1\xB1\xE7\x94\xB0\r\n" +
      longLine + "\nlast line";
  WriteFileBytes(dir.path() / "credits.txt", {file.begin(), file.end()});
  const int result = RunAbout((dir.path() / "credits.txt").string(), [&](CAboutDlg& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "About Varnu");
    EXPECT_EQ(dlg.GetDlgItemText(1249), "Varnu v1.0.0");
    EXPECT_EQ(dlg.credits().GetWindowText(),
              "Varnu credits\nJ\xC3\xB8rgen \xC3\x85str\xC3\xB6m, \xE5\xB1\xB1\xE7\x94\xB0\n" +
                  longLine + "\nlast line");
    const std::string shots = varnu::test::BinDir() + "/screenshots";
    std::filesystem::create_directories(shots);
    dlg.GetWidget()->grab().save(QString::fromStdString(shots + "/about_window.png"));
  });
  EXPECT_EQ(result, IDOK);
}

TEST(AboutUiTest, MissingCreditsLeaveThePaneEmpty) {
  ScopedDataDir data;
  TempDir dir;
  bool opened = false;
  RunAbout((dir.path() / "credits.txt").string(), [&](CAboutDlg& dlg) {
    opened = dlg.IsWindowVisible();
    EXPECT_EQ(dlg.credits().GetWindowText(), "");
    EXPECT_NE(dlg.GetDlgItemText(1323).find("https://www.varnu.org"), std::string::npos);
  });
  EXPECT_TRUE(opened);
  varnu::test::ExpectTemplateTextsFit(100);
}

}  // namespace
