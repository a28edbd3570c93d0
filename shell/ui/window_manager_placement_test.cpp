// Where windows open on an X server with a window manager, which frames each window only once
// it is up: a window placed beside one not framed yet keeps clear of the frame that one gets,
// and every frame lies inside the screen's work area. The windows a user opens one after the
// other (the review windows of a run's tracks, Copy to Photometry with the sets and their
// measurements, Find Period with the lightcurve and the periodogram) leave the title bars of
// those opened before them in sight, and the menus and list headings of the window they were
// opened from and of those opened with them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/progress_main_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "lightcurves/ui/lightcurve_dlg.h"
#include "lightcurves/ui/lightcurve_test_windows.h"
#include "lightcurves/ui/period_list_dlg.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "lightcurves/ui/periodogram_dlg.h"
#include "photometry/photometry_files.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/report_dlg.h"
#include "reports/ui/send_report_dlg.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "satellites/ui/plot_sat_control_dlg.h"
#include "satellites/ui/plot_sat_dlg.h"
#include "shell/ui/navigated_program.h"
#include "shell/ui/select_window_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_dlg.h"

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

constexpr int kVerifyTracks = 32879, kPhotometryAnalysis = 33109, kCopyToNewSet = 33079,
              kAddObservations = 1310, kMpcReport = 32895;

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

// A window made taller than the screen is cut to it, its title bar and borders included.
TEST(FreeSpotWindowManagerUiTest, AWindowMadeTallerThanTheScreenKeepsItsFrameOnIt) {
  ManagedProgram m;
  ToolDlg tool(&m.p.window);
  tool.SetInstanceName("tall");
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(platform::ui::SW_SHOW);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Framed(tool); }, 10000));
  const Rect area = m.p.window.GetMonitorWorkArea();
  const Rect before = tool.GetWindowRect();
  tool.SetWindowPos(platform::ui::ZOrder::Keep, before.left, before.top, before.Width(),
                    area.Height() * 2, platform::ui::SWP_NOZORDER | platform::ui::SWP_NOMOVE);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return tool.GetWindowRect().Height() != before.Height(); }, 10000));
  EXPECT_TRUE(Inside(tool.GetFrameRect(), area))
      << Text(tool.GetFrameRect()) << " in " << Text(area);
}

// The Satellite Viewer's control window opens beside the viewer where the screen has room, and
// both inside the screen in any case.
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
  EXPECT_TRUE(Inside(plot->GetFrameRect(), area)) << Text(plot->GetFrameRect());
}

std::string UnframedOf(const std::vector<CWnd*>& windows) {
  std::string names;
  for (CWnd* w : windows)
    if (!Framed(*w)) names += w->GetWindowText() + "; ";
  return names;
}

// The title bar, the menu bar and the headings of the topmost list, as drawn.
Rect Head(const CWnd& w) {
  const Rect frame = w.GetFrameRect();
  int bottom = w.GetWindowRect().top;
  const auto below = [&](const QWidget* c) { return c->mapToGlobal(QPoint(0, c->height())).y(); };
  for (const QMenuBar* bar : w.GetWidget()->findChildren<QMenuBar*>())
    if (bar->isVisible()) bottom = std::max(bottom, below(bar));
  const QHeaderView* top = nullptr;
  for (const QHeaderView* h : w.GetWidget()->findChildren<QHeaderView*>())
    if (h->isVisible() && h->orientation() == Qt::Horizontal &&
        (!top || h->mapToGlobal(QPoint()).y() < top->mapToGlobal(QPoint()).y()))
      top = h;
  if (top) bottom = std::max(bottom, below(top));
  return {frame.left, frame.top, frame.right, bottom};
}

// A window that must leave the whole head of one opened before it in sight, as indices into the
// windows in the order they opened.
struct HeadKept {
  std::size_t over, under;
};

// Two windows of which neither covers the other, where the screen has room for both.
struct Apart {
  std::size_t later, earlier;
};

