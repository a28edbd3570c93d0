// Where windows open on an X server with a window manager, which frames each window only once
// it is up: a window placed beside one not framed yet keeps clear of the frame that one gets,
// and every frame lies inside the screen's work area.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "satellites/ui/plot_sat_control_dlg.h"
#include "satellites/ui/plot_sat_dlg.h"
#include "shell/ui/select_window_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using platform::ui::CWnd;
using platform::ui::Rect;

std::string Text(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// A window without a title bar has no frame to wait for.
bool Framed(const CWnd& w) {
  return w.GetFrameRect() != w.GetWindowRect() ||
         (w.GetWidget()->windowFlags() & Qt::FramelessWindowHint);
}

bool Inside(const Rect& r, const Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

struct ManagedProgram {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;

  // The windows of the start, framed before the test's windows open.
  ManagedProgram() {
    varnu::test::WriteUnreachableServiceHosts(data.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Unframed().empty(); }, 10000)) << Unframed();
  }
  std::vector<CMyDialog*> Shown() const {
    std::vector<CMyDialog*> shown;
    for (CMyDialog* w : p.main.OpenDialogList)
      if (w->IsWindow() && w->IsWindowVisible()) shown.push_back(w);
    return shown;
  }
  std::string Unframed() const {
    std::string names;
    for (CMyDialog* w : Shown())
      if (!Framed(*w)) names += w->GetWindowText() + "; ";
    return names;
  }
};

// Three windows opened in one go, as Verify Tracks opens its windows: once the manager framed
// them, no frame covers another's, the title bars included, and all lie on the screen.
TEST(FreeSpotWindowManagerUiTest, WindowsOpenedTogetherKeepClearOfTheFramesTheyGet) {
  ManagedProgram m;
  std::vector<std::unique_ptr<ToolDlg>> tools;
  for (int i = 0; i < 3; ++i) {
    tools.push_back(std::make_unique<ToolDlg>(&m.p.window));
    tools.back()->SetInstanceName("placed" + std::to_string(i));
    ASSERT_TRUE(tools.back()->Create());
    tools.back()->ShowWindow(platform::ui::SW_SHOW);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.Unframed().empty(); }, 10000)) << m.Unframed();
  const Rect area = m.p.window.GetMonitorWorkArea();
  for (const auto& tool : tools) {
    const Rect frame = tool->GetFrameRect();
    SCOPED_TRACE(Text(frame));
    EXPECT_TRUE(Inside(frame, area)) << Text(area);
    for (CMyDialog* other : m.Shown()) {
      if (other == tool.get() || other == &m.p.window ||
          static_cast<CWnd*>(other) == m.p.window.NavigationBar())
        continue;
      EXPECT_FALSE(Overlap(frame, other->GetFrameRect()))
          << other->GetWindowText() << " " << Text(other->GetFrameRect());
    }
  }
}

// The Satellite Viewer's control window opens beside the viewer where the screen has room, and
// inside the screen in any case.
TEST(FreeSpotWindowManagerUiTest, TheSatelliteViewersControlWindowStaysOnTheScreen) {
  ManagedProgram m;
  m.p.window.SendCommand(33968);  // Satellites > Satellite Viewer, greyed in the menu as yet
  CPlotSatDlg* plot = m.p.window.PlotSat();
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->Control(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.Unframed().empty(); }, 10000)) << m.Unframed();
  const Rect area = m.p.window.GetMonitorWorkArea();
  const Rect control = plot->Control()->GetFrameRect();
  EXPECT_TRUE(plot->Control()->IsWindowVisible());
  EXPECT_TRUE(Inside(control, area)) << Text(control) << " in " << Text(area);
}

}  // namespace
