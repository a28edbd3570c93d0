// The heat-map window's request against the loopback compute service: the slot the lookup
// window saved goes out unchanged and the answer's counts add up, saturating at 65535. Its
// sliders set the range the viewer colours; the TLE comparison lists two tracks and hands a
// selected time to the viewer.

#include <gtest/gtest.h>

#include <QTest>
#include <cstring>
#include <fstream>

#include "astrometry/zip_file.h"
#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "orbits/artsat_positions.h"
#include "orbits/fake_compute_service.h"
#include "orbits/result_file_fixture.h"
#include "platform/ui/controls.h"
#include "satellites/ui/plot_sat_compare_dlg.h"
#include "satellites/ui/plot_sat_heatmap_dlg.h"
#include "satellites/ui/plot_sat_lookup_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;
using varnu::test::Put;
using varnu::test::ScopedDataDir;

constexpr std::size_t kBusyCell = 180 * 360 + 17;  // a cell of the second layer
constexpr std::size_t kQuietCell = 5;

ZipHelpers TestZip() {
  return {.folder = varnu::test::BinDir() + "/bin/000_misc"};
}

std::vector<unsigned char> HeatmapBlock(std::size_t busy, std::uint16_t busyCount,
                                        std::uint16_t quietCount) {
  std::vector<unsigned char> b(4 + 2 * kArtSatHeatmapCells, 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put<std::uint16_t>(b, 4 + 2 * busy, busyCount);
  Put<std::uint16_t>(b, 4 + 2 * kQuietCell, quietCount);
  return b;
}

// The five files of the packed request, in order.
std::vector<std::vector<unsigned char>> PackedRequestFiles() {
  const auto packed = ReadWholeFile(GetOpsPath("online_findorb_request.dat"), 1 << 22);
  if (!packed) return {};
  ByteReader r(*packed);
  r.Int32();
  r.Int32();
  const int count = r.Int32().value_or(0);
  std::vector<std::vector<unsigned char>> files;
  for (int i = 0; i < count; ++i) {
    std::vector<unsigned char> file(static_cast<std::size_t>(r.Int32().value_or(0)));
    if (!r.Bytes(file)) return {};
    files.push_back(std::move(file));
  }
  return files;
}

struct HeatmapFixture {
  ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::FakeComputeService service;
  Program p;
  Observatory observatory;
  ArtSatRequest request;
  std::vector<std::string> log;
  int redraws = 0;

  HeatmapFixture() {
    observatory.mpcCode = "Z99";
    observatory.latitude = 45.5;
    observatory.longitude = 10.25;
    observatory.height = 300.0;
    std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
    // The satellite plot's part, as its query thread runs it.
    p.window.satPlotHooks.startHeatmapQuery = [this](int slot) {
      request = {};
      request.kind = kArtSatKindHeatmap;
      request.filterSet = slot + 1;
      request.times = {1.7e9};
      ArtSatRunContext context;
      context.inputs.observatory = &observatory;
      context.log = [this](std::string text, int) { log.push_back(std::move(text)); };
      context.polling.sleep = [](int) {};
      context.zip = TestZip();
      ComputeArtSatPositions(request, context);
    };
    p.window.satPlotHooks.redrawViewer = [this] { ++redraws; };
  }
  void SetResult(const std::vector<std::vector<unsigned char>>& blocks) {
    const auto plain = data.path() / "plain.dat";
    const auto packed = data.path() / "packed.gz";
    varnu::test::WriteFileBytes(plain,
                                varnu::test::ResultFileBytes({.kind = 700, .blocks = blocks}));
    ASSERT_TRUE(ZipFile(plain.string(), packed.string(), true, {}, TestZip()));
    const auto bytes = varnu::test::ReadFileBytes(packed);
    service.result.assign(bytes.begin(), bytes.end());
  }
};

TEST(SatHeatMapWindowTest, GenerateHeatmapSendsTheSlotAndSaturatesTheCounts) {
  HeatmapFixture f;
  // A filter in slot 3 through the lookup window, opened from the heat map's "Edit Filters...".
  CPlotSatHeatmapDlg* heatmap = f.p.window.OpenPlotSatHeatmap();
  ASSERT_NE(heatmap, nullptr);
  heatmap->SendCommand(1926);
  CPlotSatLookupDlg* lookup = f.p.window.PlotSatLookup();
  ASSERT_NE(lookup, nullptr);
  lookup->Item<CComboBox>(1532)->SetCurSel(2);
  lookup->SendCommand(1532, CBN_SELCHANGE);
  lookup->Item<CComboBox>(1836)->SetCurSel(0);
  lookup->SendCommand(1010);
  const auto slotFile =
      varnu::test::ReadFileBytes(f.data.path() / "settings_plot_sat_lookup_filters_3.dat");
  ASSERT_EQ(slotFile.size(), 10u + 392u);

  heatmap->Item<CComboBox>(1532)->SetCurSel(2);
  heatmap->SendCommand(1532, CBN_SELCHANGE);
  EXPECT_EQ(heatmap->Settings().slot, 2);
  f.SetResult({HeatmapBlock(kBusyCell, 65000, 2), HeatmapBlock(kBusyCell, 1000, 3)});
  heatmap->SendCommand(1927);

  ASSERT_EQ(f.service.uploads.size(), 1u) << ::testing::PrintToString(f.log);
  EXPECT_EQ(f.log.back(), "ComputeArtSatPositions OK.");
  const auto files = PackedRequestFiles();
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(files[4], slotFile);
  const std::string times(files[1].begin(), files[1].end());
  EXPECT_EQ(times.substr(0, 6), "103\n1\n");
  ASSERT_EQ(f.request.heatmap.size(), kArtSatHeatmapCells);
  EXPECT_EQ(f.request.heatmap[kBusyCell], 65535);
  EXPECT_EQ(f.request.heatmap[kQuietCell], 5);
  EXPECT_TRUE(varnu::test::SaveWindowShot(*heatmap->GetWidget(), "sat_heat_map"));

  // A slot that was never saved goes out as the 718 marker.
  heatmap->Item<CComboBox>(1532)->SetCurSel(4);
  heatmap->SendCommand(1532, CBN_SELCHANGE);
  heatmap->SendCommand(1927);
  ASSERT_EQ(f.service.uploads.size(), 2u);
  EXPECT_EQ(PackedRequestFiles().at(4), (std::vector<unsigned char>{0xce, 0x02, 0, 0}));

  // With no satellite plot open the button does nothing.
  f.p.window.satPlotHooks.startHeatmapQuery = nullptr;
  heatmap->SendCommand(1927);
  EXPECT_EQ(f.service.uploads.size(), 2u);
}

TEST(SatHeatMapWindowTest, SlidersSetTheColouredRangeAndSaveWhenTheyStop) {
  HeatmapFixture f;
  const auto settingsFile = f.data.path() / "settings_plot_sat_heatmap.dat";
  EXPECT_EQ(HeatmapCountRangeOf(f.p.window.PlotSatHeatmap()).maxCount, 10);
  CPlotSatHeatmapDlg* heatmap = f.p.window.OpenPlotSatHeatmap();
  ASSERT_NE(heatmap, nullptr);
  EXPECT_EQ(heatmap->MinSlider().GetRangeMin(), 0);
  EXPECT_EQ(heatmap->MaxSlider().GetRangeMin(), 1);
  EXPECT_EQ(heatmap->MaxSlider().GetRangeMax(), 200);
  EXPECT_EQ(heatmap->MinSlider().GetPos(), 1);
  EXPECT_EQ(heatmap->MaxSlider().GetPos(), 10);

  heatmap->MinSlider().SetPos(0);
  heatmap->MaxSlider().SetPos(150);
  heatmap->OnHScroll(TB_THUMBTRACK, 0, &heatmap->MinSlider());
  EXPECT_EQ(f.redraws, 1);
  const HeatmapCountRange range = HeatmapCountRangeOf(f.p.window.PlotSatHeatmap());
  EXPECT_EQ(range.minCount, 0);
  EXPECT_EQ(range.maxCount, 150);
  EXPECT_FALSE(std::filesystem::exists(settingsFile));  // only once the drag has stopped
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(settingsFile); }, 10000));
  EXPECT_EQ(LoadHeatmapSettings().maxCount, 150);

  static_cast<CMySliderCtrl&>(heatmap->MaxSlider()).OnLButtonDblClk(0, {1, 1});
  EXPECT_EQ(heatmap->MaxSlider().GetPos(), 10);
  EXPECT_EQ(f.redraws, 2);
  EXPECT_EQ(LoadHeatmapSettings().maxCount, 10);  // at once
  heatmap->MinSlider().OnLButtonDblClk(0, {1, 1});
  EXPECT_EQ(LoadHeatmapSettings().minCount, 1);

  // A new window reads the saved settings.
  std::vector<unsigned char> file(16, 0);
  Put<std::int32_t>(file, 0, 0x1ffff);
  Put<std::int32_t>(file, 4, 4);
  Put<std::int32_t>(file, 8, 7);
  Put<std::int32_t>(file, 12, 99);
  varnu::test::WriteFileBytes(settingsFile, file);
  heatmap = f.p.window.OpenPlotSatHeatmap();
  EXPECT_EQ(heatmap->Item<CComboBox>(1532)->GetCurSel(), 4);
  EXPECT_EQ(heatmap->MinSlider().GetPos(), 7);
  EXPECT_EQ(heatmap->MaxSlider().GetPos(), 99);
}

