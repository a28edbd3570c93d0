// Where the windows of a run's tracks open when none has a remembered placement: each at its
// own place inside the screen's work area and, on a screen wide enough, off the image viewer
// that the Verify Track window sends the user to. The screens are the offscreen platform's,
// sized by a configuration file for a child run of this test program.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "foundation/window_placement_file.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/navigated_program.h"
#include "tests/disabled_test_in_child.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using platform::ui::Rect;

constexpr int kVerifyTracks = 32879;
constexpr const char* kClearEnv = "VARNU_TEST_VIEWER_CLEAR";
constexpr const char* kShotEnv = "VARNU_TEST_SHOT_NAME";

bool Inside(const Rect& r, const Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The screen as a person would see it: the windows drawn in the order they opened.
void SaveScreenShot(const Rect& screen, const std::vector<platform::ui::CWnd*>& windows,
                    const char* name) {
  QPixmap picture(screen.Width(), screen.Height());
  picture.fill(Qt::darkGray);
  QPainter painter(&picture);
  for (platform::ui::CWnd* w : windows) {
    const Rect r = w->GetWindowRect();
    painter.drawPixmap(r.left - screen.left, r.top - screen.top, w->GetWidget()->grab());
    painter.setPen(Qt::yellow);
    painter.drawRect(r.left - screen.left, r.top - screen.top, r.Width() - 1, r.Height() - 1);
  }
  painter.end();
  QLabel label;
  label.setPixmap(picture);
  label.resize(picture.size());
  EXPECT_TRUE(varnu::test::SaveWindowShot(label, name));
}

// Run by the test below in a child program on a screen of its own size.
TEST(RunWindowPlacementUiTest, DISABLED_OnThisScreen) {
  const bool viewerClear = std::getenv(kClearEnv) && std::string(std::getenv(kClearEnv)) == "1";
  NavigatedProgram n;
  Program& p = n.p;
  ASSERT_NE(n.navigator, nullptr);
  p.main.starCatalog.stars.emplace_back();
  n.navigator->SendCommand(kVerifyTracks);

  // In the order they opened.
  const std::vector<platform::ui::CWnd*> windows = {
      p.window.ImageViewer(), p.window.TrackNavigator(), p.window.TrackCombine(),
      p.window.TrackPositions(), p.window.VerifyTrack()};
  for (platform::ui::CWnd* w : windows) ASSERT_NE(w, nullptr);
  const Rect area = windows[0]->GetMonitorWorkArea();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Rect r = windows[i]->GetFrameRect();
    SCOPED_TRACE(windows[i]->GetWindowText());
    EXPECT_TRUE(windows[i]->IsWindowVisible());
    EXPECT_TRUE(Inside(r, area)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    for (std::size_t k = 0; k < i; ++k) {
      const Rect o = windows[k]->GetFrameRect();
      EXPECT_FALSE(r.left == o.left && r.top == o.top) << windows[k]->GetWindowText();
    }
    if (viewerClear && i > 0) {
      EXPECT_FALSE(Overlap(r, windows[0]->GetFrameRect()));
    }
  }
  if (const char* shot = std::getenv(kShotEnv)) SaveScreenShot(area, windows, shot);

  // A remembered place still wins over the free one the navigator took.
  const Rect free = windows[1]->GetWindowRect();
  p.main.ResetProcessing();
  WindowPlacement stored;
  stored.showCmd = kShowCmdShow;
  stored.normalPosition = {free.left + 10, free.top + 10, free.right + 10, free.bottom + 10};
  ASSERT_TRUE(WriteWindowPlacementFile(WindowPlacementFilePath(kTrackNavigatorTemplate, "", true),
                                       stored,
                                       CTrackNavigatorDlg::kPlacementVersionTrackNavigator));
  p.main.placementSaving = false;  // the closing windows must not write over it
  n.ShowTracks();
  ASSERT_NE(n.navigator, nullptr);
  const Rect shown = n.navigator->GetWindowRect();
  EXPECT_EQ(shown.left, free.left + 10);
  EXPECT_EQ(shown.top, free.top + 10);
}

TEST(RunWindowPlacementUiTest, RunWindowsOpenApartOnSmallAndWideScreens) {
  const struct {
    int width, height;
    const char* viewerClear;
    const char* shot;
  } screens[] = {
      {1024, 768, "0", "run_windows_small_screen"},
      {1920, 1080, "1", "run_windows_wide_screen"},
  };
  varnu::test::TempDir dir;
  for (const auto& s : screens) {
    SCOPED_TRACE(s.shot);
    const std::string config = dir.str() + "/" + s.shot + ".json";
    std::ofstream(config) << "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": "
                          << s.width << ", \"height\": " << s.height
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
    env.insert(kClearEnv, s.viewerClear);
    env.insert(kShotEnv, s.shot);
    EXPECT_TRUE(varnu::test::PassesInAChild("RunWindowPlacementUiTest.DISABLED_OnThisScreen", env));
  }
}

}  // namespace
