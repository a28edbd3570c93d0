// The user's road through the comparison-star windows on a plate-solved night of a real star
// grid with its catalog: the aperture edited, the finder run, three of its stars added from the
// list and one from its graph, Generate Data, each star's magnitude over the frames.

#include "photometry/ui/comp_star_finder_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "photometry/ui/aperture_settings_dlg.h"
#include "photometry/ui/comp_star_night_fixture.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "shell/main_dialog_measurement.h"
#include "tests/list_context_menu.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

// Used both to generate the night and as the expected count of measurements per star and of points
// on the final graph.
constexpr int kFrames = 10;
constexpr int kMinBVCheck = 1388, kMaxBVCheck = 1384, kApertureRadius = 1324;

// A missing viewer only ends the constructor early, because gtest's fatal assertions can't be used
// in a constructor; each test has to check viewer itself before going on.
struct Road : CompStarNight {
  Road() : CompStarNight(kFrames) {
    if (!viewer) return;
    EXPECT_TRUE(WaitForCatalog(30));
  }
  // Sends a real mouse click to the control's widget, so the control's own click handling runs
  // instead of a handler called directly.
  void Click(platform::ui::CWnd& window, int id) {
    QTest::mouseClick(window.GetDlgItem(id)->GetWidget(), Qt::LeftButton);
  }
};

TEST(CompStarFinderDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CCompStarFinderDlg::kTemplate);
}