// Every shown window of the program with its frame, to tell why a check failed.
std::string Desktop() {
  std::string text;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (const CWnd* c = CWnd::FromWidget(w); c && w->isVisible())
      text += "\n  " + c->GetWindowText() + " " + Text(c->GetFrameRect());
  return text;
}

// Once all are framed: each window inside the work area, none over the title bar of one opened
// before it, none over the heads it is to keep in sight, and none over a window it is to keep
// apart from.
void ExpectInSight(const std::vector<CWnd*>& windows, const std::vector<HeadKept>& heads,
                   const std::vector<Apart>& apart = {}) {
  for (CWnd* w : windows) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsWindowVisible()) << w->GetWindowText();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return UnframedOf(windows).empty(); }, 10000))
      << UnframedOf(windows);
  const Rect area = windows.front()->GetMonitorWorkArea();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Rect frame = windows[i]->GetFrameRect();
    SCOPED_TRACE(windows[i]->GetWindowText() + " " + Text(frame));
    EXPECT_TRUE(Inside(frame, area)) << "work area " << Text(area);
    for (std::size_t k = 0; k < i; ++k) {
      const Rect title{windows[k]->GetFrameRect().left, windows[k]->GetFrameRect().top,
                       windows[k]->GetFrameRect().right, windows[k]->GetWindowRect().top};
      EXPECT_FALSE(Overlap(frame, title)) << windows[k]->GetWindowText() << " " << Text(title);
    }
  }
  for (const HeadKept& h : heads) {
    const Rect head = Head(*windows[h.under]);
    EXPECT_FALSE(Overlap(windows[h.over]->GetFrameRect(), head))
        << windows[h.over]->GetWindowText() << " " << Text(windows[h.over]->GetFrameRect())
        << " over the head of " << windows[h.under]->GetWindowText() << " " << Text(head)
        << Desktop();
  }
  for (const Apart& a : apart) {
    const Rect later = windows[a.later]->GetFrameRect(),
               earlier = windows[a.earlier]->GetFrameRect();
    EXPECT_FALSE(Overlap(later, earlier))
        << windows[a.later]->GetWindowText() << " " << Text(later) << " over "
        << windows[a.earlier]->GetWindowText() << " " << Text(earlier) << Desktop();
  }
}

TEST(SequencesWindowManagerUiTest, TheReviewWindowsOfARunsTracksKeepTheNavigatorInSight) {
  NavigatedProgram n;
  ASSERT_NE(n.navigator, nullptr);
  Program& p = n.p;
  p.main.starCatalog.stars.emplace_back();
  n.navigator->SendCommand(kVerifyTracks);
  const std::vector<CWnd*> run = {p.window.TrackNavigator(), p.window.TrackCombine(),
                                  p.window.TrackPositions(), p.window.VerifyTrack()};
  ExpectInSight(run, {{1, 0}, {2, 0}, {3, 0}});
  // "Add Observations" asks for the object's designation in a window of its own, clear of the
  // window it asks for; the screen has no room left to keep clear of the others.
  ASSERT_EQ(varnu::test::AnswerModal<CLabelADESDlg>(
                *p.window.VerifyTrack(), kAddObservations,
                [&](CLabelADESDlg& label) {
                  ExpectInSight({run.back(), &label}, {{1, 0}}, {{1, 0}});
                  label.OnCancel();
                }),
            1);
}

ObsRecord Observation(int hour, double mag) {
  ObsRecord r = varnu::test::SampleObsRecord("433", "", "");
  r.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0));
  r.timeLast = r.timeFirst + 600;
  r.mag = mag;
  return r;
}

