// Generate Transforms as a user runs it, opened from the image viewer: standard-star
// measurements loaded from a file or made on B and V star images of a standard field (all of a
// filter at once, or one at the crosshair), the viewer following the selected measurement and
// marking the standard stars; "Generate from Measurements" opening the pairs window, whose graph
// selects, deactivates, deletes and restores pairs; "Generate Transform Coefficients" filling
// the coefficients window, which saves the text; the coefficients come back as the colour terms
// put in.

#include "photometry/ui/std_transform_dlgs.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/wcs_loader.h"
#include "photometry/standard_fields.h"
#include "photometry/ui/standard_fields_dlg.h"
#include "tests/list_context_menu.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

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
  EXPECT_EQ(pairs->Graph().settings.message, "Loading complete");
  EXPECT_EQ(pairs->Graph().settings.title.rfind("Slope: ", 0), 0u) << pairs->Graph().settings.title;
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
  EXPECT_GT(graph.Spread(), 0.01) << "the band lines stand apart from the fitted line";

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
  EXPECT_NEAR(graph.Spread(), 0.0, 1e-9) << "the inactive pair leaves the spread";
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

  // "Size:" 1 draws a dot as one black pixel.
  pairs.Item<platform::ui::CComboBox>(1533)->SetCurSel(0);
  pairs.SendCommand(1533, platform::ui::CBN_SELCHANGE);
  const QImage small = graph.Render();
  EXPECT_EQ(small.pixelColor(at), QColor(Qt::black));
  int green = 0;
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) green += small.pixelColor(x, y) == QColor(0, 128, 0);
  EXPECT_EQ(green, 0);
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

// A standard field taken through B and then V: twelve stars of known B and V, drawn with the
// fluxes the colour terms give, on plate-solved 200 x 200 frames with sky noise; the stars in
// the Standard Fields window's saved list, with one too near the border and one off the image.
struct DrawnStar {
  double x, y;  // pixel index of the centre
  double v, bv;
  double Instrumental(int band) const {
    return band == 1 ? v + bv - kTbBv * bv - 24.0 : v - kTvBv * bv - 24.0;
  }
};
constexpr int kFieldSize = 200;

std::vector<DrawnStar> FieldStars() {
  std::vector<DrawnStar> stars;
  for (int k = 0; k < 12; ++k)
    stars.push_back({45.3 + 37.0 * (k % 4), 50.6 + 50.0 * (k / 4), 10.0 + 0.2 * k, 0.1 + 0.12 * k});
  return stars;
}

std::vector<std::uint16_t> FieldPixels(int band, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 5.0);
  const auto share = [](double centre, int index) {
    const double s = 1.5 * std::sqrt(2.0);
    return 0.5 * (std::erf((index + 0.5 - centre) / s) - std::erf((index - 0.5 - centre) / s));
  };
  std::vector<double> image(std::size_t(kFieldSize) * kFieldSize, 1000.0);
  for (const DrawnStar& star : FieldStars()) {
    const double flux = std::pow(10.0, -0.4 * star.Instrumental(band));
    for (int y = static_cast<int>(star.y) - 10; y <= static_cast<int>(star.y) + 10; ++y)
      for (int x = static_cast<int>(star.x) - 10; x <= static_cast<int>(star.x) + 10; ++x)
        image[std::size_t(y) * kFieldSize + x] += flux * share(star.x, x) * share(star.y, y);
  }
  std::vector<std::uint16_t> pixels(image.size());
  for (std::size_t i = 0; i < image.size(); ++i)
    pixels[i] = static_cast<std::uint16_t>(std::clamp(image[i] + noise(random), 0.0, 65535.0));
  return pixels;
}

