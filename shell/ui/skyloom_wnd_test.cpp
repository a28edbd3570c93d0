/*
 * Drives the main window inside the test process and, at the end, the built executable as a child
 * process. An in-process test as a rule takes an empty data folder first and then builds a
 * Program, whose window and main dialog it steers by commands, messages and key clicks. Results
 * are read back from windows, menus and the files in the data folder, so the folder has to be in
 * place before the program starts. Tests with worker threads or background loading keep serving Qt
 * events while they wait. The command-line tests judge the exit code, standard error and the log.
 */
#include "shell/ui/skyloom_wnd.h"

#include "shell/ui/select_window_dlg.h"
#include "shell/ui/skyloom_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "foundation/ui/progress_dlg.h"
#include "foundation/ui/progress_generic_dlg.h"
#include "foundation/ui/progress_main_dlg.h"
#include "foundation/ui/progress_vizier_dlg.h"
#include "foundation/window_placement_file.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/process.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

// QPixmap::save() reports failure by its return value alone, so the pictures are there to be
// looked at and are not part of any check.
void SaveScreenshot(CWnd& window, const std::string& name) {
  QPixmap shot = window.GetWidget()->grab();
  std::filesystem::create_directories(varnu::test::BinDir() + "/screenshots");
  shot.save(QString::fromStdString(varnu::test::BinDir() + "/screenshots/" + name));
}

TEST(MainWindowUiTest, StartsMaximisedWithMenuAndReadyStatus) {
  ScopedDataDir data;
  Program p;
  EXPECT_EQ(p.window.GetWindowText(), "Varnu v1.0.0");
  EXPECT_TRUE(p.window.IsZoomed());
  EXPECT_TRUE(p.main.interactive);
  CMenu* menu = p.window.GetMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 11);
  EXPECT_EQ(menu->GetMenuString(0), "&File");
  EXPECT_EQ(menu->GetMenuString(10), "&Help");
  EXPECT_TRUE(menu->IsMenuItemEnabled(33847));   // DECam Manager
  EXPECT_TRUE(menu->IsMenuItemEnabled(32771));   // Exit
  // The data folder is empty, so the check marks show the built-in defaults and not a saved
  // choice.
  EXPECT_TRUE(menu->IsMenuItemChecked(33580));   // White
  EXPECT_TRUE(menu->IsMenuItemChecked(33825));   // cluster operation on by default
  CProgressMainDlg* status = p.window.StatusWindow();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->IsWindowVisible());
  EXPECT_EQ(status->GetDlgItemText(1011), "Ready");
  EXPECT_FALSE(status->GetDlgItem(1345)->IsWindowEnabled());
  EXPECT_FALSE(status->GetDlgItem(1041)->IsWindowEnabled());
  // Start-up writes no file into an empty data folder.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "settings.dat"));
  SaveScreenshot(p.window, "main_window.png");
  SaveScreenshot(*status, "status_window.png");
}

TEST(MainWindowUiTest, ClosingStoresEveryOpenWindowsPlacementOnce) {
  ScopedDataDir data;
  auto p = std::make_unique<Program>();
  std::vector<std::unique_ptr<ToolDlg>> tools;
  for (int i = 0; i < 3; ++i) {
    tools.push_back(std::make_unique<ToolDlg>(&p->window));
    // The instance name goes into the placement file's name, so three windows of one class store
    // to wnd_09000_t0.dat, wnd_09000_t1.dat and wnd_09000_t2.dat instead of overwriting one
    // another.
    tools.back()->SetInstanceName("t" + std::to_string(i));
    ASSERT_TRUE(tools.back()->Create());
    tools.back()->ShowWindow(SW_SHOW);
  }
  // Exit has to store the placements while the tool windows still exist; they are destroyed
  // further down.
  p->window.SendCommand(32771);  // Exit
  for (int i = 0; i < 3; ++i) {
    auto path = data.path() / "window_pos" / ("wnd_09000_t" + std::to_string(i) + ".dat");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // With the file removed, a second save from the window's destructor would show up as the file
    // being back.
    std::filesystem::remove(path);
  }
  tools.clear();  // their destructors find the placement saved already
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(std::filesystem::exists(data.path() / "window_pos" /
                                         ("wnd_09000_t" + std::to_string(i) + ".dat")));
  EXPECT_TRUE(
      std::filesystem::exists(data.path() / "window_pos" / "wnd_00390.dat"));  // status window
}

