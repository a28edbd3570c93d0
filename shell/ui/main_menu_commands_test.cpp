// Main-menu commands that reach the image set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/fits_header_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/find_orb_config.h"
#include "orbits/ui/find_orb_config_dlg.h"
#include "reports/ui/obs_codes_dlg.h"
#include "shell/ui/about_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/tracker_settings.h"
#include "tracker/ui/settings_tracker_dlg.h"

namespace {

using namespace platform::ui;
using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// Header-only images one minute apart.
std::vector<std::string> WriteImages(const TempDir& dir, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char date[64];
    std::snprintf(date, sizeof date, "'2024-03-01T02:%02d:00'", i);
    paths.push_back(dir.str() + "/img" + std::to_string(i) + ".fits");
    varnu::test::WriteFileBytes(
        paths.back(), FitsHeaderBytes(ImageCards(16, 8, 8, {FitsCardText("DATE-OBS", date)})));
  }
  return paths;
}

void AddImages(Program& p, const std::vector<std::string>& paths) {
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, paths, false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
  ASSERT_EQ(manager->list().GetItemCount(), static_cast<int>(paths.size()));
}

TEST(MainMenuCommandsUiTest, ImageManagerOpensAtStartUp) {
  ScopedDataDir data;
  Program p;
  ASSERT_NE(p.window.ImageManager(), nullptr);
  EXPECT_TRUE(p.window.ImageManager()->IsWindowVisible());
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33853));
}

// From the start of a run the set is the run's: Add Images, F2 and Clear List are refused with
// the busy box. Once the run has loaded it (active session) adding has its own box and the
// commands that change the set are greyed.
TEST(MainMenuCommandsUiTest, TheImageSetIsLockedWhileARunHoldsIt) {
  struct Case {
    const char* name;
    bool running;
    bool session;
    std::string text;
  };
  const Case cases[] = {
      {"run started", true, false, "Image processing already in progress; please wait"},
      {"active session", false, true, "Cannot add files to an active session."},
  };
  for (const Case& c : cases) {
    ScopedDataDir data;
    Program p;
    TempDir dir;
    AddImages(p, WriteImages(dir, 3));
    CImageManagerDlg* manager = p.window.ImageManager();
    int asked = 0;
    manager->seams().chooseImageFiles = [&](CImageManagerDlg&) {
      ++asked;
      return std::vector<std::string>{};
    };
    p.main.runActive = c.running;
    manager->SetSessionActive(c.session);
    MessageBoxRecorder boxes;
    manager->SendCommand(32962);                               // Add Images
    QTest::keyClick(manager->list().GetWidget(), Qt::Key_F2);  // F2
    EXPECT_EQ(asked, 0) << c.name;
    ASSERT_EQ(boxes.boxes().size(), 2u) << c.name;
    for (const auto& box : boxes.boxes())
      EXPECT_EQ(box.text.substr(0, c.text.size()), c.text) << c.name;
    if (c.running) manager->SendCommand(32963);  // Clear List
    EXPECT_EQ(manager->GetMenu()->IsMenuItemEnabled(32963), !c.session) << c.name;
    EXPECT_EQ(manager->list().GetItemCount(), 3) << c.name;
    p.main.runActive = false;
  }
}

TEST(MainMenuCommandsUiTest, EvaluateThresholdsChecksTheImageCount) {
  struct Case {
    int images;
    bool relaxed;
    std::string message;
  } cases[] = {
      {3, true, "Please provide a minimum of 4 images"},
      {10, false, "Please provide at least 11 images"},
      {4, true, "First image lacks world coordinate system (WCS) information"},
  };
  for (const Case& c : cases) {
    ScopedDataDir data;
    TrackerSettings settings;
    settings.minimumImageRuleOff = c.relaxed ? 1 : 0;
    ASSERT_TRUE(SaveTrackerSettings2(settings));
    Program p;
    TempDir dir;
    AddImages(p, WriteImages(dir, c.images));
    MessageBoxRecorder boxes;
    p.window.SendCommand(33853);
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.images;
    EXPECT_EQ(boxes.boxes()[0].text.substr(0, c.message.size()), c.message);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  }
}

