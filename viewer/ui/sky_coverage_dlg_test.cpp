// The Sky Coverage Plot window given a dataset list directly: where markers and lines are
// painted, what a click hands to the owner, and the menu with its settings file.

#include "viewer/ui/sky_coverage_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "foundation/paths.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(240, 0, 0);
const QRgb kBlue = qRgb(0, 0, 240);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kGrid = qRgb(0x40, 0x40, 0x40);

CoverageDatasets Datasets(std::vector<CoverageDataset> datasets, int current = -1) {
  return {std::move(datasets), current};
}

struct CoverageWindow {
  ScopedDataDir data;
  CSkyCoverageDlg dlg{nullptr};
  std::vector<SkyPosition> picked;

  CoverageWindow() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
    dlg.SetSelectDatasetAt([this](double ra, double dec) { picked.push_back({ra, dec}); });
  }
  const QImage& Picture() { return dlg.Plot().Render(); }
  SkyPlotArea Area() { return dlg.Plot().Area(); }
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* w = dlg.Plot().GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
};

// Pixels of one colour, within the plot area only when inside is set.
int CountPixels(const QImage& image, QRgb colour, const SkyPlotArea* inside = nullptr) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!inside || IsInsidePlot(*inside, x, y)) n += image.pixel(x, y) == colour;
  return n;
}

bool NearColour(const QImage& image, SkyPixel at, QRgb colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (image.pixel(at.x + dx, at.y + dy) == colour) return true;
  return false;
}

// The white inside of one square marker of the given size.
int MarkerInside(int plotSize) {
  const int side = 2 * (plotSize + 2) - 1;
  return side * side;
}

TEST(SkyCoverageDlgUiTest, RightAscensionZeroIsDrawnAtTheRightEdgeAnd359AtTheLeft) {
  CoverageWindow w;
  struct Case {
    double ra;
    bool atRight;
  } cases[] = {{0.0, true}, {359.9, false}};
  for (const Case& c : cases) {
    w.dlg.UpdateCoverage(Datasets({{c.ra, 0.0}}));
    const QImage& picture = w.Picture();
    const SkyPlotArea a = w.Area();
    EXPECT_EQ(picture.width(), w.dlg.Plot().GetWidget()->width());
    EXPECT_EQ(picture.height(), w.dlg.Plot().GetWidget()->height());
    const int equator = a.top + a.height / 2;
    const int right = a.left + a.width;
    EXPECT_EQ(picture.pixel(right - 2, equator) == kWhite, c.atRight) << c.ra;
    EXPECT_EQ(picture.pixel(a.left + 2, equator) == kWhite, !c.atRight) << c.ra;
  }
}

TEST(SkyCoverageDlgUiTest, MenuSwitchesTheOverlaysOffLeavingGridLabelsAndMarkers) {
  CoverageWindow w;
  w.dlg.UpdateCoverage(Datasets({{150.0, 20.0}}));
  CMenu& menu = *w.dlg.GetMenu();
  EXPECT_EQ(menu.GetMenuStringById(CSkyCoverageDlg::kCmdEcliptic), "Ecliptic");
  EXPECT_EQ(menu.GetMenuStringById(CSkyCoverageDlg::kCmdGalacticPlane), "Galactic Plane");
  struct Step {
    int command;  // 0: as opened
    bool ecliptic, galactic;
  } steps[] = {{0, true, true},
               {CSkyCoverageDlg::kCmdEcliptic, false, true},
               {CSkyCoverageDlg::kCmdGalacticPlane, false, false},
               {CSkyCoverageDlg::kCmdEcliptic, true, false}};
  const std::string path = DataFolderFile("/settings_sky_coverage.dat");
  for (const Step& s : steps) {
    if (s.command) w.dlg.SendCommand(s.command);
    const QImage& picture = w.Picture();
    const SkyPlotArea a = w.Area();
    EXPECT_EQ(CountPixels(picture, kRed) > 0, s.ecliptic) << s.command;
    EXPECT_EQ(CountPixels(picture, kBlue) > 0, s.galactic) << s.command;
    EXPECT_EQ(menu.IsMenuItemChecked(CSkyCoverageDlg::kCmdEcliptic), s.ecliptic);
    EXPECT_EQ(menu.IsMenuItemChecked(CSkyCoverageDlg::kCmdGalacticPlane), s.galactic);
    EXPECT_GT(CountPixels(picture, kGrid), 0);
    EXPECT_EQ(CountPixels(picture, kWhite, &a), MarkerInside(3));
    // The labels are black on the white margin below the plot.
    int dark = 0;
    for (int y = a.top + a.height + 2; y < picture.height(); ++y)
      for (int x = a.left; x < a.left + a.width; ++x) dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    if (!s.command) continue;
    const std::vector<unsigned char> file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 68u);
    EXPECT_EQ(file[4], s.ecliptic ? 1 : 0);
    EXPECT_EQ(file[5], s.galactic ? 1 : 0);
  }
}

