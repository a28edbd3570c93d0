// The Active Comparison Stars window on a plate-solved night of a real star grid with its
// catalog: stars added, the catalog's overlay marks, Generate Data on ten frames and the graph.

#include "photometry/ui/comp_stars_active_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "photometry/ui/comp_star_night_fixture.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

constexpr int kFrames = 10;

// Opens the window through the viewer's menu, as a user would. dlg stays null when the night has
// no viewer, so a test has to assert it before use.
struct ActiveStars : CompStarNight {
  ActiveStars() : CompStarNight(kFrames) {
    if (!viewer) return;
    EXPECT_TRUE(WaitForCatalog(3));
    ChooseMenuItem(*viewer, "&Photometry", "Open Active Comp Stars");
    dlg = program.window.CompStarsActive();
  }
  // A reference into the program's own catalog, so flags the window sets later show up in the star
  // the test holds.
  CatalogStar& Star(std::size_t k) { return *program.main.starCatalog.photometryStars[k]; }
  CCompStarsActiveDlg* dlg = nullptr;
};

TEST(CompStarsActiveDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CCompStarsActiveDlg::kTemplate);
}

// Follows the window through a full run: add three stars, refuse a duplicate, measure, then check
// the results, the graph and its saved picture.
TEST(CompStarsActiveDlgUiTest, ThreeStarsMeasuredOnEveryFrameAndTheirGraph) {
  ActiveStars s;
  ASSERT_NE(s.dlg, nullptr);
  ASSERT_GE(s.program.main.starCatalog.photometryStars.size(), 3u);
  EXPECT_TRUE(s.dlg->GraphSettings().graphMode == kGraphRawMagnitude);
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_EQ(s.dlg->AddCompStar(s.Star(k), true), 0);
    s.dlg->RefreshList();
  }
  // The second star again: result 2, one message box, and the list stays at three rows.
  EXPECT_EQ(s.dlg->AddCompStar(s.Star(1), true), 2);
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Comparison star is already in list");
  ASSERT_EQ(s.dlg->List().GetItemCount(), 3);
  EXPECT_EQ(s.dlg->List().GetColumnWidth(6), 0) << "no ident, no Ident column";
  for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(s.Star(k).flags & kStarActiveCompStar) << k;
  // The fourth star was not added, which shows that marking is limited to the listed ones.
  EXPECT_FALSE(s.Star(3).flags & kStarActiveCompStar);

  ChooseMenuItem(*s.dlg, "Graph", "Generate Data");
  EXPECT_TRUE(s.dlg->Measuring());
  // The measuring threads report by posting to the window, so events have to be handled during the
  // wait. A plain sleep would leave Measuring() true.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.dlg->Measuring(); }, 120000));
  ASSERT_EQ(s.dlg->Results().size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const CompStarSeries& series = s.dlg->Results()[k];
    ASSERT_EQ(series.frames.size(), static_cast<std::size_t>(kFrames));
    double previous = -1.0;
    for (const auto& m : series.frames) {
      ASSERT_TRUE(m);
      // Starting from -1 lets a first time of 0 pass; the strict comparison fails on two frames
      // with one time.
      EXPECT_GT(m->timeFirst, previous) << "frame order";
      previous = m->timeFirst;
      EXPECT_GT(m->flux, 1.0);
      // The other two stars' zero point puts the star near its own catalog magnitude.
      EXPECT_NEAR(m->mag, s.Star(k).magnitude, 0.25) << k;
      // Placed by the local plate fit on the catalog stars around it.
      const double cosDec = std::cos(s.Star(k).dec * std::numbers::pi / 180.0);
      // The RA difference is scaled by cos(dec) to make it a distance on the sky, and 3600 turns
      // degrees into arcseconds. At dec 60, an RA difference of 0.0004 degrees counts as 0.0002,
      // or 0.72", inside the limit of 1".
      EXPECT_LT(std::hypot((m->ra - s.Star(k).ra) * cosDec, m->dec - s.Star(k).dec) * 3600.0, 1.0)
          << k;
      EXPECT_GE(m->referenceStars, 3) << k;
      EXPECT_GT(m->rmsRA, 0.0) << k;
      // The address difference is the frame's index. It needs m to be a reference into frames; a
      // copy would give a meaningless number.
      EXPECT_EQ(m->firstIndex, static_cast<int>(&m - series.frames.data())) << k;
      EXPECT_EQ(m->band, -1);
      EXPECT_GT(m->photAperture, 0.0);
    }
  }
  // The last row is selected and its raw magnitudes drawn, one point a frame.
  EXPECT_EQ(s.dlg->List().GetNextItem(-1, platform::ui::LVNI_SELECTED), 2);
  // The drawing can come after measuring has ended, so the points get a wait of their own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.dlg->Graph().Points().size() == kFrames; }, 10000));
  const auto& points = s.dlg->Graph().Points();
  const auto& last = *s.dlg->Results()[2].frames[3];
  // A raw magnitude has no zero point: a flux of 1000 gives -7.5.
  EXPECT_NEAR(points[3].y, -2.5 * std::log10(last.flux), 1e-9);
  EXPECT_DOUBLE_EQ(points[0].x, 0.0);
  EXPECT_NEAR(s.dlg->Graph().settings.yMax - s.dlg->Graph().settings.yMin, 1.0, 1e-9);
  EXPECT_EQ(s.dlg->Graph().settings.title, "Raw Magnitude vs Time");

  ChooseMenuItem(*s.dlg, "Graph", "All Comp Stars (Median)");
  // Three stars on ten frames make 30 points.
  EXPECT_EQ(s.dlg->Graph().Points().size(), 3u * kFrames);
  ChooseMenuItem(*s.dlg, "Graph", "Computed Mag vs Time");
  ChooseMenuItem(*s.dlg, "Scaling", "2 Mag");
  EXPECT_NEAR(s.dlg->Graph().settings.yMax - s.dlg->Graph().settings.yMin, 2.0, 1e-9);
  const std::string png = BinDir() + "/screenshots/comp_star_graph.png";
  std::filesystem::create_directories(BinDir() + "/screenshots");
  ASSERT_TRUE(s.dlg->Graph().Render().save(QString::fromStdString(png)));
  // Read back from disk, so that the pixel count below tests the saved file and not the picture in
  // memory.
  const QImage back(QString::fromStdString(png));
  ASSERT_FALSE(back.isNull());
  int dark = 0;
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) dark += qGray(back.pixel(x, y)) < 80;
  EXPECT_GT(dark, 500) << "frame, ticks, labels and points";
  EXPECT_TRUE(SaveWindowShot(*s.dlg->GetWidget(), "comp_stars_active"));
}

}  // namespace

