// The results window's satellite commands: "Show Top 5 Matches..." fills a fresh Top Matches
// window of the main window, "Add to TLE Propagator" hands each marked track's best match on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/plot_sat_top_matches_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tests/tle_propagator_recorder.h"

namespace {

using namespace platform::ui;
constexpr int kAddToTlePropagator = 34029, kShowTopMatches = 34030;

// A track with one match per catalog number, best first.
FastTrackRecord Track(float rate, float pa, const std::vector<std::string>& numbers) {
  FastTrackRecord t;
  t.HitCount = 2;
  t.Rate = rate;
  t.PA = pa;
  float distance = 0.5f;
  for (const std::string& n : numbers) {
    sat_test::TleFields f;
    f.catalog = std::stoi(n);
    SatEntry e = MakeTleOnlyEntry("0 SAT " + n, sat_test::Line1(f), sat_test::Line2(f));
    e.name = n;
    e.designation = "SAT " + n;
    t.SatMatches.push_back({distance, e});
    distance += 0.5f;
  }
  if (!numbers.empty()) t.SatName = numbers.front();
  return t;
}

std::vector<FastTrackRecord> Tracks() {
  return {Track(1.5f, 80.0f, {"11111", "11112"}), Track(2.0f, 10.0f, {}),
          Track(4.25f, 200.0f, {"33331", "33332", "33333"})};
}

void Select(CMyFastTrackListCtrl& list, const std::vector<int>& rows) {
  for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, LVIS_SELECTED);
  for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void RunContextCommand(CMyFastTrackListCtrl& list, int command) {
  CMenu* popup = list.PrepareContextMenu();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsMenuItemEnabled(command));
  list.SendCommand(command);
}

std::vector<std::string> Column(CListCtrl& list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.GetItemCount(); ++row)
    texts.push_back(list.GetItemText(row, column));
  return texts;
}

// The results window of the running program over the three tracks.
struct ProgramResults {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  CFastTrackerResultsDlg* results = nullptr;

  ProgramResults() {
    for (FastTrackRecord& t : Tracks()) p.main.fastTracks.push_back(t);
    results = p.window.OpenFastTrackerResults();
    EXPECT_NE(results, nullptr);
  }
};

TEST(FastTrackerResultsSatWindowsUiTest, TopMatchesOfTheFirstMarkedTrackInAFreshWindow) {
  ProgramResults r;
  ASSERT_NE(r.results, nullptr);
  Program& p = r.p;
  CFastTrackerResultsDlg* results = r.results;
  const struct {
    std::vector<int> rows;
    std::vector<std::string> numbers;  // none: the window of the step before stays
    const char* speed;
    const char* pa;
  } steps[] = {
      {{2}, {"33331", "33332", "33333"}, "4.25", "200.0"},
      {{2, 0}, {"11111", "11112"}, "1.50", "80.0"},
      {{}, {}, nullptr, nullptr},
      {{1, 2}, {}, nullptr, nullptr},  // the first marked track has no match: an empty window
  };
  std::vector<std::string> shown;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.rows.size());
    CPlotSatTopMatchesDlg* before = p.window.PlotSatTopMatches();
    if (before) before->List().OnHeaderClicked(7);
    Select(results->List(), s.rows);
    RunContextCommand(results->List(), kShowTopMatches);
    CPlotSatTopMatchesDlg* top = p.window.PlotSatTopMatches();
    ASSERT_NE(top, nullptr);
    if (s.rows.empty()) {
      EXPECT_EQ(top->List().SortColumn(), 7);  // not replaced
      EXPECT_EQ(Column(top->List(), 5), shown);
      continue;
    }
    EXPECT_EQ(top->List().SortColumn(), -1);
    EXPECT_TRUE(top->IsWindowVisible());
    shown = Column(top->List(), 5);
    EXPECT_EQ(shown, s.numbers);
    if (s.speed) {
      EXPECT_EQ(Column(top->List(), 1), std::vector<std::string>(s.numbers.size(), s.speed));
      EXPECT_EQ(Column(top->List(), 2), std::vector<std::string>(s.numbers.size(), s.pa));
    }
  }
  EXPECT_TRUE(r.boxes.boxes().empty());
}

TEST(FastTrackerResultsSatWindowsUiTest, AddToTlePropagatorHandsEachMarkedTracksBestMatch) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  CSkyloomDlg main;
  for (FastTrackRecord& t : Tracks()) main.fastTracks.push_back(t);
  varnu::test::TlePropagatorRecorder propagator;
  bool opens = true;
  FastTrackerResultsLinks links;
  links.openTlePropagator = [&]() -> TlePropagatorPort* { return opens ? &propagator : nullptr; };
  CFastTrackerResultsDlg dlg(main, std::move(links), nullptr);
  ASSERT_TRUE(dlg.Create());
  Select(dlg.List(), {2, 1, 0});
  RunContextCommand(dlg.List(), kAddToTlePropagator);
  ASSERT_EQ(propagator.calls.size(), 2u);
  EXPECT_EQ(propagator.calls[0].substr(0, 12), "add 1 11111U");
  EXPECT_EQ(propagator.calls[1].substr(0, 12), "add 1 33331U");
  propagator.calls.clear();
  opens = false;
  RunContextCommand(dlg.List(), kAddToTlePropagator);
  EXPECT_TRUE(propagator.calls.empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

// The main window's propagator, opened by the command, stores the best matches.
TEST(FastTrackerResultsSatWindowsUiTest, AddToTlePropagatorFillsTheStore) {
  ProgramResults r;
  ASSERT_NE(r.results, nullptr);
  Select(r.results->List(), {0, 1, 2});
  RunContextCommand(r.results->List(), kAddToTlePropagator);
  ASSERT_NE(r.p.window.TlePropagator(), nullptr);
  std::vector<TLERecord> stored;
  ASSERT_TRUE(LoadTleList(stored));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].catalog, "11111");
  EXPECT_EQ(stored[1].catalog, "33331");
  EXPECT_TRUE(r.boxes.boxes().empty());
}

}  // namespace