TEST(MainWindowUiTest, ResetWindowPositionsDeletesPlacementsAndStopsSaving) {
  ScopedDataDir data;
  Program p;
  p.window.SendCommand(33526);  // no navigation bar to keep windows below
  {
    // This window exists to leave a placement file behind: it stores its place and goes out of
    // scope, which gives the reset something to delete.
    ToolDlg tool(&p.window);
    ASSERT_TRUE(tool.Create());
    tool.ShowWindow(SW_SHOW);
    tool.StorePlacement();
  }
  ASSERT_TRUE(std::filesystem::exists(data.path() / "window_pos" / "wnd_09000.dat"));
  ToolDlg tool(&p.window);
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(SW_SHOW);
  tool.SetWindowText("alpha");
  CMenu* windowMenu = p.window.GetMenu()->GetSubMenu(9);
  // No menu is really opened here, so the call that normally precedes its display is made by hand;
  // it brings the entries up to date.
  p.window.OnInitMenuPopup(windowMenu, 9);
  EXPECT_EQ(windowMenu->GetMenuString(windowMenu->GetMenuItemCount() - 1),
            "Reset Window Positions");
  p.window.SendCommand(7500);
  // The height of the main window outside its client area. The reset places windows this far down,
  // starting at the left edge.
  const int nc = p.window.GetWindowRect().Height() - p.window.GetClientRect().Height();
  ASSERT_NE(p.window.ImageManager(), nullptr);
  EXPECT_EQ(p.window.ImageManager()->GetWindowRect().left, 0);
  EXPECT_EQ(p.window.ImageManager()->GetWindowRect().top, nc);
  // The cascade moves 15 to the right and 25 down for each window, so the left edge gives the
  // index and the top must agree with it: left 30 means k = 2 and a top of nc + 50.
  const int k = tool.GetWindowRect().left / 15;  // its place in the cascade
  EXPECT_EQ(tool.GetWindowRect().top, nc + 25 * k);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "window_pos"));
  // Saving stays off after the reset, even on an explicit request; otherwise a window closed later
  // would bring the folder back.
  tool.StorePlacement();
  EXPECT_FALSE(std::filesystem::exists(data.path() / "window_pos"));
}

TEST(MainWindowUiTest, CancelOfTheGenericProgressWindowReachesAWorker) {
  ScopedDataDir data;
  Program p;
  p.window.SendMessage(platform::MakeMessage(32802, 0, 0));
  ASSERT_NE(p.window.GenericProgress(), nullptr);
  // Asks from a second thread, as a long computation would. This thread serves events until the
  // answer is there, so that a question handed over to the window's thread can be answered; a
  // plain join would block it. The plain bool is read after the join and needs no lock.
  auto cancelledOnWorker = [&] {
    bool cancelled = false;
    std::atomic<bool> done{false};
    std::thread worker([&] {
      cancelled = p.window.IsProgressCancelled();
      done = true;
    });
    while (!done) QApplication::processEvents();
    worker.join();
    return cancelled;
  };
  EXPECT_FALSE(cancelledOnWorker());
  p.window.GenericProgress()->SendCommand(1396);  // Cancel
  EXPECT_TRUE(cancelledOnWorker());
  // Step 5 takes the window away, and the earlier Cancel goes with it: without a window the answer
  // is false again.
  p.window.SendMessage(platform::MakeMessage(32802, 5, 0));
  EXPECT_FALSE(cancelledOnWorker());
}

