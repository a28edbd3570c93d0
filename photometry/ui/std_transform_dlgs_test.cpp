// Generate Transforms as a user runs it: opened from the image viewer, standard-star
// measurements loaded from a file, "Generate from Measurements" opening the pairs window with
// its graph and fit, "Generate Transform Coefficients" filling the coefficients window, which
// saves the coefficients text; the coefficients come back as the colour terms put in.

#include "photometry/ui/std_transform_dlgs.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "foundation/positional_astronomy.h"
#include "tests/list_context_menu.h"

#include "photometry/transform_measurement_file.h"
#include "platform/ui/choosers.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace varnu::test;

constexpr double kTbBv = 0.07, kTvBv = -0.052;

std::vector<TransformMeasurement> Night() {
  std::vector<TransformMeasurement> m;
  for (int k = 0; k < 12; ++k) {
    const double v = 11.0 + 0.3 * k, bv = 0.1 + 0.127 * k;
    for (int band : {1, 2}) {
      TransformMeasurement t;
      t.ra = 150.0 + 0.01 * k, t.dec = 20.0, t.band = band, t.time = band == 1 ? 1000 : 1060;
      t.errTrue = 0.01, t.errInst = 0.005, t.snr = 200, t.peak = 20000;
      t.trueMag = band == 1 ? v + bv : v;
      t.instMag = band == 1 ? v + bv - 2.0 - kTbBv * bv : v - 1.5 - kTvBv * bv;
      m.push_back(t);
    }
  }
  return m;
}

TEST(StdTransformsUiTest, TemplatesFit) {
  ScopedDataDir data;
  for (int id : {CGenerateTransformsDlg::kTemplate, CStdMagPairsDlg::kTemplate,
                 CStdCoefficientsDlg::kTemplate})
    ExpectTemplateTextsFit(id);
}

TEST(StdTransformsUiTest, MeasurementsToPairsToSavedCoefficients) {
  LoadedSet set{true};
  MessageBoxRecorder boxes;
  Program p;
  p.main.runFrames = std::move(set.main.runFrames);
  CImgViewerDlg* viewer = p.window.OpenImageViewer();
  ASSERT_NE(viewer, nullptr);
  const std::string measured = (set.data.path() / "measured.txt").string();
  const std::string saved = (set.data.path() / "coefficients").string();
  std::ofstream(measured, std::ios::binary) << MeasurementFileText(Night());
  std::vector<std::string> answers = {measured, saved};
  const auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) -> std::optional<std::string> {
        if (answers.empty()) return std::nullopt;
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
      });

  viewer->SendCommand(33737);
  CGenerateTransformsDlg* generate = p.window.GenerateTransforms();
  ASSERT_NE(generate, nullptr);
  ChooseMenuItem(*generate, "&Measurements", "Load (append)...");
  EXPECT_EQ(generate->List().GetItemCount(), 24);
  EXPECT_EQ(generate->List().GetItemText(0, 1), "B");
  EXPECT_TRUE(SaveWindowShot(*generate->GetWidget(), "generate_transforms"));
  ChooseMenuItem(*generate, "&Transforms", "Generate from Measurements");
  CStdMagPairsDlg* pairs = p.window.StdMagPairs();
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->List().GetItemCount(), 12);
  EXPECT_NEAR(1.0 / pairs->Fit().slope, 1.0 / (1.0 - kTbBv + kTvBv), 0.001);
  EXPECT_EQ(pairs->Graph().points.size(), 12u);
  EXPECT_TRUE(SaveWindowShot(*pairs->GetWidget(), "standard_magnitude_pairs"));
  PressButton(*pairs, "Generate Transform Coefficients");
  CStdCoefficientsDlg* coefficients = p.window.StdCoefficients();
  ASSERT_NE(coefficients, nullptr);
  const std::string text = coefficients->Text().GetWindowText();
  char line[64];
  std::snprintf(line, sizeof line, "Tb_bv= %.3f", kTbBv);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  std::snprintf(line, sizeof line, "Tv_bv= %.3f", kTvBv);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_NE(text.find("Telescope= Unspecified"), std::string::npos) << text;
  ChooseMenuItem(*coefficients, "&File", "&Save");
  std::ifstream in(saved + ".txt", std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, coefficients->Text().GetWindowText());
  EXPECT_NE(written.find("[R Squared Values]"), std::string::npos);
  platform::ui::SetChooserHandler(previous);
  p.window.CloseImageViewer();
  p.main.runFrames.clear();
}

// The pairs window of a night whose measurements were loaded from a file through the menu, as
// the user opens it from the viewer.
struct PairsRoad {
  LoadedSet set{true};
  MessageBoxRecorder boxes;
  Program p;
  CImgViewerDlg* viewer = nullptr;
  CStdMagPairsDlg* pairs = nullptr;
  platform::ui::ChooserHandler previous;

