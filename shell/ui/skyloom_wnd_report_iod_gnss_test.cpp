// The IOD report window's GNSS Analysis and Find Matching ArtSat in the main window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "foundation/paths.h"
#include "orbits/fake_compute_service.h"
#include "platform/ui/menu.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "satellites/iod_test_text.h"
#include "satellites/ui/plot_sat_gnss_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using iod_test::At;
using iod_test::Line;

constexpr int kEvaluateGnss = 34015, kFindMatchingArtSat = 34035;

struct Session {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::FakeComputeService service;  // no run reaches the real service
  bool hosts = [this] {
    std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
    return true;
  }();
  Program p;
};

TEST(SkyloomWndReportIodGnssUiTest, GnssWindowIsRecreatedWithTheLastReport) {
  Session s;
  CReportIODDlg* report = s.p.window.OpenReportIod();
  ASSERT_NE(report, nullptr);
  platform::ui::CMenu* menu = report->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsMenuItemEnabled(kEvaluateGnss));
  EXPECT_TRUE(menu->IsMenuItemEnabled(kFindMatchingArtSat));
  EXPECT_EQ(s.p.window.GnssEvaluation(), nullptr);

  std::ofstream(DataFolderFile("/observations_gnss_check.txt"), std::ios::binary) << "first\r\n";
  CPlotSatGNSSDlg* first = s.p.window.OpenGnssEvaluation();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDlgItemText(1377).substr(0, 5), "first");
  std::ofstream(DataFolderFile("/observations_gnss_check.txt"), std::ios::binary)
      << "second \xb0\r\n";  // an 8-bit degree sign
  CPlotSatGNSSDlg* second = s.p.window.OpenGnssEvaluation();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(s.p.window.GnssEvaluation(), second);
  EXPECT_EQ(second->GetDlgItemText(1377).substr(0, 9), "second \xc2\xb0");
}

// The closest pair of one station becomes the results window's only track, and the satellite
// matching starts from the pair's site and times.
TEST(SkyloomWndReportIodGnssUiTest, FindMatchingArtSatMakesTheOnlyTrack) {
  Session s;
  FastTrackRecord old;
  old.HitCount = 5;
  s.p.main.fastTracks.push_back(old);
  CReportIODDlg* report = s.p.window.OpenReportIod();
  ASSERT_NE(report, nullptr);
  const std::string station = iod_test::StationLine("0001", 28.5, -81.25, 12);
  report->SetDlgItemText(1808, iod_test::Report({station}, {Line(At(1, 0, 0.0), 100.0, 20.0),
                                                            Line(At(1, 1, 0.0), 100.25, 20.0),
                                                            Line(At(1, 5, 0.0), 101.0, 20.0)}));
  report->SendCommand(kFindMatchingArtSat);
  CFastTrackerResultsDlg* results = s.p.window.FastTrackerResults();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(results->IsWindow());
  ASSERT_EQ(s.p.main.fastTracks.size(), 1u);
  const FastTrackRecord& track = s.p.main.fastTracks.front();
  EXPECT_EQ(track.HitCount, 2);
  EXPECT_EQ(track.Accepted, 1);
  EXPECT_NEAR(track.HitRA[0], 100.0, 1e-3);
  EXPECT_NEAR(track.HitRA[1], 100.25, 1e-3);
  EXPECT_NEAR(track.IodTimes[1] - track.IodTimes[0], 60.0, 1e-3);
  const FastTrackFixedObservations& fixed = results->FixedObservations();
  EXPECT_TRUE(fixed.active);
  EXPECT_EQ(fixed.latitude, 28.5);
  EXPECT_EQ(fixed.longitude, -81.25);
  EXPECT_EQ(fixed.height, 12.0);
  EXPECT_EQ(fixed.time1, track.IodTimes[0]);
  EXPECT_EQ(results->List().GetItemCount(), 1);
  EXPECT_EQ(results->GetDlgItemText(1055), "Track 1/1");
  // The matching holds the track until its first log line is shown: a second search may not
  // take the track away from it.
  ASSERT_TRUE(results->MatchingArtSats());
  report->SendCommand(kFindMatchingArtSat);
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Matching in progress -- please wait");
  EXPECT_FALSE(s.boxes.boxes()[0].owner);
  EXPECT_EQ(&s.p.main.fastTracks.front(), &track);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !results->MatchingArtSats(); }, 60000));
  QCoreApplication::processEvents();

  // Without a usable pair nothing changes.
  s.boxes.clear();
  report->SetDlgItemText(1808, iod_test::Report({station, iod_test::StationLine("0002", 1, 2, 3)},
                                                {Line(At(1, 0, 0.0), 100.0, 20.0),
                                                 Line(At(1, 1, 0.0), 100.25, 20.0, "0002")}));
  report->SendCommand(kFindMatchingArtSat);
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Could not find a usable pair of observations.");
  EXPECT_EQ(s.boxes.boxes()[0].owner, report->GetSafeHwnd());
  EXPECT_EQ(s.p.main.fastTracks.size(), 1u);
}

}  // namespace
