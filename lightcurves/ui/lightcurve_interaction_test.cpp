// The lightcurve plot under the mouse and keys: a dragged rectangle selects points, the arrow
// keys and the plot's context menu shift or reset their offsets or delete them, and the legend's
// context menu changes its grouping and symbols.

#include <gtest/gtest.h>

#include <QTest>

#include "lightcurves/period_search.h"
#include "lightcurves/ui/legend_options_dlg.h"
#include "lightcurves/ui/lightcurve_test_windows.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "tests/list_context_menu.h"
#include "tools/ui/session_planner_dlg.h"

namespace {

using namespace varnu::test;

struct PlotWindows : Windows {
  CLightcurveDlg* lc = nullptr;
  PlotWindows() {
    lc = Open();
    EXPECT_NE(lc, nullptr);
    if (lc) lc->Plot().Render();
  }
  CLightcurveCtrl& Plot() { return lc->Plot(); }
  QWidget* Widget() { return Plot().GetWidget(); }
  // The first night: every point left of the middle of the two days shown (the rectangle starts
  // clear of the plot area's resizing edge).
  void SelectFirstNight() {
    const LightcurvePlotContext& c = Plot().Context();
    const QPoint from(c.plotLeft + 10, c.plotTop + 10),
        to((c.plotLeft + c.plotRight) / 2, c.plotBottom - 10);
    QTest::mousePress(Widget(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Widget(), to);
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, to);
  }
  QPoint InPlot() {
    const LightcurvePlotContext& c = Plot().Context();
    return {(c.plotLeft + c.plotRight) / 2, c.plotTop + 5};
  }
  std::size_t FirstNightSize() { return sets.Session().sets[0]->entries.size(); }
};

TEST(LightcurveInteractionUiTest, ArrowKeysShiftTheSelectedPointsByTheirSteps) {
  PlotWindows w;
  ASSERT_TRUE(w.lc);
  w.SelectFirstNight();
  ASSERT_EQ(static_cast<std::size_t>(w.Plot().SelectedCount()), w.FirstNightSize());
  const PhotoEntry& first = *w.sets.Session().sets[0]->entries[0];
  const PhotoEntry& other = *w.sets.Session().sets[1]->entries[0];
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double magnitude, days;
  } cases[] = {
      {Qt::Key_Up, Qt::NoModifier, 0.1, 0},
      {Qt::Key_Down, Qt::ShiftModifier, -0.01, 0},
      {Qt::Key_Up, Qt::ControlModifier, 0.001, 0},
      {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, 0.0001, 0},
      {Qt::Key_Right, Qt::NoModifier, 0, 0.1},
      {Qt::Key_Left, Qt::ShiftModifier, 0, -0.01},
  };
  for (const auto& c : cases) {
    const double magnitude = first.magOffset, days = first.timeOffset;
    const double shown = w.Plot().points[0].magnitude;
    QTest::keyClick(w.lc->GetWidget(), c.key, c.modifiers);
    EXPECT_NEAR(first.magOffset - magnitude, c.magnitude, 1e-12) << c.key << " " << c.modifiers;
    EXPECT_NEAR(first.timeOffset - days, c.days, 1e-12) << c.key << " " << c.modifiers;
    EXPECT_NEAR(w.Plot().points[0].magnitude - shown, c.magnitude, 1e-9);
  }
  EXPECT_EQ(first.marked, 1);
  EXPECT_EQ(other.magOffset, 0);
  EXPECT_EQ(other.marked, 0);
}

