// The main window's Batch Mode and Monitor Queue commands, and the queue running the program
// itself on a dataset.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "astrometry/plate_solve_state.h"
#include "foundation/ui/log_file_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "review/auto_run_log.h"
#include "tracker/auto_run_settings.h"

#include "review/batch_test_nights.h"
#include "review/monitor_queue_settings.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/batch_mode_dlg.h"
#include "review/ui/monitor_queue_dlg.h"
#include "review/ui/settings_batch_mode_dlg.h"
#include "review/ui/settings_monitor_queue_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/list_columns.h"
#include "tests/menu_choice.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/unattended_run_standin.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// Automatic-run settings, and a queue over watched that takes every dataset at once, in the
// Lua mode when a script is given.
void SaveQueueSettings(const std::string& watched, const std::string& luaScript = {}) {
  ASSERT_TRUE(SaveAutoRunSettings(AutoRunSettings{}));
  review::MonitorQueueSettings s;
  s.watchedFolder = watched;
  s.mode = luaScript.empty() ? 0 : 1;
  s.luaScript = luaScript;
  s.readyDelay = 0;
  s.ignoreSmall = false;
  ASSERT_TRUE(review::SaveMonitorQueueSettings(s));
}

TEST(SkyloomWndBatchModeUiTest, TheCommandsAreEnabledAndOpenTheirWindows) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Program p;
  for (int id : {33142, 33910}) EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(id)) << id;

  p.window.SendCommand(33142);
  CBatchModeDlg* batch = p.window.BatchMode();
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(batch->IsWindowVisible());
  batch->SendCommand(1638);
  ASSERT_NE(p.window.BatchModeSettings(), nullptr);
  p.window.BatchModeSettings()->SendCommand(1972);  // the automatic run's settings window
  EXPECT_TRUE(p.window.AutoRun()->IsWindowVisible());
  batch->List().InsertItem(0, "1");
  p.window.SendCommand(33142);
  ASSERT_NE(p.window.BatchMode(), nullptr);
  EXPECT_EQ(p.window.BatchMode()->List().GetItemCount(), 0);  // nothing ran: a new window

  p.window.SendCommand(33910);
  CMonitorQueueDlg* monitor = p.window.MonitorQueue();
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->IsWindowVisible());
  monitor->SendCommand(33915);
  CSettingsMonitorQueueDlg* settings = p.window.MonitorQueueSettings();
  ASSERT_NE(settings, nullptr);
  monitor->Settings().watchedFolder = "/watched/by/window";
  settings->SendCommand(1002);
  EXPECT_EQ(p.window.MonitorQueueSettings(), nullptr);
  review::MonitorQueueSettings saved;
  ASSERT_TRUE(review::LoadMonitorQueueSettings(saved));
  EXPECT_EQ(saved.watchedFolder, "/watched/by/window");
  monitor->SendCommand(32771);
  EXPECT_EQ(p.window.MonitorQueue(), nullptr);
}

