#include "satellites/ui/plot_sat_list_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "platform/ui/controls.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/plot_sat_top_matches_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/list_context_menu.h"
#include "tests/report_text.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/tle_propagator_recorder.h"

namespace {

using namespace platform::ui;
using varnu::test::ChooseFromRowMenu;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TlePropagatorRecorder;
using Calls = std::vector<std::string>;

constexpr double kDay = 86400.0;
constexpr double kMarch1st2024 = 1709251200.0;

// A satellite of a lookup whose line 1 is "1 <number>".
SatEntry Satellite(const std::string& number, double epoch, const std::string& name) {
  SatEntry e = MakeTleOnlyEntry("0 " + name, "1 " + number, "2 " + number);
  e.name = number;
  e.designation = name + "\r\n";
  e.tleCatalogNumber = number;
  e.tleIntlDesignator = "24" + number + "A";
  e.tleEpoch = epoch;
  e.tleInclination = 53.0;
  return e;
}

// Three satellites whose row order is neither their epoch order nor their name order.
std::vector<SatEntry> Lookup() {
  return {Satellite("11111", kMarch1st2024 + kDay + 8 * 3600.0, "BRAVO"),
          Satellite("22222", kMarch1st2024 + 18 * 3600.0, "CHARLIE"),
          Satellite("33333", kMarch1st2024 + 6 * 3600.0, "ALPHA")};
}

struct SatList {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  TlePropagatorRecorder propagator;
  bool propagatorOpens = true;
  int trackQueries = 0;
  bool plotOpen = false;
  std::unique_ptr<CPlotSatListDlg> dlg;

  SatList() {
    SatListLinks links;
    links.openTlePropagator = [this]() -> TlePropagatorPort* {
      return propagatorOpens ? &propagator : nullptr;
    };
    links.startPlotTrackQuery = [this] { ++trackQueries; };
    dlg = std::make_unique<CPlotSatListDlg>(std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
    dlg->ShowSatelliteList(Lookup());
  }
  CMyListCtrlPlotSatList& List() { return dlg->List(); }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < List().GetItemCount(); ++row)
      texts.push_back(List().GetItemText(row, column));
    return texts;
  }
  void Select(const std::vector<int>& rows) {
    for (int row = 0; row < List().GetItemCount(); ++row)
      List().SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
};

TEST(PlotSatListUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(815);
  varnu::test::ExpectTemplateTextsFit(847);
}

TEST(PlotSatListUiTest, RowsShowCopiesOfTheResultsAndARefillReplacesThem) {
  SatList w;
  ASSERT_EQ(w.List().GetItemCount(), 3);
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(w.Column(3), (std::vector<std::string>{"2024-03-02", "2024-03-01", "2024-03-01"}));
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"BRAVO", "CHARLIE", "ALPHA"}));
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(w.List().EntryAt(row), w.dlg->Entries()[row].get());
    EXPECT_EQ(w.dlg->Entries()[row]->rowIndex, row);
  }
  EXPECT_STREQ(TleBlockLine(*w.dlg->Entries()[2], 1), "1 33333");

  w.dlg->ShowSatelliteList(std::vector<SatEntry>{Satellite("44444", kMarch1st2024, "DELTA")});
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"44444"}));
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"1"}));
  ASSERT_EQ(w.dlg->Entries().size(), 1u);
  EXPECT_EQ(w.dlg->Entries()[0]->designation, "DELTA\r\n");
}

// The main window's opener: every lookup gets a new window in place of the previous one.
TEST(PlotSatListUiTest, EachLookupOpensANewWindow) {
  ScopedDataDir data;
  Program p;
  CPlotSatListDlg* first = p.window.OpenPlotSatList();
  ASSERT_NE(first, nullptr);
  first->ShowSatelliteList(Lookup());
  CPlotSatListDlg* second = p.window.OpenPlotSatList();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(p.window.PlotSatList(), second);
  EXPECT_EQ(second->List().GetItemCount(), 0);
  EXPECT_EQ(second->GetPlacementVersion(), 0x20000);
  EXPECT_TRUE(second->IsWindowVisible());
  CPlotSatTopMatchesDlg* top = p.window.OpenPlotSatTopMatches();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetPlacementVersion(), 0x1ffff);
}

TEST(PlotSatListUiTest, EpochSortsByTheStoredEpoch) {
  SatList w;
  w.List().OnHeaderClicked(3);
  // Same-day rows in epoch order, which the date texts alone cannot give.
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"33333", "22222", "11111"}));
  w.List().OnHeaderClicked(3);
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"11111", "22222", "33333"}));
  w.List().OnHeaderClicked(4);
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
}