std::vector<std::string> WriteStandardFieldNight(const std::string& folder) {
  std::vector<std::string> files;
  for (int band : {1, 2}) {
    const std::string sub = folder + (band == 1 ? "/b" : "/v");
    std::filesystem::create_directories(sub);
    FitsFramesLayout layout{1, kFieldSize, 120.0};
    layout.start = band == 1 ? 0.0 : 300.0;
    layout.cards = {{"FILTER", band == 1 ? "'B'" : "'V'"}};
    for (const std::string& f : WriteFitsFrames(sub, FieldPixels(band, 20u + band), layout))
      files.push_back(f);
  }
  WCSSolution plate;
  EXPECT_TRUE(LoadWCSFromFITS(plate, files.front()));
  std::vector<StandardStar> stars;
  const auto add = [&](double x, double y, double v, double bv) {
    const SkyPosition at = plate.PixelToSky(x + kPixelCentre, y + kPixelCentre);
    StandardStar s;
    s.fieldId = "7", s.fieldName = "Drawn field",
    s.auid = "000-BBB-" + std::to_string(stars.size());
    s.ra = at.ra, s.dec = at.dec;
    s.magV = v, s.magB = v + bv, s.errV = s.errB = 0.01;
    stars.push_back(s);
  };
  for (const DrawnStar& d : FieldStars()) add(d.x, d.y, d.v, d.bv);
  add(20.0, 100.0, 11.0, 0.5);   // on the image, inside the 30-pixel border
  add(900.0, 100.0, 11.0, 0.5);  // off the image
  const std::vector<unsigned char> bytes = StarsFileBytes(stars);
  std::ofstream(DataFolderFile("/saved_aavso_list_std_stars.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return files;
}

struct StandardFieldRoad : ViewerSession {
  CStandardFieldsDlg* fields = nullptr;
  CGenerateTransformsDlg* generate = nullptr;

  StandardFieldRoad() : ViewerSession(WriteStandardFieldNight) {
    if (!viewer) return;
    Command(33736);
    fields = program.window.StandardFields();
    Command(33737);
    generate = program.window.GenerateTransforms();
  }
  void Measure(const std::string& filter) {
    auto* combo = generate->Item<platform::ui::CComboBox>(1831);
    combo->SetCurSel(combo->FindStringExact(filter));
    generate->SendCommand(1831, platform::ui::CBN_SELCHANGE);
    PressButton(*generate, "Create Measurements");
  }
  int ShownImageRow() { return Manager().list().GetNextItem(-1, platform::ui::LVNI_SELECTED); }
};

int StandardMarkPixels(CImgViewerDlg& viewer) {
  const QImage shown = viewer.View().GetWidget()->grab().toImage();
  int count = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) count += (shown.pixel(x, y) & 0xFFFFFF) == 0xD2E61E;
  return count;
}

double CoefficientIn(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("\n" + name + "= ");
  return at == std::string::npos ? -99.0 : std::stod(text.substr(at + name.size() + 3));
}

TEST(StdTransformsUiTest, StarImagesMeasuredToTheColourTerms) {
  StandardFieldRoad r;
  ASSERT_NE(r.viewer, nullptr);
  ASSERT_NE(r.fields, nullptr);
  ASSERT_NE(r.generate, nullptr);
  // The viewer marks the standard stars on the image once the Standard Fields window has them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return StandardMarkPixels(*r.viewer) > 0; }, 60000));
  r.fields->DestroyWindow();
  r.viewer->Redraw();
  EXPECT_EQ(StandardMarkPixels(*r.viewer), 0);
  r.Command(33736);
  r.fields = r.program.window.StandardFields();
  ASSERT_NE(r.fields, nullptr);

  r.Measure("B");
  EXPECT_EQ(r.generate->Item<platform::ui::CComboBox>(1532)->GetCurSel(), 1) << "band B";
  r.Measure("V");
  CGenerateTransformsDlg& g = *r.generate;
  ASSERT_EQ(g.Measurements().size(), 24u) << "neither the border star nor the one off the image";
  EXPECT_EQ(g.List().GetItemText(0, 1), "B");
  EXPECT_EQ(g.List().GetItemText(23, 1), "V");
  // Each star's instrumental colour as drawn (the aperture's share of the light is the same in
  // both frames).
  const std::vector<DrawnStar> drawn = FieldStars();
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const TransformMeasurement& b = g.Measurements()[k];
    const TransformMeasurement& v = g.Measurements()[k + 12];
    EXPECT_EQ(b.band, 1);
    EXPECT_EQ(v.band, 2);
    EXPECT_DOUBLE_EQ(b.trueMag, drawn[k].v + drawn[k].bv);
    EXPECT_NEAR(b.instMag - v.instMag, drawn[k].Instrumental(1) - drawn[k].Instrumental(2), 0.01)
        << k;
  }
  EXPECT_TRUE(SaveWindowShot(*g.GetWidget(), "generate_transforms_measured"));
  ChooseMenuItem(g, "&Transforms", "Generate from Measurements");
  CStdMagPairsDlg* pairs = r.program.window.StdMagPairs();
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->List().GetItemCount(), 12);
  PressButton(*pairs, "Generate Transform Coefficients");
  CStdCoefficientsDlg* coefficients = r.program.window.StdCoefficients();
  ASSERT_NE(coefficients, nullptr);
  const std::string text = coefficients->Text().GetWindowText();
  EXPECT_NEAR(CoefficientIn(text, "Tbv"), 1.0 / (1.0 - kTbBv + kTvBv), 0.01) << text;
  EXPECT_NEAR(CoefficientIn(text, "Tb_bv"), kTbBv, 0.005) << text;
  EXPECT_NEAR(CoefficientIn(text, "Tv_bv"), kTvBv, 0.005) << text;
}