// A batch run's failure reads whole in its row, and "View Log" shows the log in the program's
// own text window where the desktop has no program for it (and says so without a log).
TEST(SkyloomWndBatchModeUiTest, AFailedRunsReasonReadsWholeAndTheLogOpensWithoutADesktop) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  const fs::path night = dir.path() / "night";
  const std::string reason = "HandleCmdLine: Specified path is invalid";
  varnu::test::SetStandinBehaviour(night, "fail " + reason);
  Program p;
  p.window.SetDatasetProgram(varnu::test::UnattendedRunStandin().string());
  varnu::test::ChooseMenuItem(p.window, "&Action", "&Batch Mode\tF5");
  CBatchModeDlg* batch = p.window.BatchMode();
  ASSERT_NE(batch, nullptr);
  const platform::ui::ChooserHandler chooser =
      platform::ui::SetChooserHandler([&](const platform::ui::ChooserRequest&) {
        return std::optional<std::string>(night.string());
      });
  varnu::test::PressButton(*batch, "Add Directories...");
  platform::ui::SetChooserHandler(chooser);
  varnu::test::PressButton(*batch, "Begin");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !batch->RunsActive(); }, 60000));
  EXPECT_EQ(batch->List().GetItemText(0, 2), "Failed (exit code 1): " + reason);
  const auto* tree = qobject_cast<const QTreeWidget*>(batch->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(varnu::test::ElidedCells(*tree, 2), std::vector<std::string>{});

  std::vector<std::string> opened;
  const platform::ui::ShellOpenHandler desktop =
      platform::ui::SetShellOpenHandler([&](const std::string& path) {
        opened.push_back(path);
        return false;
      });
  varnu::test::PressButton(*batch, "View Log");
  EXPECT_EQ(varnu::test::BoxTexts(boxes),
            "Error: Unable to open the log file\r\n" + review::AutoRunLogPath().string() + "\n");
  EXPECT_EQ(p.window.LogWindow(), nullptr);
  ASSERT_TRUE(review::WriteAutoRunLog(reason, {}));
  varnu::test::PressButton(*batch, "View Log");
  platform::ui::SetShellOpenHandler(desktop);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], review::AutoRunLogPath().string());
  ASSERT_NE(p.window.LogWindow(), nullptr);
  EXPECT_TRUE(p.window.LogWindow()->IsWindowVisible());
  ASSERT_TRUE(p.window.LogWindow()->Text());
  EXPECT_NE(p.window.LogWindow()->Text()->find("]: " + reason + "\r\n"), std::string::npos);
}

// A season run, then its rerun after a crash: "Add Previous" sets the skip box, and "Begin"
// starts the program again only on the nights not finished since their last frame.
TEST(SkyloomWndBatchModeUiTest, ARerunSkipsTheNightsDoneEarlier) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  using varnu::test::NightOutput;
  const NightOutput outputs[] = {NightOutput::kFinished, NightOutput::kUnfinished,
                                 NightOutput::kFramesAfterDone};
  std::vector<fs::path> nights;
  std::string chosen;
  for (NightOutput output : outputs) {
    nights.push_back(dir.path() / ("night" + std::to_string(nights.size())));
    varnu::test::WriteNight(nights.back(), output);
    chosen += nights.back().string() + "\n";
  }
  Program p;
  p.window.SetDatasetProgram(varnu::test::UnattendedRunStandin().string());
  auto runAll = [&](CBatchModeDlg& batch) {
    varnu::test::PressButton(batch, "Begin");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !batch.RunsActive(); }, 60000));
  };
  varnu::test::ChooseMenuItem(p.window, "&Action", "&Batch Mode\tF5");
  ASSERT_NE(p.window.BatchMode(), nullptr);
  const platform::ui::ChooserHandler chooser = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(chosen); });
  varnu::test::PressButton(*p.window.BatchMode(), "Add Directories...");
  platform::ui::SetChooserHandler(chooser);
  runAll(*p.window.BatchMode());
  varnu::test::PressButton(*p.window.BatchMode(), "Cancel");

  varnu::test::ChooseMenuItem(p.window, "&Action", "&Batch Mode\tF5");
  CBatchModeDlg* batch = p.window.BatchMode();
  ASSERT_NE(batch, nullptr);
  varnu::test::PressButton(*batch, "Add Previous");
  runAll(*batch);
  std::vector<std::string> states, runs;
  for (int row = 0; row < batch->List().GetItemCount(); ++row)
    states.push_back(batch->List().GetItemText(row, 2));
  EXPECT_EQ(states, (std::vector<std::string>{"Done earlier", "Done", "Done"}));
  for (const fs::path& night : nights)
    runs.push_back(varnu::test::StandinFile(night, "standin_runs.txt"));
  EXPECT_EQ(std::count(runs[0].begin(), runs[0].end(), '\n'), 1);
  EXPECT_EQ(std::count(runs[1].begin(), runs[1].end(), '\n'), 2);
  EXPECT_EQ(std::count(runs[2].begin(), runs[2].end(), '\n'), 2);
  EXPECT_TRUE(boxes.boxes().empty());
}

