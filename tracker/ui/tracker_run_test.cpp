// A whole synthetic-tracker run through the main window: the image manager's list, the run
// thread, the slices, the completion chain's messages and the tracks on the first frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "foundation/ui/progress_main_dlg.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/action_at_abort_check.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/motion_steps.h"
#include "tracker/sky_scene_test_set.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/config_tracker_adaptive_dlg.h"
#include "tracker/ui/min_threshold_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

struct TrackerRun {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  Program program;

  // The files go in through the image manager; the run is a hidden one, so the stored choices
  // stand for the run's windows: the default search with speeds limited to min..max "/min.
  void Run(const std::vector<std::string>& files, double speedMin, double speedMax) {
    Start(files, speedMin, speedMax);
    WaitForEnd();
  }
  void Start(const std::vector<std::string>& files, double speedMin, double speedMax) {
    AdaptiveTrackerSettings search;
    search.LimitSpeed = 1;
    search.SpeedMin = speedMin;
    search.SpeedMax = speedMax;
    ASSERT_TRUE(SaveAdaptiveTrackerConfig(search));
    CImageManagerDlg* manager = program.window.ImageManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, files, true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 60000));
    program.main.interactive = false;
    program.window.SendCommand(32784);
  }
  void WaitForEnd() {
    CSkyloomDlg& main = program.main;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return !main.runActive && main.slices.AllDone() && !main.mergeStage.Busy() &&
                 !main.trackStage.Busy() && main.finishThread.Started() &&
                 !main.finishThread.Busy();
        },
        120000))
        << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
    QTest::qWait(100);  // the finish thread's messages
  }
  const TrackList& Tracks() { return program.main.FirstFrame()->tracks; }
};

// A main-belt field at 1"/px: 0.5 and 0.9 "/min are 1 and 1.8 px per 2-minute frame. Each
// source crosses the middle of its own quarter of the search box at mid-run.
SkyScene MainBeltField(bool withSources) {
  SkyScene scene;
  scene.drawSources = withSources;
  const double diagonal = std::numbers::sqrt2 / 2.0;
  const auto through = [](double midX, double midY, double dx, double dy, double snr) {
    return MovingSource{midX - 5.0 * dx, midY - 5.0 * dy, dx, dy, snr};
  };
  scene.sources = {through(45, 45, 1.0, 0.0, 8.0), through(83, 45, 0.0, -1.8, 5.0),
                   through(83, 83, -1.8 * diagonal, 1.8 * diagonal, 8.0),
                   through(45, 83, diagonal, -diagonal, 5.0)};
  return scene;
}

// What a user would search such a field for.
constexpr double kMainBeltSlowest = 0.3, kMainBeltFastest = 1.2;  // arcsec per minute

std::vector<std::string> WriteScene(const std::string& folder, const SkyScene& scene) {
  return WriteFitsFrames(folder, SkyScenePixels(scene), {scene.frames, scene.size, scene.interval});
}

// Signed travel over the run along one axis of each motion step, no motion as 0, ascending.
std::vector<double> AxisTravels(std::span<const MotionStep> steps, double span) {
  std::vector<double> travels;
  for (const MotionStep& s : steps) {
    const double u = s.rate >= kNoMotionThreshold ? 0.0 : span / s.rate;
    travels.push_back(u);
    if (u != 0.0) travels.push_back(-u);
  }
  std::sort(travels.begin(), travels.end());
  return travels;
}

std::ptrdiff_t NearestStep(std::span<const double> travels, double travel) {
  const auto nearest = std::min_element(travels.begin(), travels.end(), [&](double a, double b) {
    return std::fabs(a - travel) < std::fabs(b - travel);
  });
  return nearest - travels.begin();
}

// A source's best track is the neighbouring motion whose trimmed spread happens to be least,
// not always the one with the highest peak: its rate may lie two motion steps from the
// source's, and its first-frame position carries that error back from mid-run, where the
// search stacks. Positions are compared there.
constexpr std::ptrdiff_t kStepsOff = 2;