TEST(LightcurveInteractionUiTest, PlotMenuOffsetsResetAndDelete) {
  PlotWindows w;
  ASSERT_TRUE(w.lc);
  // Nothing selected: no Delete, no Reset Selection.
  const std::string offered = ChooseFromContextMenu(w.Widget(), w.InPlot(), "");
  EXPECT_NE(offered.find("Apply +0.1 offset (UP arrow key)"), std::string::npos);
  EXPECT_EQ(offered.find("Delete"), std::string::npos);
  EXPECT_EQ(offered.find("Reset Selection"), std::string::npos);
  // Outside the plot area and the legend: no menu.
  EXPECT_EQ(ChooseFromContextMenu(w.Widget(), QPoint(2, 2), ""), "");

  w.SelectFirstNight();
  const double before = w.Plot().points[0].magnitude;
  ChooseFromContextMenu(w.Widget(), w.InPlot(), "Apply -0.01 offset (SHIFT+DOWN)");
  const PhotoEntry& first = *w.sets.Session().sets[0]->entries[0];
  EXPECT_NEAR(first.magOffset, -0.01, 1e-12);
  EXPECT_NEAR(w.Plot().points[0].magnitude, before - 0.01, 1e-9);
  ChooseFromContextMenu(w.Widget(), w.InPlot(), "Reset Magnitude Offset");
  EXPECT_EQ(first.magOffset, 0);

  // Deleted with no measurements row selected: row 0 is selected afterwards.
  CPhotoMeasurementsDlg rows(nullptr);
  ASSERT_TRUE(rows.Create());
  w.sets.measurementsWindow = [&](bool) { return &rows; };
  w.SelectFirstNight();
  // The selection showed its first row; the user shows night 2 and selects no row.
  w.sets.Session().current = w.sets.Session().sets[1].get();
  w.sets.RefreshMeasurements();
  for (int row = 0; row < rows.List().GetItemCount(); ++row)
    rows.List().SetItemState(row, 0, platform::ui::LVIS_SELECTED);
  ASSERT_EQ(rows.List().GetSelectedCount(), 0);
  const std::size_t points = w.Plot().points.size();
  const std::size_t night = w.FirstNightSize();
  ChooseFromContextMenu(w.Widget(), w.InPlot(), "Delete");
  EXPECT_EQ(rows.List().GetNextItem(-1, platform::ui::LVNI_SELECTED), 0);
  EXPECT_TRUE(w.sets.Session().sets[0]->entries.empty());
  EXPECT_EQ(w.Plot().points.size(), points - night);
  EXPECT_EQ(w.Plot().SelectedCount(), 0);
}

TEST(LightcurveInteractionUiTest, LegendMenuGroupsMapsAndOpensItsOptions) {
  PlotWindows w;
  ASSERT_TRUE(w.lc);
  const ElementRect r = w.Plot().Legend().rect;
  const QPoint onLegend((r.left + r.right) / 2, r.top + 10);
  const std::string offered = ChooseFromContextMenu(w.Widget(), onLegend, "Legend: By Filter");
  EXPECT_NE(offered.find("Symbol Map: 3"), std::string::npos);
  EXPECT_EQ(w.lc->Graph().legendGrouping, 1);
  LightcurveGraphSettings saved;
  ASSERT_TRUE(LoadGraphSettings(saved));
  EXPECT_EQ(saved.legendGrouping, 1);
  ChooseFromContextMenu(w.Widget(), onLegend, "Symbol Map: 2");
  EXPECT_EQ(w.lc->Graph().legendFlags & 56, 16);
  ChooseFromContextMenu(w.Widget(), onLegend, "Large Symbols");
  EXPECT_EQ(w.lc->Graph().legendFlags, 16 | 4);
  w.Plot().UpdateLegendMenuChecks();
  EXPECT_TRUE(w.Plot().LegendPopup()->IsMenuItemChecked(34110));
  EXPECT_TRUE(w.Plot().LegendPopup()->IsMenuItemChecked(34094));
  EXPECT_TRUE(w.Plot().LegendPopup()->IsMenuItemChecked(34102));
  ChooseFromContextMenu(w.Widget(), onLegend, "More Options...");
  EXPECT_NE(w.lc->LegendOptionsWindow(), nullptr);
}

// A selection shows its first point in the photometry windows: its set current, its row
// selected.
TEST(LightcurveInteractionUiTest, SelectionShowsItsFirstPointsRow) {
  PlotWindows w;
  ASSERT_TRUE(w.lc);
  CPhotoMeasurementsDlg rows(nullptr);
  ASSERT_TRUE(rows.Create());
  w.sets.measurementsWindow = [&](bool) { return &rows; };
  PhotometrySession& session = w.sets.Session();
  session.current = session.sets[0].get();
  w.sets.RefreshMeasurements();
  // A click on one point of night 2.
  const LightcurvePoint& target = w.Plot().points[w.FirstNightSize() + 7];
  double px = 0, py = 0;
  w.Plot().ValueToPixel(target.time, target.magnitude, px, py);
  const QPoint at(static_cast<int>(px), static_cast<int>(py) + w.Plot().LabelHeight() / 2);
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, at);
  ASSERT_GE(w.Plot().SelectedCount(), 1);
  EXPECT_EQ(session.current, session.sets[1].get());
  const int row = rows.List().GetNextItem(-1, platform::ui::LVNI_SELECTED);
  ASSERT_GE(row, 0);
  const auto first = std::ranges::find_if(w.Plot().points, [](auto& p) { return p.highlighted; });
  EXPECT_EQ(rows.List().GetItemData(row), reinterpret_cast<std::intptr_t>(first->entries[0]));
  EXPECT_EQ(rows.List().GetItemCount(), static_cast<int>(session.sets[1]->entries.size()));
}