// The real program on a dataset: its Lua mode is not built yet and ends with exit code 2,
// which the row shows once the queue's timer noticed the end.
TEST(SkyloomWndBatchModeUiTest, TheQueueRunsTheProgramAndShowsHowItEnded) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  varnu::test::TempDir watched;
  SaveQueueSettings(watched.str(), watched.str() + "/none.lua");
  Program p;
  p.window.SetDatasetProgram(varnu::test::BinDir() + "/bin/varnu");
  p.window.SendCommand(33910);
  CMonitorQueueDlg* monitor = p.window.MonitorQueue();
  ASSERT_NE(monitor, nullptr);
  fs::create_directories(watched.path() / "before");
  fs::create_directories(watched.path() / "before_o");  // a finished night
  std::ofstream(watched.path() / "before_o" / "done.txt") << "x";
  monitor->SendCommand(33912);
  ASSERT_TRUE(monitor->Monitoring());
  // The first tick takes a finished night as present at the start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->Queue().Entries().empty(); }, 10000));
  EXPECT_EQ(monitor->List().GetItemCount(), 0);
  fs::create_directories(watched.path() / "night1");
  std::ofstream(watched.path() / "night1" / "a.fits") << "x";
  auto state = [&] {
    return monitor->List().GetItemCount() > 0 ? monitor->List().GetItemText(0, 2) : "";
  };
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return state() ==
               "Failed (exit code 1): HandleCmdLine_Lua_Script: Specified path to script file "
               "does not exist.";
      },
      60000))
      << state();
  EXPECT_TRUE(boxes.boxes().empty());
}

// The queue's run gets the plate-solve password given in this session on its standard input;
// the menu command shows the window again while its night runs instead of ending that run.
TEST(SkyloomWndBatchModeUiTest, TheQueuesRunGetsTheSessionPassword) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  varnu::test::TempDir watched;
  SaveQueueSettings(watched.str());
  Program p;
  p.main.EnsurePlateSolveState().servicePassword = SessionPassword{"observer", "typed pw"};
  p.window.SetDatasetProgram(varnu::test::UnattendedRunStandin().string());
  p.window.SendCommand(33910);
  CMonitorQueueDlg* monitor = p.window.MonitorQueue();
  ASSERT_NE(monitor, nullptr);
  monitor->SendCommand(33912);
  const fs::path hangs = watched.path() / "hangs", night = watched.path() / "night";
  varnu::test::SetStandinBehaviour(hangs, "hang");
  std::ofstream(hangs / "a.fits") << "x";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !varnu::test::HangingPids(hangs).empty(); }, 60000));
  monitor->ShowWindow(platform::ui::SW_HIDE);
  p.window.SendCommand(33910);
  EXPECT_EQ(p.window.MonitorQueue(), monitor);
  EXPECT_TRUE(monitor->IsWindowVisible());
  for (int pid : varnu::test::HangingPids(hangs)) EXPECT_FALSE(varnu::test::ProcessGone(pid));
  monitor->List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  monitor->List().SendCommand(33916);  // Remove: the next night may start

  varnu::test::SetStandinBehaviour(night, "password");
  std::ofstream(night / "a.fits") << "x";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return varnu::test::StandinFile(night, "standin_input.txt") == "1\nobserver\ntyped pw\n";
      },
      60000))
      << varnu::test::StandinFile(night, "standin_input.txt");
  const std::vector<int> pids = varnu::test::HangingPids(hangs);
  monitor->SendCommand(32771);  // Exit ends the removed night's run too
  for (int pid : pids)
    EXPECT_TRUE(QTest::qWaitFor([&] { return varnu::test::ProcessGone(pid); }, 60000)) << pid;
}

}  // namespace