TEST(SkyCoverageDlgUiTest, GalacticPlanePassesThroughTheGalacticCentre) {
  CoverageWindow w;
  w.dlg.UpdateCoverage({});
  const QImage& picture = w.Picture();
  const SkyPlotArea a = w.Area();
  EXPECT_TRUE(NearColour(picture, SkyToPixel(a, 266.4, -28.9), kBlue));
  EXPECT_TRUE(NearColour(picture, SkyToPixel(a, 86.4, 28.9), kBlue));  // its anticentre
  EXPECT_FALSE(NearColour(picture, SkyToPixel(a, 266.4, 28.9), kBlue));
  // The plane reaches 0 h near +63 degrees; it is not joined across the plot there.
  int blueAcross = 0;
  for (int y = SkyToPixel(a, 0.0, 70.0).y; y <= SkyToPixel(a, 0.0, 55.0).y; ++y)
    for (int x = a.left + a.width / 4; x < a.left + 3 * a.width / 4; ++x)
      blueAcross += picture.pixel(x, y) == kBlue;
  EXPECT_EQ(blueAcross, 0);
}

TEST(SkyCoverageDlgUiTest, ReleaseInsideThePlotHandsOverTheSkyPosition) {
  CoverageWindow w;
  w.dlg.UpdateCoverage(Datasets({{100.0, 20.0}}));
  w.Picture();
  const SkyPlotArea a = w.Area();
  const double pixel = 360.0 / a.width;
  struct Case {
    QPoint at;
    bool picks;
    double ra, dec;
  } cases[] = {
      {QPoint(SkyToPixel(a, 100.0, 20.0).x, SkyToPixel(a, 100.0, 20.0).y), true, 100.0, 20.0},
      {QPoint(a.left, a.top), true, 360.0, 90.0},
      {QPoint(a.left + a.width, a.top + a.height), true, 0.0, -90.0},
      {QPoint(a.left - 10, a.top + 50), false, 0, 0},              // the declination labels
      {QPoint(a.left + 100, a.top + a.height + 10), false, 0, 0},  // the hour labels
      {QPoint(a.left + a.width + 5, a.top + 5), false, 0, 0},
  };
  for (const Case& c : cases) {
    w.picked.clear();
    w.Release(c.at);
    ASSERT_EQ(w.picked.size(), c.picks ? 1u : 0u) << c.at.x() << "," << c.at.y();
    if (!c.picks) continue;
    EXPECT_NEAR(w.picked[0].ra, c.ra, pixel);
    EXPECT_NEAR(w.picked[0].dec, c.dec, pixel);
  }
  w.picked.clear();
  w.Release(QPoint(a.left + 100, a.top + 100), Qt::RightButton);
  EXPECT_TRUE(w.picked.empty());
  w.dlg.SetSelectDatasetAt(nullptr);  // no navigator: nothing happens
  w.Release(QPoint(a.left + 100, a.top + 100));
}

