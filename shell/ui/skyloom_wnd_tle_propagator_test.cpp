// The main menu's "TLE Propagator" opens the propagator once and keeps it; a window its user
// closed is built again with the store as saved. Its runs reach the main window's image set, and
// the compute service's text answers reach it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "astrometry/zip_file.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/compute_request_engine.h"
#include "orbits/fake_compute_service.h"
#include "orbits/result_file_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "satellites/online_text_result.h"
#include "satellites/propagation_runs.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tools/ui/session_planner_dlg.h"

namespace {

constexpr int kTlePropagatorCommand = 33966;

// 60 s frames starting at the given DATE-OBS values, added to the main window's image manager.
void LoadFrames(Program& p, const varnu::test::TempDir& files, std::vector<const char*> starts) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const auto path = files.path() / ("img" + std::to_string(i) + ".fits");
    varnu::test::WriteFileBytes(path, varnu::test::FitsHeaderBytes(varnu::test::ImageCards(
                                          16, 8, 8,
                                          {varnu::test::FitsCardText("DATE-OBS", starts[i]),
                                           varnu::test::FitsCardText("EXPTIME", "60")})));
    paths.push_back(path.string());
  }
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, paths, false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
}

TEST(SkyloomWndTlePropagatorUiTest, MenuOpensOneWindowOnTheStore) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  sat_test::TleFields f;
  std::vector<TLERecord> store;
  ASSERT_EQ(AddTleToStore(store, sat_test::Line1(f) + "\n" + sat_test::Line2(f), ""),
            AddTleOutcome::kAdded);

  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(kTlePropagatorCommand));
  EXPECT_EQ(p.window.TlePropagator(), nullptr);
  p.window.SendCommand(kTlePropagatorCommand);
  CTLEPropagatorDlg* first = p.window.TlePropagator();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->List().GetItemCount(), 1);
  EXPECT_EQ(p.window.OpenTlePropagator(), first);

  first->DestroyWindow();
  CTLEPropagatorDlg* again = p.window.OpenTlePropagator();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsWindow());
  EXPECT_EQ(again->List().GetItemCount(), 1);
}

// A synthetic image set and a pasted element set: "Attach to Dataset" from the menu puts on each
// image the point of its own mid-exposure time.
TEST(SkyloomWndTlePropagatorUiTest, AttachToDatasetMarksEveryImageOfTheSet) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  Program p;
  p.main.activeObservatoryFlag = true;
  p.main.observatory.latitude = 33.9;
  p.main.observatory.latHemisphere = 1;
  p.main.observatory.longitude = 118.4;
  p.main.observatory.lonHemisphere = 1;
  p.main.observatory.height = 120.0;
  p.main.observatory.timing.dateObsReference = 0;
  p.main.observatory.timing.enableDateObsOffset = true;
  p.main.observatory.timing.dateObsOffset = 2.5;

  // Three 60 s frames, five minutes apart; their mid-exposure times are 32.5 s past each start.
  const double kFirstStart = 1709258400.0;
  LoadFrames(p, files, {"'2024-03-01T02:00:00'", "'2024-03-01T02:05:00'", "'2024-03-01T02:10:00'"});
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_EQ(manager->list().GetItemCount(), 3);

  p.window.SendCommand(kTlePropagatorCommand);
  CTLEPropagatorDlg* propagator = p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  sat_test::TleFields f;
  f.epochDay = 60.0;  // 2024-02-29
  const std::string set = "0 TEST SAT\n" + sat_test::Line1(f) + "\n" + sat_test::Line2(f) + "\n";
  propagator->SetDlgItemText(1808, set);
  propagator->SendCommand(1419);
  ASSERT_EQ(propagator->List().GetItemCount(), 1);
  propagator->List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  propagator->SendCommand(33093);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !propagator->EphemerisBusy(); }, 60000));
  QCoreApplication::processEvents();

  // The same element set propagated on its own at the expected times, south and west.
  ArtSatRequest expected;
  for (int i = 0; i < 3; ++i) expected.times.push_back(kFirstStart + 300.0 * i + 32.5);
  const auto request = data.path() / "expected_request.txt";
  std::ofstream(request, std::ios::binary) << set;
  PropagationContext context;
  context.observatory = p.main.observatory;
  context.requestPath = request.string();
  ASSERT_TRUE(PropagateForEphemeris(expected, context));
  const std::vector<SatEphemerisPoint>& points = expected.results.at(0).ephemeris;
  ASSERT_NE(points[0].ra, points[2].ra);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(manager->list().GetItemText(row, 12), PrintfText("%f", points[row].ra));
    EXPECT_EQ(manager->list().GetItemText(row, 13), PrintfText("%f", points[row].dec));
  }
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(varnu::test::SaveWindowShot(*propagator->GetWidget(), "tle_propagator_attached"));
}