  // night: the measurements of the night, given the first frame's plate.
  explicit PairsRoad(
      const std::function<std::vector<TransformMeasurement>(const WCSSolution&)>& night) {
    p.main.runFrames = std::move(set.main.runFrames);
    viewer = p.window.OpenImageViewer();
    const std::string measured = (set.data.path() / "measured.txt").string();
    std::ofstream(measured, std::ios::binary)
        << MeasurementFileText(night(p.main.FirstFrame()->plateSolution()));
    previous = platform::ui::SetChooserHandler(
        [measured](const platform::ui::ChooserRequest&) -> std::optional<std::string> {
          return measured;
        });
    viewer->SendCommand(33737);
    CGenerateTransformsDlg* generate = p.window.GenerateTransforms();
    if (!generate) return;
    ChooseMenuItem(*generate, "&Measurements", "Load (append)...");
    ChooseMenuItem(*generate, "&Transforms", "Generate from Measurements");
    pairs = p.window.StdMagPairs();
  }
  ~PairsRoad() {
    platform::ui::SetChooserHandler(previous);
    p.window.CloseImageViewer();
    p.main.runFrames.clear();
  }
};

QPoint PixelOf(CGraphStdPairCtrl& graph, const StdMagPair& pair) {
  graph.Render();
  const GraphPixel px = MapToPixel(graph.settings, graph.Layout(), pair.x, pair.y);
  return {px.x, px.y};
}

int SelectedCount(const CGraphStdPairCtrl& graph) {
  return static_cast<int>(std::count_if(graph.points.begin(), graph.points.end(),
                                        [](const StdMagPair* q) { return q->selected; }));
}

void DragBox(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers keys) {
  QTest::mousePress(w, Qt::LeftButton, keys, from);
  QTest::mouseMove(w, to);
  QTest::mouseRelease(w, Qt::LeftButton, keys, to);
}

