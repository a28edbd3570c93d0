#include "foundation/ui/progress_main_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <thread>

#include "compute/compute_options.h"
#include "compute/opencl_test_support.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/ui/image_manager_run_port.h"
#include "reports/observatory_list.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

void ExpectIdle(CProgressMainDlg& dlg) {
  EXPECT_EQ(dlg.GetDlgItemText(1011), "Ready");
  auto* bar = dlg.Item<CProgressCtrl>(1395);
  int low = -1, high = -1;
  bar->GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  EXPECT_EQ(bar->GetPos(), 0);
  EXPECT_FALSE(dlg.GetDlgItem(1041)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1345)->IsWindowEnabled());
}

TEST(ProgressMainUiTest, OpensIdleWithoutDeviceOrObservatory) {
  ScopedDataDir data;
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetWindowText(), "Status");
  ExpectIdle(dlg);
  EXPECT_EQ(dlg.GetDlgItemText(1685), "[none]");
  EXPECT_FALSE(dlg.IsDeviceShown());
  EXPECT_EQ(dlg.GetDlgItemText(1567), "[none]");
}

TEST(ProgressMainUiTest, TheObservatoryLineShowsTheActiveLabel) {
  ScopedDataDir data;
  ObservatoryList list;
  list.entries.resize(1);
  list.entries[0].uniqueId = 1000;
  list.entries[0].label = u"Pic du Midi \u00e9";
  list.activeId = 1000;
  list.Save();
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetDlgItemText(1567), "[Pic du Midi \xc3\xa9]");
  list.activeId = -1;
  list.Save();
  dlg.ShowActiveObservatory();
  EXPECT_EQ(dlg.GetDlgItemText(1567), "[none]");
}

TEST(ProgressMainUiTest, TheGpuLineNamesTheChosenDeviceUnlessTheProcessorIsUsed) {
  DeviceTestContext ctx;
  CSkyloomDlg main;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  OpenCLDeviceInfo first;
  ASSERT_TRUE(GetOpenCLDeviceInfo(0, first));
  ASSERT_FALSE(first.name.empty());
  const struct {
    std::uint8_t cpuOnly;
    int index;
    std::string text;
  } cases[] = {{0, 0, "[" + first.name + "]"}, {1, 0, "[none]"}, {0, -1, "[none]"}};
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(WriteCpuOnlySetting(c.cpuOnly));
    main.mainSettings.openClDeviceIndex = c.index;
    dlg.ShowComputeDevice();
    EXPECT_EQ(dlg.GetDlgItemText(1685), c.text);
    EXPECT_EQ(dlg.IsDeviceShown(), c.text != "[none]");
  }
}

TEST(ProgressMainUiTest, ARunShowsItsStepsAndEndsReady) {
  ScopedDataDir data;
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.EnableRunButtons(false);
  EXPECT_TRUE(dlg.GetDlgItem(1041)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1345)->IsWindowEnabled());
  dlg.EnableRunButtons(true);
  EXPECT_TRUE(dlg.GetDlgItem(1345)->IsWindowEnabled());

  std::atomic<bool> done = false;
  std::thread worker([&] {
    dlg.SetProgressRange(0, 25);
    dlg.SetProgressPos(0);
    SetProgressStatus(&dlg, 0, 25, "Adding files...");
    done = true;
  });
  while (!done) QApplication::processEvents();
  worker.join();
  EXPECT_EQ(dlg.GetDlgItemText(1011), "Adding files... (1/25)");
  EXPECT_EQ(dlg.Item<CProgressCtrl>(1395)->GetPos(), 0);

  dlg.SetProgressPos(12);
  dlg.ResetStatus();
  ExpectIdle(dlg);
}

TEST(ProgressMainUiTest, PauseAndResumeAddThePausedTimeAndCancelFreesTheSetForAReset) {
  ScopedDataDir data;
  CSkyloomDlg main;
  CImageManagerDlg manager(&main, nullptr);
  ASSERT_TRUE(manager.Create());
  ImageManagerRunPort port(manager);
  main.imageSet = &port;
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.SendCommand(1345);
  EXPECT_TRUE(main.pauseRequested);
  EXPECT_NE(main.pauseStart, 0);
  EXPECT_EQ(dlg.GetDlgItemText(1345), "Resume");

  main.pauseStart -= 30;  // as if 30 seconds went by
  dlg.SendCommand(1345);
  EXPECT_FALSE(main.pauseRequested);
  EXPECT_EQ(main.pauseStart, 0);
  EXPECT_GE(main.pausedSeconds, 30);
  EXPECT_LE(main.pausedSeconds, 31);
  EXPECT_EQ(dlg.GetDlgItemText(1345), "Pause");

  EXPECT_FALSE(main.abortRequested);
  dlg.SendCommand(1041);
  EXPECT_TRUE(main.abortRequested);
  EXPECT_TRUE(manager.IsSessionActive());
}

TEST(ProgressMainUiTest, ARunEndingWhilePausedLeavesTheNextOneUnpaused) {
  ScopedDataDir data;
  CSkyloomDlg main;
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.EnableRunButtons(true);
  dlg.SendCommand(1345);
  ASSERT_TRUE(main.pauseRequested);
  dlg.ResetStatus();
  EXPECT_FALSE(main.pauseRequested);
  EXPECT_EQ(dlg.GetDlgItemText(1345), "Pause");
  EXPECT_FALSE(dlg.GetDlgItem(1345)->IsWindowEnabled());
}

TEST(ProgressMainUiTest, HiddenModePlacesItOffScreenWithoutActivation) {
  ScopedDataDir data;
  CSkyloomDlg main;
  main.interactive = false;
  CProgressMainDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  Rect r = dlg.GetWindowRect();
  EXPECT_EQ(r.left, -32000);
  EXPECT_EQ(r.top, -32000);
  dlg.ShowWindow(SW_SHOW);
  EXPECT_NE(CWnd::GetActiveWindow(), &dlg);
}

}  // namespace