TEST(MainWindowUiTest, GenericProgressWindowFollowsItsMessages) {
  ScopedDataDir data;
  Program p;
  // The first parameter picks the step and the second carries its value: 0 opens the window, 1 and
  // 2 set the lower and upper end of the range, 4 sets the position and 5 closes the window.
  auto send = [&](int sub, platform::LPARAM v) {
    p.window.SendMessage(platform::MakeMessage(32802, static_cast<platform::WPARAM>(sub), v));
  };
  send(1, 10);  // ignored while no window exists
  EXPECT_EQ(p.window.GenericProgress(), nullptr);
  p.window.SendMessage(platform::MakeTextMessage(32802, "caption", 3));  // freed, no window
  send(0, 0);
  ASSERT_NE(p.window.GenericProgress(), nullptr);
  send(1, 10);
  send(2, 50);
  send(4, 20);
  send(6, 5);
  CProgressGenericDlg* g = p.window.GenericProgress();
  auto* bar = g->Item<CProgressCtrl>(1010);
  int low = 0, high = 0;
  bar->GetRange(low, high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 50);
  EXPECT_EQ(bar->GetPos(), 20);
  // The text shows the position over the upper end and leaves the lower end out: range 10 to 50 at
  // position 20 reads "20/50", not "10/40".
  EXPECT_EQ(g->GetDlgItemText(1011), "20/50");
  send(5, 0);
  EXPECT_EQ(p.window.GenericProgress(), nullptr);
}

TEST(MainWindowUiTest, VizierProgressTextsTellTheDownloadWhenToStop) {
  ScopedDataDir data;
  Program p;
  // The answer to a text tells the sender whether to go on: 0 means continue, 1 means stop. A
  // missing window counts as stop, the same as a pressed Cancel.
  auto text = [&](const char* t) {
    return p.window.SendMessage(platform::MakeTextMessage(32795, t, 1));
  };
  EXPECT_EQ(text("Downloading Vizier data (4 KB)"), 1);  // no window
  p.window.SendMessage(platform::MakeMessage(32795, 0, 1));
  ASSERT_NE(p.window.VizierProgress(), nullptr);
  EXPECT_EQ(text("Downloading Vizier data (8 KB)"), 0);
  EXPECT_EQ(p.window.VizierProgress()->GetDlgItemText(1011), "Downloading Vizier data (8 KB)");
  // Cancel does not interrupt anything by itself; the download learns of it from the answer to its
  // next text.
  p.window.VizierProgress()->SendCommand(1041);  // Cancel
  EXPECT_EQ(text("Downloading Vizier data (12 KB)"), 1);
  // Opening again clears the earlier Cancel, or the new download would be told to stop at its
  // first text.
  p.window.SendMessage(platform::MakeMessage(32795, 0, 1));  // a new download
  EXPECT_EQ(text("Connecting to 'vizier.cds.unistra.fr'..."), 0);
  p.window.SendMessage(platform::MakeMessage(32795, 0, 0));
  EXPECT_EQ(p.window.VizierProgress(), nullptr);
}

TEST(MainWindowUiTest, ProgressLogLinesFromAWorkerAppearInTheLogWindow) {
  ScopedDataDir data;
  Program p;
  // The handle is fetched before the thread starts, so the worker uses nothing of the window
  // object itself.
  platform::WindowHandle h = p.window.GetSafeHwnd();
  std::thread worker([h] {
    platform::SendMessage(h, platform::MakeTextMessage(32793, "Adding files...", 0, 32));
  });
  while (!p.window.ProgressLog()) QApplication::processEvents();
  // The worker's message is served by the event loop above, so the join has to wait until the log
  // window exists; joining first could leave both threads waiting for each other.
  worker.join();
  EXPECT_TRUE(p.window.ProgressLog()->IsWindowVisible());
  p.window.SendMessage(platform::MakeMessage(32793, 0, 5));
  EXPECT_EQ(p.window.ProgressLog(), nullptr);
  // The log file remains in the data folder after its window has been closed.
  EXPECT_TRUE(std::filesystem::exists(data.path() / "auto_run" / "log_varnu.txt"));
}

TEST(MainWindowUiTest, AppearanceCommandsRethemeOpenWindowsAndSave) {
  ScopedDataDir data;
  Program p;
  // Created before the colour command, so the palette checks prove that a window already open is
  // repainted, not just that later ones start in the new colours.
  ToolDlg tool(&p.window);
  ASSERT_TRUE(tool.Create());
  p.window.SendCommand(33584);  // Black
  QPalette pal = tool.GetDlgItem(11)->GetWidget()->palette();
  EXPECT_EQ(pal.color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_EQ(pal.color(QPalette::Text), QColor(255, 255, 255));
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemChecked(33584));
  EXPECT_FALSE(p.window.GetMenu()->IsMenuItemChecked(33580));
  // Loaded afresh while the program still runs, which shows that the choice is saved at once and
  // not on exit.
  EXPECT_EQ(LoadAppearanceSettings().colorScheme, 1);
  p.window.SendCommand(33765);  // list font 16
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemChecked(33765));
  EXPECT_EQ(LoadAppearanceSettings().listFontHeight, 16);
}