// "Attach to Session Planner" with the propagator's own 10-minute step over the planner's ten
// minutes lists three points, the last one past the planner's stop.
TEST(SkyloomWndTlePropagatorUiTest, AttachToSessionPlannerStepsByThePropagatorsStep) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  p.main.activeObservatoryFlag = true;
  p.main.observatory.latitude = 45.0;
  p.main.observatory.longitude = 10.0;
  CSessionPlannerDlg* planner = p.window.OpenSessionPlanner();
  ASSERT_NE(planner, nullptr);
  planner->SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-03-01 02:00:00");
  planner->SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-03-01 02:10:00");

  p.window.SendCommand(kTlePropagatorCommand);
  CTLEPropagatorDlg* propagator = p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  sat_test::TleFields f;
  f.epochDay = 60.0;
  propagator->SetDlgItemText(
      1808, "0 TEST SAT\n" + sat_test::Line1(f) + "\n" + sat_test::Line2(f) + "\n");
  propagator->SendCommand(1419);
  propagator->List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  propagator->SendCommand(33958);  // Step Size: 10 minute
  propagator->SendCommand(33833);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !propagator->EphemerisBusy(); }, 60000));
  QCoreApplication::processEvents();

  ASSERT_EQ(p.window.SessionPlanner(), planner);
  ASSERT_EQ(planner->Rows().size(), 3u);
  for (int i = 1; i < 3; ++i)
    EXPECT_NEAR(planner->Rows()[i].time - planner->Rows()[0].time, 600.0 * i, 1e-3) << i;
  EXPECT_EQ(planner->showSeconds, 1);
  EXPECT_TRUE(boxes.boxes().empty());
}

// A text answer of the compute service reaches the open propagator, which shows it.
TEST(SkyloomWndTlePropagatorUiTest, TextAnswerOfTheServiceIsShownByThePropagator) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  const auto text = [](std::string_view t) {
    return std::vector<unsigned char>(t.begin(), t.end());
  };
  const auto plain = files.path() / "result.dat", packed = files.path() / "result.dat.gz";
  varnu::test::WriteFileBytes(
      plain, varnu::test::ResultFileBytes({.kind = kOnlineTextResultKind,
                                           .blocks = {text("first line\n"), text("second")}}));
  const ZipHelpers zip{.folder = varnu::test::BinDir() + "/bin/000_misc"};
  ASSERT_TRUE(ZipFile(plain.string(), packed.string(), true, {}, zip));
  const auto gz = varnu::test::ReadFileBytes(packed);
  service.result = std::string(gz.begin(), gz.end());

  Program p;
  p.main.activeObservatoryFlag = true;
  p.main.observatory.mpcCode = "Z99";
  LoadFrames(p, files, {"'2024-03-01T02:00:00'"});
  p.window.SendCommand(kTlePropagatorCommand);
  CTLEPropagatorDlg* propagator = p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  propagator->SetDlgItemText(1808, "kept ");

  auto target = std::make_unique<TargetElements>();
  target->kind = kTargetImageSet;
  target->orbit.name = "[K24A01A][][]";
  p.main.ComputeRequests().SetZipHelpers(zip);
  ASSERT_TRUE(p.main.ComputeRequests().StartOnlineRequestThreadEx(std::move(target)));
  // Waiting here serves the run's hand-over, whichever window it goes to.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return propagator->GetDlgItemText(1808) == "kept first line\nsecond"; }, 10000))
      << propagator->GetDlgItemText(1808);
  p.main.ComputeRequests().Wait();
  EXPECT_EQ(service.uploads.size(), 1u);
}

}  // namespace
