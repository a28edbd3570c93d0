#include "satellites/ui/plot_sat_top_matches_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/list_context_menu.h"
#include "tests/test_support.h"
#include "tests/tle_propagator_recorder.h"

namespace {

using namespace platform::ui;
using varnu::test::ChooseFromRowMenu;
using varnu::test::TlePropagatorRecorder;
using Calls = std::vector<std::string>;

// A match whose line 1 is "1 <number>".
SatEntry Match(const std::string& number, double distance, double offset) {
  SatEntry e = MakeTleOnlyEntry("0 SAT " + number, "1 " + number, "2 " + number);
  e.name = number;
  e.designation = "SAT " + number;
  e.matchSpeed = 24.5;
  e.matchPA = 181.0;
  e.matchDistance = distance;
  e.matchTimeOffset = offset;
  return e;
}

struct TopMatches {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  TlePropagatorRecorder propagator;
  std::unique_ptr<CPlotSatTopMatchesDlg> dlg;

  TopMatches() {
    dlg = std::make_unique<CPlotSatTopMatchesDlg>([this] { return &propagator; }, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  CMyListCtrlPlotSatTopMatch& List() { return dlg->List(); }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < 9; ++c) texts.push_back(List().GetItemText(row, c));
    return texts;
  }
};

TEST(PlotSatTopMatchesUiTest, RowsCarryTheTrackMotionAndTheOffsetSide) {
  TopMatches w;
  w.dlg->ShowMatches(
      3.456, 45.04,
      std::vector<SatEntry>{Match("11111", 0.5, -12.34), Match("22222", 1.2346, 0.0)});
  ASSERT_EQ(w.List().GetItemCount(), 2);
  EXPECT_EQ(w.Row(0), (std::vector<std::string>{"1", "3.46", "45.0", "24.50", "181.0", "11111",
                                                "SAT 11111", "0.500", "L 12.3"}));
  EXPECT_EQ(w.Row(1), (std::vector<std::string>{"2", "3.46", "45.0", "24.50", "181.0", "22222",
                                                "SAT 22222", "1.235", "E 0.0"}));
  const SatEntry& kept = *w.dlg->Matches()[1];
  EXPECT_EQ(kept.trackSpeed, 3.456);
  EXPECT_EQ(kept.trackPA, 45.04);
  EXPECT_EQ(kept.rowIndex, 1);

  // A new track's matches replace the old ones whole.
  w.dlg->ShowMatches(1.0, 2.0, std::vector<SatEntry>{Match("33333", 0.1, 5.0)});
  ASSERT_EQ(w.List().GetItemCount(), 1);
  EXPECT_EQ(w.List().GetItemText(0, 5), "33333");
  EXPECT_EQ(w.List().GetItemText(0, 1), "1.00");
  ASSERT_EQ(w.dlg->Matches().size(), 1u);
  EXPECT_EQ(w.List().EntryAt(0), w.dlg->Matches()[0].get());
}

TEST(PlotSatTopMatchesUiTest, AddToPropagatorMarksTheSelectedRowsAndAddsInListOrder) {
  TopMatches w;
  std::vector<SatEntry> matches = {Match("11111", 0.1, 1.0), Match("22222", 0.2, 2.0),
                                   Match("33333", 0.3, 3.0)};
  matches[0].selected = 1;  // a mark left from before goes
  w.dlg->ShowMatches(2.0, 90.0, matches);
  w.List().OnHeaderClicked(7);
  w.List().OnHeaderClicked(7);  // ObjDist descending: 33333, 22222, 11111
  ASSERT_EQ(w.List().GetItemText(0, 5), "33333");
  w.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  w.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(ChooseFromRowMenu(w.List(), 1, "Add to TLE Propagator"), "Add to TLE Propagator");
  EXPECT_EQ(w.propagator.calls, (Calls{"add 1 22222", "add 1 33333"}));
  std::vector<int> marks;
  for (const auto& m : w.dlg->Matches()) marks.push_back(m->selected);
  EXPECT_EQ(marks, (std::vector<int>{0, 1, 1}));
  EXPECT_TRUE(w.boxes.boxes().empty());
}

// Through the main window to the real TLE propagator, opened by the command.
TEST(PlotSatTopMatchesUiTest, ThreeSelectedMatchesBecomeThreeStoreEntries) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  ASSERT_TRUE(WriteNextTleId(41));
  Program p;
  std::vector<SatEntry> matches;
  for (int catalog : {11111, 22222, 33333, 44444}) {
    sat_test::TleFields f;
    f.catalog = catalog;
    SatEntry e = MakeTleOnlyEntry("0 SAT " + std::to_string(catalog), sat_test::Line1(f),
                                  sat_test::Line2(f));
    e.name = std::to_string(catalog);
    matches.push_back(e);
  }
  CPlotSatTopMatchesDlg* top = p.window.OpenPlotSatTopMatches();
  ASSERT_NE(top, nullptr);
  top->ShowMatches(2.0, 90.0, matches);
  ASSERT_EQ(p.window.TlePropagator(), nullptr);
  for (int row : {0, 1, 3}) top->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  top->List().SendCommand(kTopMatchesAddToPropagator);
  ASSERT_NE(p.window.TlePropagator(), nullptr);
  std::vector<TLERecord> stored;
  ASSERT_TRUE(LoadTleList(stored));
  ASSERT_EQ(stored.size(), 3u);
  const char* catalogs[] = {"11111", "22222", "44444"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stored[i].id, 41 + i);
    EXPECT_EQ(stored[i].catalog, catalogs[i]);
    EXPECT_EQ(stored[i].label, "");
  }
  EXPECT_EQ(p.window.TlePropagator()->Store().size(), 3u);
  EXPECT_EQ(ReadNextTleId(), 44u);
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