TEST(MainWindowUiTest, NavigationBarLargeWhileHiddenCreatesNoBar) {
  ScopedDataDir data;
  Program p;
  p.window.SendCommand(33526);  // Hidden
  EXPECT_EQ(p.window.NavigationBar(), nullptr);
  p.window.SendCommand(33516);  // Large
  // The size is a setting of its own: it is checked and saved while the bar is hidden, but the bar
  // is not built until Visible is chosen.
  EXPECT_EQ(p.window.NavigationBar(), nullptr);
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemChecked(33516));
  EXPECT_EQ(LoadNavigationBarSettings().barSize, 2);
  p.window.SendCommand(33525);  // Visible
  EXPECT_NE(p.window.NavigationBar(), nullptr);
}

// Keeps every command that reaches the main window.
class RecordingWnd : public CSkyloomWnd {
 public:
  using CSkyloomWnd::CSkyloomWnd;
  // The id is noted before the base class sees it, so it is recorded whether or not the command is
  // handled, and the result is passed on unchanged.
  bool OnCommand(int id, int code) override {
    commands.push_back(id);
    return CSkyloomWnd::OnCommand(id, code);
  }
  std::vector<int> commands;
};

TEST(MainWindowUiTest, FunctionKeysOfAnyWindowReachTheMainWindow) {
  ScopedDataDir data;
  setenv("VARNU_NO_DESKTOP_OPEN", "1", 1);
  CSkyloomDlg main(shell::CommandLine({"varnu"}));
  // Built by hand instead of through Program, because the test needs its own window class. The
  // main dialog comes first, as the window is constructed on it and must be destroyed before it.
  RecordingWnd window(main);
  int early = 0;
  ASSERT_TRUE(window.StartModal(early));
  ToolDlg tool(&window);
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(SW_SHOW);
  const std::pair<Qt::Key, int> keys[] = {
      {Qt::Key_F3, 32806}, {Qt::Key_F6, 32784}, {Qt::Key_F7, 32866}, {Qt::Key_F8, 33895}};
  for (auto [key, command] : keys) {
    // Cleared for each key, so that a command left from the previous key cannot satisfy the
    // search. Other commands may arrive as well, which is why the list is searched and not
    // compared.
    window.commands.clear();
    QTest::keyClick(tool.GetDlgItem(11)->GetWidget(), key);  // typed into an edit box
    EXPECT_NE(std::find(window.commands.begin(), window.commands.end(), command),
              window.commands.end())
        << command;
  }
  // Enter and Escape never close the main window.
  QTest::keyClick(window.GetWidget(), Qt::Key_Escape);
  EXPECT_TRUE(window.IsWindowVisible());
}

// The whole frame, title bar included, stays below the bar: the image manager as the start
// placed it, and a tool window opened without a placement file.
TEST(MainWindowUiTest, ToolWindowsOpenWithTheirFramesBelowTheNavigationBar) {
  ScopedDataDir data;
  Program p;
  CSelectWindowDlg* bar = p.window.NavigationBar();
  ASSERT_NE(bar, nullptr);
  ToolDlg tool(&p.window);
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(SW_SHOW);
  // The highest top edge a frame may have: the bar's own top plus its measured height.
  const int below = bar->GetFrameRect().top + bar->MeasuredHeight();
  for (CMyDialog* w : std::vector<CMyDialog*>{p.window.ImageManager(), &tool}) {
    ASSERT_TRUE(w->IsWindowVisible()) << w->GetWindowText();
    // The window rectangle leaves out the title bar. Without this check the next one would prove
    // nothing about title bars, since an unframed window has the same top in both rectangles.
    EXPECT_LT(w->GetFrameRect().top, w->GetWindowRect().top) << "framed";
    EXPECT_GE(w->GetFrameRect().top, below) << w->GetWindowText();
  }
  // The image manager sits right below the bar; a new window without a remembered place opens
  // beside it, not on top of it.
  const Rect manager = p.window.ImageManager()->GetFrameRect();
  EXPECT_EQ(manager.top, below);
  // Sharing one edge with the image manager is allowed; both together would mean that the new
  // window covers its corner.
  EXPECT_FALSE(tool.GetFrameRect().left == manager.left && tool.GetFrameRect().top == manager.top);
  // Moved onto the bar, it is put back right below it.
  tool.MoveWindow(100, bar->GetWindowRect().top + 2, 400, 300);
  EXPECT_EQ(tool.GetFrameRect().top, below);
  // The correction is vertical only, so the requested left edge of 100 is kept.
  EXPECT_EQ(tool.GetWindowRect().left, 100);
}

