// The main window's Batch Mode and Monitor Queue commands, and the queue running the program
// itself on a dataset.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/ui/menu.h"
#include "review/auto_run_settings.h"
#include "review/monitor_queue_settings.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/batch_mode_dlg.h"
#include "review/ui/monitor_queue_dlg.h"
#include "review/ui/settings_batch_mode_dlg.h"
#include "review/ui/settings_monitor_queue_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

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

// The real program on a dataset: its Lua mode is not built yet and ends with exit code 2,
// which the row shows once the queue's timer noticed the end.
TEST(SkyloomWndBatchModeUiTest, TheQueueRunsTheProgramAndShowsHowItEnded) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  varnu::test::TempDir watched;
  ASSERT_TRUE(SaveAutoRunSettings(AutoRunSettings{}));
  review::MonitorQueueSettings s;
  s.watchedFolder = watched.str();
  s.mode = 1;
  s.luaScript = watched.str() + "/none.lua";
  s.readyDelay = 0;
  s.ignoreSmall = false;
  ASSERT_TRUE(review::SaveMonitorQueueSettings(s));
  Program p;
  p.window.SetDatasetProgram(varnu::test::BinDir() + "/bin/varnu");
  p.window.SendCommand(33910);
  CMonitorQueueDlg* monitor = p.window.MonitorQueue();
  ASSERT_NE(monitor, nullptr);
  fs::create_directories(watched.path() / "before");
  monitor->SendCommand(33912);
  ASSERT_TRUE(monitor->Monitoring());
  // The first tick takes what is there as present at the start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->Queue().Entries().empty(); }, 10000));
  EXPECT_EQ(monitor->List().GetItemCount(), 0);
  fs::create_directories(watched.path() / "night1");
  std::ofstream(watched.path() / "night1" / "a.fits") << "x";
  auto state = [&] {
    return monitor->List().GetItemCount() > 0 ? monitor->List().GetItemText(0, 2) : "";
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return state() == "Failed (exit code 2)"; }, 60000)) << state();
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