TEST(StdTransformsUiTest, CrosshairMeasurementSelectionFollowAndListMenu) {
  StandardFieldRoad r;
  ASSERT_NE(r.generate, nullptr);
  ASSERT_NE(r.fields, nullptr);
  r.Measure("V");
  CGenerateTransformsDlg& g = *r.generate;
  ASSERT_EQ(g.Measurements().size(), 12u);
  const int vRow = r.ShownImageRow();
  ASSERT_GE(vRow, 0);

  // The crosshair on a star through the Standard Stars list: the one measurement there, the same
  // as the frame's own.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return r.fields->StarsWindow() && r.fields->StarsWindow()->List().GetItemCount() == 13;
      },
      60000));
  CMyListCtrlMFC& stars = r.fields->StarsWindow()->List();
  stars.SetItemState(5, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  const SkyPosition star{std::stod(stars.GetItemText(5, 4)), std::stod(stars.GetItemText(5, 5))};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        double ra = 0.0, dec = 0.0;
        return r.viewer->GetCenterSky(ra, dec) &&
               AngularSeparationArcsec(ra, dec, star.ra, star.dec) < 1.5;
      },
      60000));
  PressButton(g, "Add Single Measurement from Current Crosshair Location");
  ASSERT_EQ(g.Measurements().size(), 13u) << BoxTexts(r.boxes);
  const auto same = std::find_if(g.Measurements().begin(), g.Measurements().end(), [&](auto& m) {
    return &m != &g.Measurements().back() && m.ra == g.Measurements().back().ra;
  });
  ASSERT_NE(same, g.Measurements().end());
  EXPECT_DOUBLE_EQ(g.Measurements().back().instMag, same->instMag);
  EXPECT_EQ(g.Measurements().back().imageIndex, same->imageIndex);

  // Nowhere near a standard star.
  r.viewer->CenterOnPixel(100, 75);
  PressButton(g, "Add Single Measurement from Current Crosshair Location");
  EXPECT_EQ(g.Measurements().size(), 13u);
  EXPECT_NE(BoxTexts(r.boxes).find(
                "Error: There is no Standard field star at the location of the crosshairs."),
            std::string::npos)
      << BoxTexts(r.boxes);

  // A selected measurement: its image selected in the image manager, the viewer on its star.
  r.Manager().SelectRange(1 - vRow, 1, true);
  ASSERT_NE(r.ShownImageRow(), vRow);
  auto* tree = qobject_cast<QTreeWidget*>(g.List().GetWidget());
  ASSERT_NE(tree, nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(tree->topLevelItem(2)).center());
  const TransformMeasurement& picked =
      g.Measurements()[static_cast<std::size_t>(g.List().GetItemData(2))];
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        double ra = 0.0, dec = 0.0;
        return r.ShownImageRow() == vRow && r.viewer->GetCenterSky(ra, dec) &&
               AngularSeparationArcsec(ra, dec, picked.ra, picked.dec) < 1.5;
      },
      60000));

  // "Delete" of the list's menu.
  EXPECT_EQ(ChooseFromRowMenu(g.List(), 2, "Delete"), "Delete");
  EXPECT_EQ(g.Measurements().size(), 12u);
  EXPECT_EQ(g.List().GetItemCount(), 12);
}

}  // namespace