// Returns the window entries of submenu 9 in menu order, after refreshing them as opening the menu
// would. Ids above 7500 are kept, which leaves out the reset command, 7500 itself.
std::vector<std::pair<int, std::string>> WindowMenuItems(CSkyloomWnd& window) {
  CMenu* menu = window.GetMenu()->GetSubMenu(9);
  window.OnInitMenuPopup(menu, 9);
  std::vector<std::pair<int, std::string>> items;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    if (menu->GetMenuItemID(i) > 7500)
      items.push_back({menu->GetMenuItemID(i), menu->GetMenuString(i)});
  }
  return items;
}

// Lays the bar out again before reading, so that windows opened, renamed or closed since then are
// taken into account. The bar must exist: after the Hidden command NavigationBar() is null and
// this may not be called.
std::vector<std::string> NavigationBarTitles(CSkyloomWnd& window) {
  std::vector<std::string> titles;
  window.NavigationBar()->Relayout();
  for (const WindowListEntry& e : window.NavigationBar()->WindowList()) titles.push_back(e.title);
  return titles;
}

// Sorted by title byte by byte and numbered from 7501; the main window is never listed, and
// choosing an entry moves that window to the main window's client corner.
TEST(MainWindowUiTest, WindowMenuNumbersToolWindowsByTitle) {
  ScopedDataDir data;
  Program p;
  ToolDlg alpha(&p.window), beta(&p.window);
  for (auto [tool, title] : {std::pair{&alpha, "alpha"}, std::pair{&beta, "Beta"}}) {
    ASSERT_TRUE(tool->Create());
    tool->SetWindowText(title);
    tool->ShowWindow(SW_SHOW);
  }
  const std::string manager = p.window.ImageManager()->GetWindowText();
  const std::string status = p.window.StatusWindow()->GetWindowText();
  // Capitals sort before small letters by byte value, 'B' being 66 and 'a' 97, so "Beta" comes
  // first and "alpha" last, behind the two windows the program opens itself.
  const std::vector<std::pair<int, std::string>> expected = {
      {7501, "Beta"}, {7502, manager}, {7503, status}, {7504, "alpha"}};
  EXPECT_EQ(WindowMenuItems(p.window), expected);
  const std::vector<std::string> bar = NavigationBarTitles(p.window);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), p.window.GetWindowText()), 0);
  EXPECT_EQ(bar.size(), 4u);
  p.window.SendCommand(33526);  // no bar to keep the window below
  p.window.SendCommand(7504);
  const Point origin = p.window.ClientToScreen(Point{0, 0});
  EXPECT_EQ(alpha.GetWindowRect().left, origin.x);
  EXPECT_EQ(alpha.GetWindowRect().top, origin.y);
}