namespace {

// Uses the star at index 5, hence the wait for six catalog stars.
TEST(CompStarsActiveDlgUiTest, ViewersContextMenuAddsTheStarAtTheViewCentre) {
  CompStarNight night(2);
  ASSERT_NE(night.viewer, nullptr);
  ASSERT_TRUE(night.WaitForCatalog(6));
  const CatalogStar& star = *night.program.main.starCatalog.photometryStars[5];
  night.viewer->CenterOnSky(star.ra, star.dec);
  QWidget* view = night.viewer->View().GetWidget();
  ASSERT_NE(view, nullptr);
  // The view's context command "Add to Active Comp Stars", which takes the view's centre.
  constexpr int kAddToActive = 33343;
  night.viewer->View().SendCommand(kAddToActive);
  CCompStarsActiveDlg* active = night.program.window.CompStarsActive();
  ASSERT_NE(active, nullptr) << "the window opens for the star";
  ASSERT_EQ(active->Stars().entries().size(), 1u);
  // Compared exactly: a coordinate worked out again from the view, with rounding, would fail here.
  EXPECT_EQ(active->Stars().entries()[0].ra, star.ra);
  EXPECT_EQ(active->List().GetItemCount(), 1);
  // The window is open by now, and the same star is refused with a box instead of being listed
  // twice.
  night.viewer->View().SendCommand(kAddToActive);
  EXPECT_EQ(BoxTexts(night.boxes), "Error: Comparison star is already in list\n");
}

}  // namespace