TEST(TrackerRunUiTest, AMainBeltSearchFindsEachSourceAtItsPositionAndRate) {
  const SkyScene scene = MainBeltField(true);
  TrackerRun run;
  run.Run(WriteScene(run.dir.str(), scene), kMainBeltSlowest, kMainBeltFastest);
  for (const auto& b : run.boxes.boxes()) ADD_FAILURE() << "box: " << b.text;
  const ImgFrame& first = *run.program.main.FirstFrame();
  const TrackerParams& p = run.program.main.trackerParams;
  const double span = scene.interval * (scene.frames - 1);
  const std::vector<double> travels =
      AxisTravels(BuildMotionSteps(first, p.Granularity, p.RateStart, p.Step), span);
  const auto travel = [&](double rate) {
    return std::fabs(rate) >= kNoMotionThreshold ? 0.0 : span / rate;
  };
  const auto stepsOff = [&](double rate, double sourceTravel) {
    return std::abs(NearestStep(travels, travel(rate)) - NearestStep(travels, sourceTravel));
  };
  double weakest = INFINITY;
  for (const MovingSource& s : scene.sources) {
    SCOPED_TRACE(testing::Message() << "source from " << s.x << ", " << s.y);
    const double travelX = s.dx * (scene.frames - 1), travelY = s.dy * (scene.frames - 1);
    const auto found = std::find_if(run.Tracks().begin(), run.Tracks().end(), [&](auto& t) {
      return std::hypot(t.X + travel(t.RateX) / 2 - (s.x + travelX / 2),
                        t.Y + travel(t.RateY) / 2 - (s.y + travelY / 2)) <= 2.0;
    });
    ASSERT_NE(found, run.Tracks().end());
    EXPECT_LE(stepsOff(found->RateX, travelX), kStepsOff) << found->RateX;
    EXPECT_LE(stepsOff(found->RateY, travelY), kStepsOff) << found->RateY;
    EXPECT_DOUBLE_EQ(found->Quality, found->Peak / std::sqrt(found->Spread));
    weakest = std::min(weakest, found->Quality);
  }
  ASSERT_TRUE(run.program.main.trackListMetadata);
  EXPECT_EQ(run.program.main.trackListMetadata->numImages, scene.frames);
  const CImgViewerDlg* viewer = run.program.window.ImageViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->IsWindowVisible());
  EXPECT_EQ(viewer->frameWidth, first.width());
  EXPECT_EQ(run.program.main.trackListMetadata->numTracks,
            static_cast<std::int32_t>(run.Tracks().size()));

  TrackerRun empty;
  empty.Run(WriteScene(empty.dir.str(), MainBeltField(false)), kMainBeltSlowest, kMainBeltFastest);
  for (const TrackRecord& t : empty.Tracks())
    EXPECT_LT(t.Quality, weakest) << t.X << ", " << t.Y << " rates " << t.RateX << ", " << t.RateY;
}

// The run's windows come up modally from the run thread; Cancel in either ends the run with
// the frames still loaded.
TEST(TrackerRunUiTest, CancellingARunWindowKeepsTheFramesLoaded) {
  for (bool atConfiguration : {false, true}) {
    SCOPED_TRACE(atConfiguration);
    TrackerRun run;
    SyntheticSetSpec spec;
    spec.size = 64;
    CImageManagerDlg* manager = run.program.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles(run.program.window.GetSafeHwnd(), 0,
                                  WriteSyntheticFits(run.dir.str(), spec), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
    run.program.window.SendCommand(32784);
    // The windows run their own modal loops: a timer answers them from inside.
    int answered = 0;
    bool thresholdAnswered = false, configAnswered = false;  // each window once
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = dynamic_cast<platform::ui::CDialog*>(platform::ui::CWnd::FromWidget(w));
        if (!dlg || !dlg->IsModal()) continue;
        if (dynamic_cast<CMinThresholdDlg*>(dlg) && !std::exchange(thresholdAnswered, true)) {
          dlg->SendCommand(atConfiguration ? platform::IDOK : platform::IDCANCEL);
          ++answered;
        } else if (dynamic_cast<CConfigTrackerAdaptiveDlg*>(dlg) &&
                   !std::exchange(configAnswered, true)) {
          dlg->SendCommand(platform::IDCANCEL);
          ++answered;
        }
      }
    });
    timer.start(20);
    CSkyloomDlg& main = run.program.main;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.runActive; }, 60000));
    EXPECT_EQ(main.runFrames.size(), 11u);
    EXPECT_TRUE(main.FirstFrame()->tracks.empty());
    EXPECT_EQ(main.slices.Count(), 0);
    EXPECT_FALSE(main.finishThread.Started());
    EXPECT_EQ(answered, atConfiguration ? 2 : 1);
  }
}