TEST(MainWindowUiTest, ResetWindowPositionsCascadeStartsAgainAfterTwentyWindows) {
  ScopedDataDir data;
  Program p;
  p.window.SendCommand(33526);  // no navigation bar to keep windows below
  std::vector<std::unique_ptr<ToolDlg>> tools;
  for (int i = 0; i < 23; ++i) {
    tools.push_back(std::make_unique<ToolDlg>(&p.window));
    ASSERT_TRUE(tools.back()->Create());
    char title[8];
    // The leading zero makes byte order equal creation order, "w02" before "w10", so tools[k] is
    // the k-th window of the cascade.
    std::snprintf(title, sizeof title, "w%02d", i);
    tools.back()->SetWindowText(title);
  }
  p.window.SendCommand(7500);
  const int nc = p.window.GetWindowRect().Height() - p.window.GetClientRect().Height();
  // Both sides of the wrap are checked: k = 19 stands at left 285 and top nc + 475, k = 20 is back
  // at 0 and nc, and k = 22 is at 30 and nc + 50.
  for (int k : {0, 1, 19, 20, 21, 22}) {
    EXPECT_EQ(tools[k]->GetWindowRect().left, 15 * (k % 20)) << k;
    EXPECT_EQ(tools[k]->GetWindowRect().top, nc + 25 * (k % 20)) << k;
    // The test never shows these windows itself, so the reset must have done it.
    EXPECT_TRUE(tools[k]->IsWindowVisible()) << k;
  }
}

// A tool window ended by its user is destroyed and leaves the lists; the image manager, which
// the main window keeps for the whole run, is only hidden, and a reset shows it again.
TEST(MainWindowUiTest, ClosedToolWindowsLeaveTheWindowLists) {
  struct Case {
    const char* name;
    void (*close)(CMyDialog&);
  };
  const Case cases[] = {
      {"close box", [](CMyDialog& w) { w.GetWidget()->close(); }},
      {"Escape",
       [](CMyDialog& w) { QTest::keyClick(w.GetDlgItem(11)->GetWidget(), Qt::Key_Escape); }},
      {"Cancel", [](CMyDialog& w) { w.SendCommand(IDCANCEL); }},
  };
  for (const Case& c : cases) {
    // A new data folder and program for every way of closing, so that a placement file from one
    // case cannot pass for the next.
    ScopedDataDir data;
    Program p;
    ToolDlg tool(&p.window);
    ASSERT_TRUE(tool.Create());
    tool.SetWindowText("tool");
    tool.ShowWindow(SW_SHOW);
    c.close(tool);
    EXPECT_FALSE(tool.IsWindow()) << c.name;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "window_pos" / "wnd_09000.dat")) << c.name;
    const std::vector<std::string> bar = NavigationBarTitles(p.window);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "tool"), 0) << c.name;
    for (const auto& item : WindowMenuItems(p.window)) EXPECT_NE(item.second, "tool") << c.name;
  }
  ScopedDataDir data;
  Program p;
  // The pointer stays valid across the close, because the window is hidden and not destroyed.
  CImageManagerDlg* manager = p.window.ImageManager();
  manager->GetWidget()->close();
  EXPECT_TRUE(manager->IsWindow());
  EXPECT_FALSE(manager->IsWindowVisible());
  p.window.SendCommand(7500);
  EXPECT_TRUE(manager->IsWindowVisible());
}

TEST(MainWindowUiTest, UnknownMessagesAreIgnored) {
  ScopedDataDir data;
  Program p;
  for (unsigned id : {32781u, 32799u, 32861u, 40000u})
    EXPECT_EQ(p.window.SendMessage(platform::MakeMessage(id, 1, 2)), 0) << id;
  EXPECT_TRUE(p.window.IsWindow());
}

TEST(MainWindowUiTest, TrackMessagesFollowTheRunMode) {
  ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  p.main.SetStatusText("Tracking...");
  p.main.SetProgressRange(0, 200);
  p.main.SetProgressPos(50);
  // Message 32791 answers with the progress in percent: position 50 in the range 0 to 200 gives
  // 25.
  EXPECT_EQ(p.window.SendMessage(platform::MakeMessage(32791)), 25);

  // No tracks exist in this test. Modes 3 and 10 say so in plain words; the two other modes get
  // the text that names the message.
  const struct {
    int runMode;
    const char* box;
  } cases[] = {{3, "No tracks identified"},
               {10, "No tracks identified"},
               {4, "MSG_VIEW_TRACKS message (701)"},
               {0, "MSG_VIEW_TRACKS message (701)"}};
  for (const auto& c : cases) {
    boxes.clear();
    p.main.runMode = c.runMode;
    p.window.SendMessage(platform::MakeMessage(MSG_VIEW_TRACKS));
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.runMode;
    EXPECT_EQ(boxes.boxes()[0].text, c.box) << c.runMode;
  }
}

