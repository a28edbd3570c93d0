// The main menu's "TLE Propagator" opens the propagator once and keeps it; a window its user
// closed is built again with the store as saved. Its runs reach the main window's image set.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "foundation/printf_text.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "satellites/propagation_runs.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

constexpr int kTlePropagatorCommand = 33966;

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
  const char* starts[] = {"'2024-03-01T02:00:00'", "'2024-03-01T02:05:00'",
                          "'2024-03-01T02:10:00'"};
  const double kFirstStart = 1709258400.0;
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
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

}  // namespace
