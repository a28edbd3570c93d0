#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <string>
#include <thread>

#include "foundation/ui/progress_compare_dlg.h"
#include "foundation/ui/progress_compute_confidence_dlg.h"
#include "foundation/ui/progress_dlg.h"
#include "foundation/ui/progress_eval_thresholds_dlg.h"
#include "foundation/ui/progress_generic_dlg.h"
#include "foundation/ui/progress_residuals_dlg.h"
#include "foundation/ui/progress_vizier_dlg.h"
#include "foundation/ui/status_download_obs_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/ui/image_manager_run_port.h"
#include "platform/ui/win_types.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

struct Bar {
  int low = 0, high = 0, pos = 0;
  friend bool operator==(const Bar&, const Bar&) = default;
};

Bar BarOf(const CDialog& dlg, int id) {
  Bar b;
  auto* bar = dlg.Item<CProgressCtrl>(id);
  bar->GetRange(b.low, b.high);
  b.pos = bar->GetPos();
  return b;
}

// Runs work on a worker thread while the main thread keeps handling events.
template <class Work>
void OnWorker(Work work) {
  std::atomic<bool> done = false;
  std::thread t([&] {
    work();
    done = true;
  });
  while (!done) QApplication::processEvents();
  t.join();
}

TEST(ProgressWindowsUiTest, GenericWindowFollowsRangeAndPosition) {
  ScopedDataDir data;
  struct Case {
    int first, second;
    bool neverBack;
    int expected;
  };
  for (const Case& c : {Case{7, 5, true, 7}, Case{7, 5, false, 5}, Case{5, 7, true, 7}}) {
    CProgressGenericDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(BarOf(dlg, 1010), (Bar{0, 100, 0}));
    dlg.SetRangeHigh(40);
    dlg.SetRangeLow(2);
    dlg.SetPosition(c.first, c.neverBack);
    dlg.SetPosition(c.second, c.neverBack);
    EXPECT_EQ(dlg.Position(), c.expected);
    EXPECT_EQ(BarOf(dlg, 1010), (Bar{2, 40, c.expected}));
    EXPECT_EQ(dlg.GetDlgItemText(1011), std::to_string(c.expected) + "/40");
  }
  CProgressGenericDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.SetCaption("Loading APASS offline catalog...");
  EXPECT_EQ(dlg.GetWindowText(), "Loading APASS offline catalog...");
  EXPECT_FALSE(dlg.IsAbortRequested());
  dlg.SendCommand(1396);
  EXPECT_TRUE(dlg.IsAbortRequested());
}

TEST(ProgressWindowsUiTest, WorkerDrivenWindowsShowTextAndBar) {
  ScopedDataDir data;
  CProgressCompareDlg compare(nullptr);  // created by its constructor
  ASSERT_TRUE(compare.IsWindow());
  CProgressComputeConfidenceDlg confidence(nullptr);
  ASSERT_TRUE(confidence.Create());
  CProgressResidualsDlg residuals(nullptr);
  ASSERT_TRUE(residuals.Create());
  EXPECT_EQ(BarOf(residuals, 1374), (Bar{0, 1, 0}));

  OnWorker([&] {
    compare.ShowPercent(42);
    confidence.ShowTrack(3, 10);
    residuals.ShowCount(12, 10);
  });
  EXPECT_EQ(compare.GetDlgItemText(1011), "Comparing tracks with MPCORB database...42%");
  EXPECT_EQ(BarOf(compare, 1137), (Bar{0, 100, 42}));
  EXPECT_EQ(confidence.GetDlgItemText(1011), "Track 3/10");
  EXPECT_EQ(BarOf(confidence, 1010), (Bar{0, 10, 2}));
  EXPECT_EQ(residuals.GetDlgItemText(1011), "13/10");
  EXPECT_EQ(BarOf(residuals, 1374), (Bar{0, 10, 10}));
}

TEST(ProgressWindowsUiTest, CancelButtonsOnlySetFlags) {
  ScopedDataDir data;
  CProgressCompareDlg compare(nullptr);
  compare.SendCommand(1041);
  EXPECT_TRUE(compare.IsCancelled());
  EXPECT_TRUE(compare.IsWindow());

  CProgressComputeConfidenceDlg confidence(nullptr);
  ASSERT_TRUE(confidence.Create());
  confidence.ShowWindow(SW_SHOW);
  confidence.OnClose();  // closing cancels too
  EXPECT_TRUE(confidence.IsCancelled());
  EXPECT_FALSE(confidence.IsWindowVisible());

  CProgressResidualsDlg residuals(nullptr);
  ASSERT_TRUE(residuals.Create());
  residuals.ShowWindow(SW_SHOW);
  EXPECT_FALSE(residuals.GetDlgItem(1375)->IsWindowVisible());
  residuals.SendCommand(1041);
  EXPECT_TRUE(residuals.IsCancelled());
  EXPECT_TRUE(residuals.GetDlgItem(1375)->IsWindowVisible());
  EXPECT_EQ(residuals.GetDlgItemText(1375), "Aborting... please wait.");

  CProgressVizierDlg vizier(nullptr);
  ASSERT_TRUE(vizier.Create());
  vizier.SetStatusText("Downloading Vizier data (12 KB)");
  EXPECT_EQ(vizier.GetDlgItemText(1011), "Downloading Vizier data (12 KB)");
  vizier.SendCommand(1041);
  EXPECT_TRUE(vizier.IsCancelled());
  vizier.ClearCancel();
  EXPECT_FALSE(vizier.IsCancelled());
}