TEST(PlotSatListUiTest, ContextCommandsHandTheSelectedRowsOnInRowOrder) {
  const struct {
    const char* item;
    std::vector<int> rows;  // after sorting by name: ALPHA, BRAVO, CHARLIE
    Calls calls;
    int trackQueries;
  } cases[] = {
      {"Add to TLE Propagator", {0, 2}, {"add 1 33333", "add 1 22222", "redraw"}, 0},
      {"Attach to Dataset", {1, 2}, {"request 1 11111", "run 101"}, 0},
      {"Attach to Session Planner", {0, 1, 2}, {"request 1 33333", "run 100"}, 0},
      {"Attach to Satellite Viewer", {1, 2}, {"request 1 11111"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    SatList w;
    w.List().OnHeaderClicked(4);
    w.Select(c.rows);
    EXPECT_EQ(ChooseFromRowMenu(w.List(), c.rows.front(), c.item),
              "Add to TLE Propagator|Attach to Dataset|Attach to Session Planner|Attach to "
              "Satellite Viewer");
    EXPECT_EQ(w.propagator.calls, c.calls);
    EXPECT_EQ(w.trackQueries, c.trackQueries);
    EXPECT_TRUE(w.boxes.boxes().empty());
  }
}

TEST(PlotSatListUiTest, AnUnwritableRequestFileStopsTheAttachment) {
  const struct {
    int command;
    const char* text;
  } cases[] = {{33962, "Failed to save ArtSat to custom file (1)"},
               {33963, "Failed to save ArtSat to custom file (2)"},
               {33964, "Failed to save ArtSat to custom file (3)"}};
  for (const auto& c : cases) {
    SatList w;
    w.propagator.requestWritable = false;
    w.Select({2});
    w.List().SendCommand(c.command);
    EXPECT_EQ(w.propagator.calls, (Calls{"request 1 33333"})) << c.command;
    EXPECT_EQ(w.trackQueries, 0);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, c.text);
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_FALSE(w.boxes.boxes()[0].owner);
  }
}

TEST(PlotSatListUiTest, NothingHappensWithoutASelectionOrAPropagator) {
  for (int command : {33945, 33962, 33963, 33964}) {
    SatList w;
    w.List().SendCommand(command);
    w.Select({0});
    w.propagatorOpens = false;
    w.List().SendCommand(command);
    EXPECT_TRUE(w.propagator.calls.empty()) << command;
    EXPECT_EQ(w.trackQueries, 0);
    EXPECT_TRUE(w.boxes.boxes().empty());
  }
}

// Through the main window to the real TLE propagator: the store and the request file.
TEST(PlotSatListUiTest, ThePropagatorStoresTheRowsAndTakesTheFirstAsItsRequest) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Program p;
  std::vector<SatEntry> lookup;
  for (int catalog : {11111, 22222, 33333}) {
    sat_test::TleFields f;
    f.catalog = catalog;
    SatEntry e = Satellite(std::to_string(catalog), kMarch1st2024, "SAT");
    const std::string l1 = sat_test::Line1(f), l2 = sat_test::Line2(f);
    e.tle = MakeTleOnlyEntry("0 SAT " + std::to_string(catalog), l1, l2).tle;
    lookup.push_back(e);
  }
  CPlotSatListDlg* list = p.window.OpenPlotSatList();
  ASSERT_NE(list, nullptr);
  list->ShowSatelliteList(lookup);
  for (int row : {1, 2}) list->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  list->List().SendCommand(33945);
  std::vector<TLERecord> stored;
  ASSERT_TRUE(LoadTleList(stored));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].catalog, "22222");
  EXPECT_EQ(stored[1].catalog, "33333");
  ASSERT_NE(p.window.TlePropagator(), nullptr);
  EXPECT_EQ(p.window.TlePropagator()->List().GetItemCount(), 2);

  list->List().SendCommand(33962);
  const std::string request = varnu::test::ReadText(DataFolderFile("/tle_propagator.txt"));
  EXPECT_EQ(request, "0 SAT 22222\r\n" + std::string(TleBlockLine(lookup[1], 1)) + "\r\n" +
                         TleBlockLine(lookup[1], 2) + "\r\n");
  EXPECT_TRUE(boxes.boxes().empty());

  // "Attach to Satellite Viewer" starts the plot's track query only while the plot is open.
  list->List().SendCommand(33964);
  int trackQueries = 0;
  p.window.satPlotHooks.startTrackQuery = [&] { ++trackQueries; };
  list->List().SendCommand(33964);
  EXPECT_EQ(trackQueries, 1);
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