TEST(MainMenuCommandsUiTest, AddImagesKeyIsRefusedDuringAnActiveSession) {
  ScopedDataDir data;
  Program p;
  p.window.ImageManager()->SetSessionActive(true);
  MessageBoxRecorder boxes;
  ToolDlg tool(&p.window);
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(SW_SHOW);
  QTest::keyClick(tool.GetWidget(), Qt::Key_F2);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text.rfind("Cannot add files to an active session.", 0), 0u);
}

TEST(MainMenuCommandsUiTest, TrackerSettingsRunModallyAndReloadOnOk) {
  ScopedDataDir data;
  Program p;
  p.main.trackerSettings2.timeoutMinutes = 99;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = dynamic_cast<CSettingsTrackerDlg*>(CWnd::FromWidget(w))) {
        shown = true;
        dlg->SendCommand(IDOK);
      }
  });
  p.window.SendCommand(32928);
  EXPECT_TRUE(shown);
  EXPECT_EQ(p.main.trackerSettings2.timeoutMinutes, 0);  // reloaded: the saved defaults
}

TEST(MainMenuCommandsUiTest, ObsCodesOpensTheWindowInPlaceOfAnOpenOne) {
  ScopedDataDir data;
  Program p;
  p.window.SendCommand(33191);
  CObsCodesDlg* first = p.window.ObsCodes();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Observatory Codes");
  p.window.SendCommand(33191);
  ASSERT_NE(p.window.ObsCodes(), nullptr);
  EXPECT_TRUE(p.window.ObsCodes()->IsWindowVisible());
}

TEST(MainMenuCommandsUiTest, ObsCodesCopiesIntoTheConfiguredFindOrbFolder) {
  ScopedDataDir data;
  TempDir findOrb;
  ASSERT_TRUE(SaveFindOrbConfig({"/elsewhere/fo_modified", findOrb.str() + "/find_o64", 102}));
  const std::string list = data.str() + "/mine.html";
  std::ofstream(list) << "<pre>\nCode  Long.   cos      sin    Name\n"
                         "000   0.0000 0.62411 +0.77873 Greenwich\n</pre>\n";
  MessageBoxRecorder boxes;
  Program p;
  p.window.SendCommand(33191);
  ASSERT_NE(p.window.ObsCodes(), nullptr);
  p.window.ObsCodes()->SetDlgItemText(1324, list);
  p.window.ObsCodes()->SendCommand(1551);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "Copy OK");
  EXPECT_TRUE(std::filesystem::exists(findOrb.path() / "ObsCodes.html"));
}

TEST(MainMenuCommandsUiTest, FindOrbOpensItsWindowInPlaceOfAnOpenOne) {
  ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32865));
  p.window.SendCommand(32865);
  CPathFindOrbDlg* first = p.window.FindOrbConfigWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Find_Orb Configuration");
  first->SendCommand(1648);
  p.window.SendCommand(32865);
  ASSERT_NE(p.window.FindOrbConfigWindow(), nullptr);
  EXPECT_TRUE(p.window.FindOrbConfigWindow()->IsWindowVisible());
  EXPECT_EQ(p.window.FindOrbConfigWindow()->Config().mode, 100);  // a new window
}

TEST(MainMenuCommandsUiTest, ClearListMessagesEmptyTheSet) {
  ScopedDataDir data;
  Program p;
  TempDir dir;
  AddImages(p, WriteImages(dir, 2));
  p.window.SendMessage(32857);
  EXPECT_EQ(p.window.ImageManager()->list().GetItemCount(), 0);
}

}  // namespace

namespace {

// A modal window of type T that the command opens: answered with IDOK from inside its loop.
template <class T>
bool OpensModally(Program& p, int command) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = dynamic_cast<T*>(CWnd::FromWidget(w)); dlg && dlg->IsModal()) {
        shown = true;
        dlg->SendCommand(platform::IDOK);
      }
  });
  p.window.SendCommand(command);
  return shown;
}

TEST(MainMenuCommandsUiTest, AboutAndTheHeaderEditorOpenFromTheirMenus) {
  ScopedDataDir data;
  Program p;
  EXPECT_TRUE(OpensModally<CAboutDlg>(p, 32915));
  TempDir dir;
  AddImages(p, WriteImages(dir, 2));
  p.window.ImageManager()->SendCommand(33009);  // FITS Header
  bool open = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* h = dynamic_cast<CFITSHeaderDlg*>(CWnd::FromWidget(w)); h && h->IsWindow())
      open = true;
  EXPECT_TRUE(open);
}

}  // namespace