// The planner from the plot's menu: nine targets in the gap that was right-clicked, repeated at
// the period over the planner's range in a phased plot.
TEST(LightcurveInteractionUiTest, PlannerTargetsOfTheClickedGap) {
  PlotWindows w;
  ASSERT_TRUE(w.lc);
  CSessionPlannerDlg::Links links;
  links.highlightLightcurvePhase = [&](double jd) { w.lc->HighlightPhaseMarker(jd); };
  CSessionPlannerDlg planner(nullptr, SessionPlannerSettings{}, std::move(links));
  ASSERT_TRUE(planner.Create());
  planner.SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-01-02 00:00:00");
  planner.SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-01-02 12:00:00");
  planner.CheckDlgButton(CSessionPlannerDlg::kUtcMode, platform::ui::BST_CHECKED);
  planner.Item<platform::ui::CComboBox>(CSessionPlannerDlg::kStepChoice)->SetCurSel(2);
  w.sets.sessionPlanner = [&] { return &planner; };

  // Raw: the nine targets are the rows, between the last point of night 1 and the first of
  // night 2.
  const LightcurvePlotContext& c = w.Plot().Context();
  const QPoint middle((c.plotLeft + c.plotRight) / 2, (c.plotTop + c.plotBottom) / 2);
  ChooseFromContextMenu(w.Widget(), middle, "Open Session Planner");
  ASSERT_EQ(w.Plot().markers.size(), 9u);
  const double lastOfNight1 = w.sets.Session().sets[0]->entries.back()->jd;
  const double firstOfNight2 = w.sets.Session().sets[1]->entries.front()->jd;
  EXPECT_NEAR(w.Plot().markers[0].time, lastOfNight1, 1e-9);
  EXPECT_NEAR(w.Plot().markers[8].time, lastOfNight1 + 8 * (firstOfNight2 - lastOfNight1) / 9,
              1e-9);
  ASSERT_EQ(planner.Rows().size(), 9u);
  EXPECT_NEAR(planner.Rows()[0].time, (lastOfNight1 - 2440587.5) * 86400, 1e-3);
  // A chosen row highlights its own marker alone.
  const auto highlighted = [&] {
    std::vector<int> on;
    for (std::size_t i = 0; i < w.Plot().markers.size(); ++i)
      if (w.Plot().markers[i].highlighted) on.push_back(static_cast<int>(i));
    return on;
  };
  planner.List().SetItemState(6, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == std::vector<int>{6}; }, 60000));
  planner.List().SetItemState(6, 0, platform::ui::LVIS_SELECTED);
  planner.List().SetItemState(2, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == std::vector<int>{2}; }, 60000));

  // Phased at 5 h: every row is a repetition of a target, inside the planner's range.
  ChooseMenuItem(*w.lc, "P&eriod", "&Find Period...");
  Type(*w.lc->Tools().Search(), CPeriodSearchDlg::kPeriod, "5");
  ASSERT_EQ(w.lc->PlotMode(), kPlotPhased);
  w.Plot().Render();
  ChooseFromContextMenu(w.Widget(), middle, "Open Session Planner");
  ASSERT_EQ(w.Plot().markers.size(), 9u);
  const double period = 5.0 / 24, epoch = w.sets.Session().sets[0]->entries.front()->jd;
  std::vector<double> phases;
  for (const LightcurveMarker& m : w.Plot().markers)
    phases.push_back(FoldPhase(m.time, period, 0, epoch));
  const double from = 1704153600.0, to = from + 12 * 3600;
  // Twelve hours hold two to three repetitions of each target.
  ASSERT_GE(planner.Rows().size(), 9u * 2);
  for (const PlannerRow& row : planner.Rows()) {
    EXPECT_GT(row.time, from - period * 86400);
    EXPECT_LT(row.time, to + period * 86400);
    const double phase = FoldPhase(row.time / 86400 + 2440587.5, period, 0, epoch);
    double nearest = 1;
    for (double p : phases) nearest = std::min(nearest, std::abs(p - phase));
    EXPECT_LT(nearest, 1e-6);
  }
  // A row one period on from a target still highlights that target's marker.
  const int last = planner.List().GetItemCount() - 1;
  planner.List().SetItemState(last, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  const auto at = static_cast<std::size_t>(planner.List().GetItemData(last));
  const double phase = FoldPhase(planner.Rows()[at].time / 86400 + 2440587.5, period, 0, epoch);
  std::size_t expected = 0;
  for (std::size_t i = 1; i < phases.size(); ++i)
    if (std::abs(phases[i] - phase) < std::abs(phases[expected] - phase)) expected = i;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return highlighted() == std::vector<int>{static_cast<int>(expected)}; }, 60000));
}

}  // namespace