TEST(MainWindowUiTest, RunModeMessagesStartTheirRunUnlessBusy) {
  ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  const std::pair<unsigned, int> messages[] = {{32852, 17}, {32855, 13}, {32856, 14}, {32859, 21}};
  for (auto [id, mode] : messages) {
    // Reset each time, so that a message which starts nothing leaves 0 and fails the check instead
    // of showing the previous mode.
    p.main.runMode = 0;
    p.window.SendMessage(platform::MakeMessage(id));
    EXPECT_EQ(p.main.runMode, mode) << id;
    // The run has to end before the next message is sent, or that message could meet the refusal
    // tested further down.
    p.main.JoinRunThreads();
  }
  EXPECT_TRUE(boxes.boxes().empty());
  p.main.runMode = 0;
  // Setting the flag by hand imitates a run under way without timing: the message must show the
  // box and leave the mode at 0.
  p.main.runActive = true;
  p.window.SendMessage(platform::MakeMessage(32852));
  EXPECT_EQ(p.main.runMode, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Image processing already in progress; please wait");
  p.main.runActive = false;
}

TEST(MainWindowUiTest, ImagePreviewModeAddsItsFileAndViewsIt) {
  ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  SyntheticSetSpec spec;
  spec.frames = 1;
  spec.size = 32;
  const std::string path = WriteSyntheticFits(dir.str(), spec).front();
  // The path is passed with quotes around it, while the entry checked below has none, so the
  // program must strip them.
  Program p({"varnu", "3", "\"" + path + "\""});
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.main.runMode == 1; }, 60000));
  // The mode turns to 1 when the run starts, not when it ends; the first frame can be examined
  // once its threads are joined.
  p.main.JoinRunThreads();
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_EQ(manager->entries().size(), 1u);
  EXPECT_EQ(manager->entries()[0]->path, path);
  ASSERT_NE(p.main.FirstFrame(), nullptr);  // loaded for viewing
  EXPECT_EQ(p.main.FirstFrame()->path(), path);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(p.window.IsWindow());

  // A second preview while files are still being added is refused.
  ASSERT_TRUE(manager->AddFiles({}, 1, {path}, false));
  // Runs the same command line a second time, now while the image manager is busy with the file
  // added above.
  p.window.HandleCmdLineModes();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Adding files...please wait");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  // The adding must finish before the test returns, as the temporary folder with the image is
  // removed then.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
}

TEST(MainWindowUiTest, AWorkerNodeCommandLineStartsHiddenWithTheStatusWindowUnshown) {
  ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  // With port 0 the system picks a free one, so the test cannot collide with a port in use. The
  // last argument, -1, arrives in nodeDevice.
  Program p({"varnu", "2", "0", "0", "-1"});  // port 0: one of the system's choice
  EXPECT_FALSE(p.main.interactive);
  ASSERT_NE(p.window.StatusWindow(), nullptr);
  EXPECT_FALSE(p.window.StatusWindow()->IsWindowVisible());
  EXPECT_TRUE(p.window.IsIconic());
  EXPECT_EQ(p.window.ExitCode(), 0);  // the node serves on
  EXPECT_TRUE(p.main.computeNode);
  EXPECT_EQ(p.main.nodeDevice, -1);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(MainWindowUiTest, NumbersAreWrittenWithAPoint) {
  // printf and strtod follow the process's numeric locale, and on Unix Qt takes over the user's
  // locale at start. Under one with a decimal comma, 2.5 would be written "2,50" and "0.25" would
  // be read as 0.
  SetProgramLocale();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 2.5);
  EXPECT_STREQ(text, "2.50");
  EXPECT_EQ(std::strtod("0.25", nullptr), 0.25);
}