TEST(SkyCoverageDlgUiTest, DatasetsWithoutAPositionAreNeitherDrawnNorHighlighted) {
  CoverageWindow w;
  const std::vector<CoverageDataset> datasets = {
      {std::nullopt, std::nullopt}, {120.0, 30.0}, {45.0, std::nullopt}, {std::nullopt, -10.0}};
  struct Case {
    int current;
    bool highlighted;
  } cases[] = {{0, false}, {2, false}, {1, true}};
  for (const Case& c : cases) {
    w.dlg.UpdateCoverage(Datasets(datasets, c.current));
    ASSERT_EQ(w.dlg.Plot().Footprints().size(), 1u);
    const QImage& picture = w.Picture();
    const SkyPlotArea a = w.Area();
    EXPECT_EQ(CountPixels(picture, kWhite, &a), MarkerInside(3)) << c.current;
    EXPECT_EQ(CountPixels(picture, kGreen) > 0, c.highlighted) << c.current;
    if (c.highlighted) {
      const SkyPixel at = SkyToPixel(a, 120.0, 30.0);
      EXPECT_EQ(picture.pixel(at.x + 7, at.y), kGreen);
    }
  }
}

TEST(SkyCoverageDlgUiTest, StoredSettingsSetTheChecksAndPlotSizeIsSaved) {
  ScopedDataDir data;
  std::vector<unsigned char> stored(68, 0);
  Put<std::int32_t>(stored, 0, 0x1ffff);
  stored[4] = 1;  // ecliptic on, galactic plane off
  Put<std::int32_t>(stored, 8, 9);
  const std::string path = DataFolderFile("/settings_sky_coverage.dat");
  WriteFileBytes(path, stored);
  CSkyCoverageDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.UpdateCoverage(Datasets({{10.0, -30.0}}));
  CMenu& menu = *dlg.GetMenu();
  EXPECT_TRUE(menu.IsMenuItemChecked(CSkyCoverageDlg::kCmdEcliptic));
  EXPECT_FALSE(menu.IsMenuItemChecked(CSkyCoverageDlg::kCmdGalacticPlane));
  struct Size {
    int command, size;
  } sizes[] = {{CSkyCoverageDlg::kCmdPlotSize1, 1},
               {CSkyCoverageDlg::kCmdPlotSize3, 3},
               {CSkyCoverageDlg::kCmdPlotSize5, 5},
               {CSkyCoverageDlg::kCmdPlotSize7, 7},
               {CSkyCoverageDlg::kCmdPlotSize9, 9}};
  const auto expectChecked = [&](int size) {
    for (const Size& s : sizes)
      EXPECT_EQ(menu.IsMenuItemChecked(s.command), s.size == size) << s.size;
  };
  const SkyPlotArea a = dlg.Plot().Area();
  expectChecked(9);
  EXPECT_EQ(CountPixels(dlg.Plot().Render(), kWhite, &a), MarkerInside(9));
  for (const Size& s : {sizes[3], sizes[0]}) {
    dlg.SendCommand(s.command);
    expectChecked(s.size);
    EXPECT_EQ(CountPixels(dlg.Plot().Render(), kWhite, &a), MarkerInside(s.size));
    const std::vector<unsigned char> file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 68u);
    std::vector<unsigned char> expected = stored;
    Put<std::int32_t>(expected, 8, s.size);
    EXPECT_EQ(file, expected);
  }
}

TEST(SkyCoverageDlgUiTest, MainWindowHoldsOneWindowThatFollowsItsSize) {
  ScopedDataDir data;
  Program program;
  ASSERT_EQ(program.window.SkyCoverage(), nullptr);
  CSkyCoverageDlg* w = program.window.OpenSkyCoverage();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(program.window.OpenSkyCoverage(), w);
  EXPECT_EQ(program.window.SkyCoverage(), w);
  EXPECT_EQ(w->GetWindowText(), "Sky Coverage Plot");
  w->UpdateCoverage(Datasets({{83.8, -5.4}, {266.4, -28.9}, {10.7, 41.3}, {201.4, -43.0}}, 1));
  const QWidget* plot = w->Plot().GetWidget();
  const Rect frame = w->GetWindowRect();
  w->MoveWindow(0, 0, frame.Width() + 120, frame.Height() + 60);  // on the screen
  for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
  const QImage& picture = w->Plot().Render();
  EXPECT_EQ(picture.width(), plot->width());
  EXPECT_EQ(picture.height(), plot->height());
  EXPECT_EQ(w->Plot().Area().width, plot->width() - 78);
  const Rect client = w->GetClientRect();  // the plot fills the window
  EXPECT_EQ(plot->width(), client.Width());
  EXPECT_EQ(plot->height(), client.Height());
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w->GetWidget(), "sky_coverage"));
}

}  // namespace