TEST(ProgressWindowsUiTest, ThresholdAbortStopsTheRunAndFreezesTheText) {
  ScopedDataDir data;
  CSkyloomDlg main;
  CImageManagerDlg manager(&main, nullptr);
  ASSERT_TRUE(manager.Create());
  ImageManagerRunPort port(manager);
  main.imageSet = &port;
  CProgressEvalThresholdsDlg noRun(nullptr, {});
  ASSERT_TRUE(noRun.Create());
  noRun.SendCommand(1396);
  EXPECT_FALSE(noRun.IsCancelled());
  EXPECT_FALSE(main.abortRequested);

  bool runAborted = false;
  CProgressEvalThresholdsDlg dlg(nullptr, [&] { runAborted = true; });
  ASSERT_TRUE(dlg.Create());
  OnWorker([&] { dlg.ShowStep(3, 8); });
  EXPECT_EQ(dlg.GetDlgItemText(1011), "Processing [3/8]... 37.5% complete");
  EXPECT_EQ(BarOf(dlg, 1010), (Bar{0, 100, 37}));
  dlg.SendCommand(1396);
  EXPECT_TRUE(dlg.IsCancelled());
  EXPECT_TRUE(runAborted);
  EXPECT_TRUE(main.abortRequested);
  EXPECT_TRUE(manager.IsSessionActive());
  EXPECT_EQ(dlg.GetDlgItemText(1011), "Aborting...");
  dlg.ShowStep(4, 8);
  EXPECT_EQ(dlg.GetDlgItemText(1011), "Aborting...");
}

TEST(ProgressWindowsUiTest, DownloadStatusMessagesBuildTheCaption) {
  ScopedDataDir data;
  CStatusDownloadObsDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  const unsigned msg = CStatusDownloadObsDlg::kStatusMessage;
  dlg.SendMessage(platform::MakeTextMessage(msg, "Downloading from NEOCP...", 1));
  EXPECT_EQ(dlg.GetWindowText(), "Downloading from NEOCP...");
  dlg.SendMessage(msg, 3, 40);
  dlg.SendMessage(msg, 2, 3);
  EXPECT_EQ(dlg.GetWindowText(), "Downloading from NEOCP... [3/40]");
  dlg.SendMessage(msg, 0, 55);
  EXPECT_EQ(BarOf(dlg, 1395).pos, 55);

  dlg.SendMessage(msg, 1);  // no text: the label stays
  EXPECT_EQ(dlg.Label(), "Downloading from NEOCP...");
  dlg.SendMessage(platform::MakeTextMessage(msg, std::string(5000, 'x'), 1));
  EXPECT_EQ(dlg.Label().size(), 4095u);

  EXPECT_FALSE(dlg.IsAbortRequested());
  dlg.SendCommand(1396);
  EXPECT_TRUE(dlg.IsAbortRequested());
}

TEST(ProgressWindowsUiTest, ProgressLogGrowsWithTheWindowInConsolas) {
  ScopedDataDir data;
  CProgressDlg log(nullptr);  // created by its constructor
  ASSERT_TRUE(log.IsWindow());
  EXPECT_EQ(log.GetWindowText(), "Progress...");
  CharFormat f = log.Log().GetDefaultCharFormat();
  EXPECT_EQ(f.face, "Consolas");
  EXPECT_EQ(f.heightTwips, 200);
  log.AppendLogLine("Stacking done", false);
  EXPECT_EQ(log.GetDlgItemText(1173), "Stacking done\n");

  log.ShowWindow(SW_SHOW);
  Rect pane0 = log.GetDlgItem(1173)->GetWindowRect();
  Rect w = log.GetWindowRect();
  log.MoveWindow(w.left, w.top, w.Width() + 80, w.Height() + 40);
  Rect pane = log.GetDlgItem(1173)->GetWindowRect();
  EXPECT_EQ(pane.Width(), pane0.Width() + 80);
  EXPECT_EQ(pane.Height(), pane0.Height() + 40);
}

}  // namespace