// Pause pressed a few motions into the search, long before the first row of rates is done: the
// bar has moved already, and the estimate comes from the motions done. Pause again at a quarter.
TEST(TrackerRunUiTest, TheStatusBarMovesWithTheMotionsDone) {
  TrackerRun run;
  CSkyloomDlg& main = run.program.main;
  const TrackingProgress& search = main.trackingProgress;
  const auto pause = [&] { main.pauseRequested = true; };
  ActionAtAbortCheck user({
      {[&] { return search.Done() >= 3; }, pause},
      {[&] { return search.Total() > 0 && search.Done() * 4 >= search.Total(); }, pause},
  });
  main.expressMode = &user;
  run.Start(WriteScene(run.dir.str(), MainBeltField(true)), kMainBeltSlowest, kMainBeltFastest);
  CProgressMainDlg* status = run.program.window.StatusWindow();
  ASSERT_NE(status, nullptr);
  auto* bar = status->Item<platform::ui::CProgressCtrl>(1395);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.pauseRequested.load(); }, 60000));
  // The paused slices try no more motions; the window shows what they reported (the bar may move
  // a moment before the text).
  const auto textShown = [&] {
    return status->GetDlgItemText(1011).find("Tracking... Estimated time remaining=") !=
           std::string::npos;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->GetPos() > 0 && textShown(); }, 5000));
  int low = 0, high = 0;
  bar->GetRange(low, high);
  EXPECT_EQ(high, search.Total());
  const ImgFrame& first = *main.FirstFrame();
  const TrackerParams& p = main.trackerParams;
  EXPECT_LT(search.Done(), static_cast<std::int64_t>(
                               BuildMotionSteps(first, p.Granularity, p.RateStart, p.Step).size()));
  EXPECT_TRUE(textShown()) << status->GetDlgItemText(1011);

  main.pauseRequested = false;
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.pauseRequested.load(); }, 60000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->GetPos() * 4 >= high; }, 5000));
  varnu::test::SaveWindowShot(*status->GetWidget(), "status_tracking_bar_moved");
  main.abortRequested = true;
  main.pauseRequested = false;
  run.WaitForEnd();
  main.expressMode = nullptr;
}

// Cancel pressed at 40 % of the motions: the tracks found so far come up in the navigator,
// which says that the search did not finish.
TEST(TrackerRunUiTest, TheNavigatorOfACancelledSearchSaysHowFarItCame) {
  TrackerRun run;
  CSkyloomDlg& main = run.program.main;
  const TrackingProgress& search = main.trackingProgress;
  ActionAtAbortCheck cancel(
      [&] { return search.Total() > 0 && search.Done() * 10 >= search.Total() * 4; },
      [&] { main.abortRequested = true; });
  main.expressMode = &cancel;
  run.Run(WriteScene(run.dir.str(), MainBeltField(true)), kMainBeltSlowest, kMainBeltFastest);
  main.expressMode = nullptr;
  ASSERT_TRUE(search.CutShort());
  const int percent = search.Estimate().percent;
  EXPECT_GE(percent, 40);
  EXPECT_LT(percent, 100);
  CTrackNavigatorDlg* navigator = run.program.window.TrackNavigator();
  ASSERT_NE(navigator, nullptr);
  ASSERT_FALSE(run.Tracks().empty());
  const std::string note =
      " (search cancelled at " + std::to_string(percent) + " % of the motions)";
  EXPECT_EQ(navigator->GetWindowText(), "Track - Navigator" + note);
  const std::string count = std::to_string(run.Tracks().size());
  EXPECT_EQ(navigator->GetDlgItemText(1055),
            count + " Tracks (" + count + " displayed, 0 filtered)" + note);
  varnu::test::SaveWindowShot(*navigator->GetWidget(), "track_navigator_search_cancelled");
}

}  // namespace