TleCompareRow Row(double time, double ra, double dec) {
  TleCompareRow r;
  r.time1 = r.time2 = time;
  r.ra1 = ra;
  r.ra2 = ra + 0.25;
  r.dec1 = dec;
  r.dec2 = dec;
  r.separation = 900.0;
  r.distance = 4.0;
  return r;
}

TEST(SatHeatMapWindowTest, ComparisonRowsAndTheirTimeReachTheViewer) {
  ScopedDataDir data;
  Program p;
  std::vector<double> moves;
  CPlotSatCompareDlg* compare = p.window.OpenPlotSatCompare();
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(compare->SummaryText(),
            "24-hour comparison not available (may need a longer duration; try 72 hours)");
  TleCompareSummary summary;
  summary.found = true;
  summary.timeDifference = 120.0;
  summary.separation = 60.0;
  summary.sameTimeSeparation = 300.0;
  compare->Fill({Row(1704110400.0, 10.0, -0.5), Row(1704110460.0, 11.0, 20.0)}, summary);
  ASSERT_EQ(compare->List().GetItemCount(), 2);
  EXPECT_EQ(compare->List().GetItemText(1, 1), "2024-01-01T12:01:00");
  EXPECT_EQ(compare->List().GetItemText(0, 3), "(00 40 00.00, -00 30 00.0)");
  EXPECT_EQ(compare->List().GetItemText(0, 5), "15.0");
  EXPECT_EQ(compare->SummaryText().substr(0, 33), "@24-hour: Coord2 is 2.0 min late;");

  // Closed plot: selecting a row does nothing.
  compare->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  compare->OnTimer(19);
  EXPECT_TRUE(moves.empty());

  p.window.satPlotHooks.moveViewerToTime = [&](double t) { moves.push_back(t); };
  compare->List().SetItemState(0, 0, LVIS_SELECTED);
  compare->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !moves.empty(); }, 10000));
  EXPECT_EQ(moves.back(), 1704110460.0);
  EXPECT_TRUE(varnu::test::SaveWindowShot(*compare->GetWidget(), "sat_tle_compare"));

  // A refill replaces the rows; a one-track result closes the window.
  compare->Fill({Row(1704200000.0, 1.0, 1.0)}, {});
  EXPECT_EQ(compare->List().GetItemCount(), 1);
  p.window.ClosePlotSatCompare();
  EXPECT_EQ(p.window.PlotSatCompare(), nullptr);
}

}  // namespace