// The steps build on one another: the aperture must be published before the finder measures, the
// second finder run supplies the rows that are added, and the active window measures just those
// four stars. ASSERT is used where later steps would otherwise work on a null window or on too few
// elements.
TEST(CompStarFinderDlgUiTest, FinderStarsAddedAndMeasuredOverTheFrames) {
  Road r;
  ASSERT_NE(r.viewer, nullptr);
  // The aperture: radius 6 typed in the editor, published when it closes.
  ChooseMenuItem(*r.viewer, "&Photometry", "Modify Aperture Settings");
  CApertureSettingsDlg* editor = r.viewer->ApertureSettingsWindow();
  ASSERT_NE(editor, nullptr);
  auto* radius = static_cast<QLineEdit*>(editor->GetDlgItem(kApertureRadius)->GetWidget());
  radius->selectAll();
  QTest::keyClicks(radius, "6");
  PressButton(*editor, "Close");
  // Waits on the aperture held by the main window, not on the edit's text, so the finder can't
  // start with the old radius.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return shell::Aperture(r.program.main).Member(1).semiAxisA == 6.0; }, 10000));

  ChooseMenuItem(*r.viewer, "&Photometry", "Find Comp Stars");
  CCompStarFinderDlg* finder = r.program.window.CompStarFinder();
  ASSERT_NE(finder, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !finder->Loading(); }, 120000));
  // The grid's catalog has B = V: the default (B-V) limits keep every star out.
  const std::size_t stars = r.program.main.starCatalog.photometryStars.size();
  // Filtered stars remain candidates: the count equals the whole photometry list although the list
  // control shows no row.
  ASSERT_EQ(finder->Candidates().size(), stars) << "every star lies on the first frame";
  EXPECT_EQ(finder->List().GetItemCount(), 0);
  for (const CompStarCandidate& c : finder->Candidates())
    EXPECT_TRUE(c.catalogStar->flags & kStarComparisonCandidate) << "the overlay's rejected mark";

  // One click on each box turns that limit off, which the settings confirm as 0 after the refresh.
  r.Click(*finder, kMinBVCheck);
  r.Click(*finder, kMaxBVCheck);
  PressButton(*finder, "Refresh");
  // Without this check the wait below could pass at once on the results of the first run.
  ASSERT_TRUE(finder->Loading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !finder->Loading(); }, 120000));
  EXPECT_EQ(finder->Settings().useMinBV, 0);
  EXPECT_EQ(finder->Settings().useMaxBV, 0);
  int listed = 0, plotted = 0;
  // The window's list, graph and catalog flags are compared with counts made afresh from the
  // candidates. An outlier of the fit still counts as listed but not as plotted, so the two totals
  // may differ.
  for (const CompStarCandidate& c : finder->Candidates()) {
    EXPECT_EQ(c.filteredOut, IsCompStarFilteredOut(finder->Settings(), c, std::nullopt));
    EXPECT_EQ((c.catalogStar->flags & kStarComparisonCandidate) != 0, c.filteredOut);
    EXPECT_DOUBLE_EQ(c.visibility, 100.0);
    listed += !c.filteredOut;
    plotted += !c.filteredOut && !c.outlier;
  }
  ASSERT_GE(listed, 10) << "stars with SNR 10 and more pass";
  EXPECT_EQ(finder->List().GetItemCount(), listed);
  EXPECT_EQ(static_cast<int>(finder->Graph().Points().size()), plotted);
  // Catalog and instrumental magnitudes of one grid differ by a constant.
  EXPECT_NEAR(finder->Fit().slope, 1.0, 0.02);
  EXPECT_LT(finder->Fit().deviation, 0.03);
  char slope[32];
  std::snprintf(slope, sizeof slope, "Slope: %.3f", finder->Fit().slope);
  // rfind with position 0 can match only at the start, so this tests that the title begins with
  // the slope to three decimals, for example "Slope: 1.000".
  EXPECT_EQ(finder->Graph().settings.title.rfind(slope, 0), 0u) << finder->Graph().settings.title;

  // A click on the "Mag" header orders the rows by catalog magnitude, a second one reverses
  // them; "Num" puts them back.
  const auto magnitudes = [&] {
    std::vector<double> m;
    for (int row = 0; row < finder->List().GetItemCount(); ++row)
      m.push_back(std::stod(finder->List().GetItemText(row, 3)));
    return m;
  };
  finder->List().OnHeaderClicked(3);
  const std::vector<double> up = magnitudes();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  // Equal magnitudes throughout would count as sorted in both directions; this makes sure the
  // order means something.
  EXPECT_LT(up.front(), up.back());
  finder->List().OnHeaderClicked(3);
  const std::vector<double> down = magnitudes();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  finder->List().OnHeaderClicked(0);
  // The first click on "Num" may leave the rows descending; a second is made only when star 1
  // isn't on top.
  if (std::stoi(finder->List().GetItemText(0, 0)) != 1) finder->List().OnHeaderClicked(0);
  EXPECT_EQ(finder->List().GetItemText(0, 0), "1");

  // Three rows to the active list from the list's context menu.
  auto* tree = qobject_cast<QTreeWidget*>(finder->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  // The plain click on row 0 starts a new selection, and the Ctrl clicks on rows 1 and 2 extend
  // it.
  for (int row = 0; row < 3; ++row)
    QTest::mouseClick(tree->viewport(), Qt::LeftButton,
                      row ? Qt::ControlModifier : Qt::KeyboardModifiers{},
                      tree->visualItemRect(tree->topLevelItem(row)).center());
  EXPECT_EQ(ChooseFromRowMenu(finder->List(), 2, "Add to Active Comp Stars"),
            "Add to Active Comp Stars");
  CCompStarsActiveDlg* active = r.program.window.CompStarsActive();
  ASSERT_NE(active, nullptr);
  ASSERT_EQ(active->Stars().entries().size(), 3u);
  EXPECT_EQ(BoxTexts(r.boxes), "");

  // A fourth from the graph: the right-clicked point; a second time it is a duplicate.
  CGraphCompStarCtrl& graph = finder->Graph();
  // Rendered first so that the layout used to turn the point into a pixel belongs to the current
  // points.
  graph.Render();
  // The expected total of four relies on this last plotted star not being one of the three rows
  // already added.
  const CompStarPlotPoint& last = graph.Points().back();
  const GraphPixel px = MapToPixel(graph.settings, graph.Layout(), last.x, last.y);
  QWidget* graphWidget = graph.GetWidget();
  QTest::mouseClick(graphWidget, Qt::RightButton, {}, QPoint(px.x, px.y));
  ASSERT_NE(graph.Picked(), nullptr);
  EXPECT_EQ(ChooseFromContextMenu(graphWidget, QPoint(px.x, px.y), "Add to Active Comp Stars"),
            "Add to Active Comp Stars");
  EXPECT_EQ(active->Stars().entries().size(), 4u);
  EXPECT_TRUE(SaveWindowShot(*finder->GetWidget(), "comp_star_finder"));

  ChooseMenuItem(*active, "Graph", "Generate Data");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !active->Measuring(); }, 120000));
  ASSERT_EQ(active->Results().size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    ASSERT_EQ(active->Results()[k].frames.size(), static_cast<std::size_t>(kFrames));
    for (const auto& m : active->Results()[k].frames) {
      // A star that couldn't be measured on a frame has an empty entry, so this must hold before m
      // is dereferenced.
      ASSERT_TRUE(m);
      EXPECT_NEAR(m->mag, active->Stars().entries()[k].magnitude, 0.1) << k;
    }
  }
  ChooseMenuItem(*active, "Graph", "Computed Mag vs Time");
  // This mode draws the selected star alone, one point per frame, hence ten points and not forty.
  ASSERT_TRUE(QTest::qWaitFor([&] { return active->Graph().Points().size() == kFrames; }, 10000));
  const std::string png = BinDir() + "/screenshots/comp_star_finder_graph.png";
  std::filesystem::create_directories(BinDir() + "/screenshots");
  ASSERT_TRUE(active->Graph().Render().save(QString::fromStdString(png)));
  // The picture is read back from disk, so the pixel checks cover the saved file and not just the
  // image in memory.
  const QImage back(QString::fromStdString(png));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), active->Graph().Render().size());
  int dark = 0;
  // Counts pixels with a grey value under 80; a blank or nearly blank graph would stay below the
  // limit.
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) dark += qGray(back.pixel(x, y)) < 80;
  EXPECT_GT(dark, 500) << "frame, ticks, labels and points";
  EXPECT_TRUE(SaveWindowShot(*active->GetWidget(), "comp_star_finder_active"));
}

}  // namespace