// The observation list of a site with a code, holding three observations of one night.
struct ListProgram {
  ListProgram() {
    p.main.activeObservatoryFlag = true;
    p.main.observatory.mpcCode = "H06";
    p.main.starCatalog.settings.valid = true;
    list = p.window.OpenObsList();
    if (!list) return;
    list->Records() = {Observation(3, 15.2), Observation(4, 15.4), Observation(5, 15.6)};
    list->RefillList();
  }
  varnu::test::ScopedDataDir data;
  // Before the program starts.
  bool hostsWritten = (varnu::test::WriteUnreachableServiceHosts(data.path()), true);
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  CObsListADESDlg* list = nullptr;
};

TEST(SequencesWindowManagerUiTest, CopyToPhotometryKeepsTheObservationListInSight) {
  ListProgram l;
  Program& p = l.p;
  CObsListADESDlg* list = l.list;
  ASSERT_NE(list, nullptr);
  for (int row = 0; row < list->ListCtrl().GetItemCount(); ++row)
    list->ListCtrl().SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  list->ListCtrl().SendCommand(kCopyToNewSet);
  ExpectInSight({list, p.window.Photometry(), p.window.PhotoMeasurements()},
                {{1, 0}, {2, 0}, {2, 1}}, {{1, 0}, {2, 1}});
}

// The report written from the list, then "Send to MPC..." in it.
TEST(SequencesWindowManagerUiTest, SendingAReportKeepsTheReportAndTheListInSight) {
  ListProgram l;
  Program& p = l.p;
  CObsListADESDlg* list = l.list;
  ASSERT_NE(list, nullptr);
  list->SendCommand(kMpcReport);
  CReportDlg* report = p.window.ReportMpc1992();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Framed(*report); }, 10000));
  varnu::test::PressButton(*report, "Send to MPC...");
  ExpectInSight({list, report, p.window.SendReport()}, {{1, 0}, {2, 0}, {2, 1}},
                {{1, 0}, {2, 0}, {2, 1}});
}

TEST(SequencesWindowManagerUiTest, FindPeriodKeepsTheLightcurveInSight) {
  varnu::test::ScopedDataDir data;
  varnu::test::WriteUnreachableServiceHosts(data.path());
  varnu::test::TempDir files;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  p.window.SendCommand(kPhotometryAnalysis);
  CPhotometryDlg* sets = p.window.Photometry();
  ASSERT_NE(sets, nullptr);
  PhotometrySession nights;
  varnu::test::AddTwoNights(nights);
  const std::string pho = (files.path() / "two_nights.pho").string();
  ASSERT_TRUE(SaveSessionToPho(nights, pho, "two_nights", kUserPhoFileId, false).ok);
  const auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(pho); });
  varnu::test::ChooseMenuItem(*sets, "&File", "Load...");
  platform::ui::SetChooserHandler(previous);
  varnu::test::ChooseMenuItem(*sets, "&Plot", "Plot &all sets");
  CLightcurveDlg* lc = sets->Lightcurve();
  ASSERT_NE(lc, nullptr);
  varnu::test::ChooseMenuItem(*lc, "P&eriod", "&Find Period...");
  CPeriodSearchDlg* search = lc->Tools().Search();
  ASSERT_NE(search, nullptr);
  varnu::test::Type(*search, CPeriodSearchDlg::kSteps, "200");
  varnu::test::PressButton(*search, "Find Period");
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !search->Busy() && lc->Tools().Periodogram(); }, 600000));
  // Opened with the sets, their measurements and the windows of the start.
  for (CWnd* w :
       {static_cast<CWnd*>(p.window.ImageManager()), static_cast<CWnd*>(p.window.StatusWindow()),
        static_cast<CWnd*>(p.window.PhotoMeasurements())}) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsWindowVisible()) << w->GetWindowText();
  }
  // The search, the periodogram and the list keep clear of the lightcurve; the screen has room
  // for the periodogram below the search only a row short.
  ExpectInSight({lc, search, lc->Tools().Periodogram(), lc->Tools().List()},
                {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}, {{1, 0}, {2, 0}, {3, 0}, {3, 1}});
}

}  // namespace