// The program itself on the command line: errors on standard error, in the automatic-run log,
// and a failure code, with no box waiting for a click.
TEST(CommandLineUiTest, ModesEndWithMessagesAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // The counts in the messages include the program's name: "3", "a.fits" and "extra" make 4
  // arguments where 3 are expected.
  const Case cases[] = {
      {{"3", "a.fits", "extra"},
       1,
       "HandleCmdLine_ImgPreview: Error: Expected [3] arguments; [4] were supplied."},
      {{"11", "1", "a"},
       1,
       "HandleCmdLine_Crossmatch: Error: Expected [5] arguments; [4] were supplied."},
      {{"2", "0", "99999", "0"}, 1, "DoListen: Unable to listen on 127.0.0.1 port 99999"},
      {{"7", "1", "a", "b", "0", "0", "in"},
       1,
       "HandleCmdLine_Calibrate: Error: Expected [9] arguments; [8] were supplied."},
      {{"7", "1", "a", "b", "0", "0", "missing-folder", "out"},
       1,
       "HandleCmdLine_Calibrate: Unable to add the images of folder 'missing-folder'"},
  };
  std::string exe = varnu::test::BinDir() + "/bin/varnu";
  for (const Case& c : cases) {
    // Each case gets its own folder, so a message found in the log was written by this very run.
    ScopedDataDir data;
    platform::ProcessOptions options;
    options.stderrTarget.kind = platform::OutputKind::kCapture;
    auto r = platform::RunProcess(exe, c.args, options, 20000);
    ASSERT_TRUE(r.started) << r.error;
    // A program stuck on a message box would run into the time limit, so this check is the one
    // that catches a box.
    EXPECT_FALSE(r.timedOut) << c.args[0];
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
    EXPECT_NE(r.errorOutput.find(c.message), std::string::npos) << r.errorOutput;
    auto log = varnu::test::ReadFileBytes(data.path() / "auto_run" / "log_varnu.txt");
    std::string text(log.begin(), log.end());
    EXPECT_NE(text.find(c.message), std::string::npos) << c.args[0];
  }
}

// A night's script on a server calls the program with no display at all: it starts on Qt's
// offscreen platform, says so, and ends with its own exit code instead of Qt's abort.
TEST(CommandLineUiTest, WithoutADisplayTheProgramStartsOffscreenAndSaysSo) {
  varnu::test::TempDir data;
  const std::vector<std::string> envArgs = {
      "-i",   "VARNU_DATA_DIR=" + data.str(), varnu::test::BinDir() + "/bin/varnu", "3", "a.fits",
      "extra"};
  platform::ProcessOptions options;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  // env -i starts the program with an empty environment apart from the data folder, so no display
  // variable of the test machine gets through.
  auto r = platform::RunProcess("/usr/bin/env", envArgs, options, 20000);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_FALSE(r.timedOut);
  // Qt aborts when it finds no usable platform, which would appear here as a signal; the exit code
  // alone does not tell the two endings apart.
  EXPECT_EQ(r.termSignal, 0) << r.errorOutput;
  EXPECT_EQ(r.exitCode, 1) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("No display found: starting Varnu on Qt's offscreen platform"),
            std::string::npos)
      << r.errorOutput;
}

// Without any data folder an unattended start cannot wait on a box: the message goes to standard
// error and the program ends at once with a failure code.
TEST(CommandLineUiTest, UnattendedStartWithoutADataFolderFailsOnStandardError) {
  const std::vector<std::string> commandLines[] = {
      {"3", "a.fits", "extra"},     // a processing mode
      {"2", "0", "5000", "0"},      // a worker node, hidden
      {"\"2\"", "0", "5000", "0"},  // hidden, though argv[1] names no mode as it stands
  };
  for (const auto& args : commandLines) {
    // The empty environment names no data folder either. The Qt platform is given explicitly, so a
    // missing display plays no part in this failure.
    std::vector<std::string> envArgs = {"-i", "QT_QPA_PLATFORM=offscreen",
                                        varnu::test::BinDir() + "/bin/varnu"};
    envArgs.insert(envArgs.end(), args.begin(), args.end());
    platform::ProcessOptions options;
    options.stderrTarget.kind = platform::OutputKind::kCapture;
    auto r = platform::RunProcess("/usr/bin/env", envArgs, options, 20000);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_FALSE(r.timedOut) << args[0];
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_NE(r.errorOutput.find("Error: SHGetFolderPath(...) failed for CSIDL_LOCAL_APPDATA"),
              std::string::npos)
        << r.errorOutput;
  }
}

}  // namespace