TEST(StdTransformsUiTest, PairGraphSelectsDeactivatesDeletesAndRestores) {
  // The twelve stars of the night and one more, 20 pixels left of the image centre, whose b is
  // 0.4 mag too faint: the one pair off the line.
  SkyPosition off;
  PairsRoad r([&](const WCSSolution& plate) {
    std::vector<TransformMeasurement> night = Night();
    off = plate.PixelToSky(12, 32);
    for (int band : {1, 2}) {
      TransformMeasurement t = night[static_cast<std::size_t>(band - 1)];
      t.ra = off.ra, t.dec = off.dec;
      if (band == 1) t.instMag += 0.4;
      night.push_back(t);
    }
    return night;
  });
  ASSERT_NE(r.pairs, nullptr);
  CStdMagPairsDlg& pairs = *r.pairs;
  CGraphStdPairCtrl& graph = pairs.Graph();
  QWidget* w = graph.GetWidget();
  ASSERT_EQ(graph.points.size(), 13u);
  ASSERT_EQ(pairs.List().GetItemCount(), 13);
  const double clean = 1.0 - kTbBv + kTvBv;
  EXPECT_GT(std::fabs(pairs.Fit().slope - clean), 0.01) << "the outlier pulls the fit";
  const auto outlier = [&]() -> const StdMagPair& {
    return *std::find_if(pairs.Pairs().begin(), pairs.Pairs().end(),
                         [&](const StdMagPair& q) { return std::fabs(q.ra1 - off.ra) < 1e-5; });
  };
  const QPoint at = PixelOf(graph, outlier());
  EXPECT_EQ(graph.Render().pixelColor(at), QColor(0, 128, 0));

  // A plain click takes the dot under it alone and centres the viewer on its star.
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  EXPECT_TRUE(outlier().selected);
  EXPECT_EQ(SelectedCount(graph), 1);
  double ra = 0.0, dec = 0.0;
  ASSERT_TRUE(r.viewer->GetCenterSky(ra, dec));
  EXPECT_LT(AngularSeparationArcsec(ra, dec, off.ra, off.dec), 1.5);

  // Deactivated: still drawn, grey, out of the list and the fit.
  EXPECT_EQ(ChooseFromContextMenu(w, at, "Deactivate"),
            "Deactivate|Delete|Restore|Reset Selection");
  EXPECT_TRUE(outlier().deactivated);
  EXPECT_EQ(graph.points.size(), 13u);
  EXPECT_EQ(pairs.List().GetItemCount(), 12);
  EXPECT_NEAR(pairs.Fit().slope, clean, 1e-9);
  EXPECT_EQ(graph.Render().pixelColor(PixelOf(graph, outlier())), QColor(224, 224, 224));
  const std::string deactivatedTitle = graph.settings.title;
  EXPECT_TRUE(SaveWindowShot(*pairs.GetWidget(), "standard_pair_graph"));

  // Restored from the menu.
  QTest::mouseClick(w, Qt::LeftButton, {}, PixelOf(graph, outlier()));
  EXPECT_EQ(ChooseFromContextMenu(w, PixelOf(graph, outlier()), "Restore"),
            "Deactivate|Delete|Restore|Reset Selection");
  EXPECT_FALSE(outlier().deactivated);
  EXPECT_EQ(pairs.List().GetItemCount(), 13);
  EXPECT_NE(graph.settings.title, deactivatedTitle);

  // A box over the first three stars (and the outlier beside the first), then Shift and a box
  // over the last three: seven selected; Delete takes them off the graph and the list.
  std::vector<const StdMagPair*> byX(graph.points.begin(), graph.points.end());
  std::sort(byX.begin(), byX.end(), [](auto* a, auto* b) { return a->x < b->x; });
  const GraphLayout& l = graph.Layout();
  const auto column = [&](const StdMagPair* a, const StdMagPair* b, Qt::KeyboardModifiers keys) {
    DragBox(w, {PixelOf(graph, *a).x() - 3, l.top + 2}, {PixelOf(graph, *b).x() + 3, l.bottom - 2},
            keys);
  };
  column(byX[0], byX[3], {});
  EXPECT_EQ(SelectedCount(graph), 4);
  column(byX[10], byX[12], Qt::ShiftModifier);
  EXPECT_EQ(SelectedCount(graph), 7);
  column(byX[10], byX[12], {});
  EXPECT_EQ(SelectedCount(graph), 3) << "without Shift the first box's dots are let go";
  column(byX[0], byX[3], Qt::ShiftModifier);
  EXPECT_EQ(ChooseFromContextMenu(w, at, "Delete"), "Deactivate|Delete|Restore|Reset Selection");
  EXPECT_EQ(graph.points.size(), 6u);
  EXPECT_EQ(pairs.List().GetItemCount(), 6);
  PressButton(pairs, "Restore Deleted");
  EXPECT_EQ(graph.points.size(), 13u);
  EXPECT_EQ(pairs.List().GetItemCount(), 13);

  // A click on empty space lets everything go, Shift or not; the menu is then all grey.
  ASSERT_EQ(PixelOf(graph, outlier()), at);  // painted as a user sees it before a click
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  ASSERT_EQ(SelectedCount(graph), 1);
  QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, {l.right - 5, l.top + 5});
  EXPECT_EQ(SelectedCount(graph), 0);
  EXPECT_EQ(ChooseFromContextMenu(w, at, "Delete"), "");
  EXPECT_EQ(pairs.List().GetItemCount(), 13);
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  EXPECT_EQ(ChooseFromContextMenu(w, at, "Reset Selection"),
            "Deactivate|Delete|Restore|Reset Selection");
  EXPECT_EQ(SelectedCount(graph), 0);
  EXPECT_EQ(pairs.List().GetItemCount(), 13);
}

TEST(StdTransformsUiTest, AxisRangeControlsSetTheGraphsRanges) {
  PairsRoad r([](const WCSSolution&) { return Night(); });
  ASSERT_NE(r.pairs, nullptr);
  GraphSettings& g = r.pairs->Graph().settings;
  const double xMax = g.xMax, yMin = g.yMin;
  for (CAxisRangeCtrl* control : {&r.pairs->HorizontalRange(), &r.pairs->VerticalRange()}) {
    QWidget* widget = control->GetWidget();
    ASSERT_NE(widget, nullptr);
    widget->grab();  // the first paint lays out the thumbs
    const AxisRangeState& s = control->range;
    const QPoint thumb(s.lowThumbX + s.thumbWidth / 2, s.lowThumbY + s.thumbHeight / 2);
    const QPoint moved =
        thumb + QPoint((s.highThumbX - s.lowThumbX) / 4, (s.highThumbY - s.lowThumbY) / 4);
    QTest::mousePress(widget, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(widget, moved);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, moved);
  }
  const AxisRangeState& h = r.pairs->HorizontalRange().range;
  const AxisRangeState& v = r.pairs->VerticalRange().range;
  EXPECT_GT(h.lowValue, h.minValue);
  EXPECT_EQ(g.xMin, h.lowValue);
  EXPECT_EQ(g.xMax, xMax);
  // The vertical control is inverted: its low thumb holds the negated y maximum.
  EXPECT_GT(v.lowValue, v.minValue);
  EXPECT_EQ(g.yMax, -v.lowValue);
  EXPECT_EQ(g.yMin, yMin);
}

}  // namespace
