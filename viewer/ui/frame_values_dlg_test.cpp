// The Frame Values window: its painted grid of cells sharing their borders, and the viewer's
// fill of the 5 x 5 shown pixels about its centre.

#include "viewer/ui/frame_values_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>

#include "viewer/ui/img_viewer_display_tools.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_program_fixture.h"

namespace {

using namespace platform::ui;

QImage Shot(CMyFrameValuesCtrl& grid) {
  return grid.GetWidget()->grab().toImage();
}

bool IsDark(QRgb c) {
  return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

// The columns holding dark pixels strictly inside a cell, first and last; -1, -1 when none.
std::pair<int, int> InkColumns(const QImage& image, const Rect& cell) {
  int first = -1, last = -1;
  for (int x = cell.left + 1; x < cell.right - 1; ++x)
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
      if (IsDark(image.pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST(FrameValuesUiTest, CellSizesShareBordersAndGiveTheRestToTheLastCell) {
  struct Case {
    int width;
    double cellWidth;
    int lastExtra;
  };
  for (const Case& c : {Case{300, 60.0, 4}, Case{10, 2.0, 4}, Case{150, 30.0, 4}}) {
    CMyFrameValuesCtrl grid;
    grid.controlWidth = c.width;
    grid.controlHeight = c.width;
    grid.ComputeCellSizes();
    EXPECT_DOUBLE_EQ(grid.cellWidth, c.cellWidth) << c.width;
    EXPECT_EQ(grid.lastColumnExtra, c.lastExtra) << c.width;
    EXPECT_EQ(grid.lastRowExtra, c.lastExtra) << c.width;
    EXPECT_EQ(grid.CellRect(4, 4).right, c.width) << c.width;
  }
}

TEST(FrameValuesUiTest, ThreeHundredPixelGridDrawsItsCellsAndValues) {
  varnu::test::ScopedDataDir data;
  CFrameValuesDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  CMyFrameValuesCtrl& grid = dlg.Grid();
  grid.GetWidget()->resize(300, 150);
  EXPECT_FALSE(grid.resourcesReady());
  grid.cellValues[0] = 65535;
  grid.cellValues[1] = 0;
  const QImage shot = Shot(grid);
  ASSERT_TRUE(grid.resourcesReady());
  EXPECT_EQ(grid.controlWidth, 300);
  EXPECT_DOUBLE_EQ(grid.cellWidth, 60.0);

  const int starts[] = {0, 59, 118, 177, 236};
  for (int c = 0; c < 5; ++c) {
    const Rect cell = grid.CellRect(c, 0);
    EXPECT_EQ(cell.left, starts[c]);
    // The border line, white just inside it, above the text.
    EXPECT_EQ(shot.pixel(cell.left, 3), qRgb(0, 0, 0)) << c;
    EXPECT_EQ(shot.pixel(cell.left + 1, 3), qRgb(255, 255, 255)) << c;
  }
  EXPECT_EQ(grid.CellRect(4, 0).Width(), 64);
  EXPECT_EQ(shot.pixel(299, 3), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(298, 3), qRgb(255, 255, 255));

  // "65535" is five characters of a fixed-pitch font, "0" one; both centred in their cells.
  const auto wide = InkColumns(shot, grid.CellRect(0, 0));
  const auto narrow = InkColumns(shot, grid.CellRect(1, 0));
  ASSERT_GE(wide.first, 0);
  ASSERT_GE(narrow.first, 0);
  const int wideInk = wide.second - wide.first + 1, narrowInk = narrow.second - narrow.first + 1;
  EXPECT_GT(wideInk, 3 * narrowInk);
  EXPECT_NEAR((wide.first + wide.second) / 2.0, 29.5, 3.0);
  EXPECT_NEAR((narrow.first + narrow.second) / 2.0, 59 + 29.5, 3.0);

  // Later size changes leave the drawing objects as they are.
  grid.GetWidget()->resize(200, 100);
  Shot(grid);
  EXPECT_EQ(grid.controlWidth, 300);
}

std::uint16_t Value(int x, int y) {
  return static_cast<std::uint16_t>(1000 + 64 * y + x);
}

TEST(FrameValuesUiTest, ViewerFillsTheGridAboutItsCentreWithZeroOutsideTheFrame) {
  std::vector<std::uint16_t> pixels(2 * 64 * 64);
  for (int i = 0; i < 64 * 64; ++i) pixels[i] = pixels[i + 64 * 64] = Value(i % 64, i / 64);
  varnu::test::ProgramViewer p(pixels, 64);
  ASSERT_NE(p.viewer, nullptr);
  EXPECT_EQ(p.program.window.FrameValues(), nullptr);
  p.viewer->SendCommand(kCmdFrameValues);
  CFrameValuesDlg* window = p.program.window.FrameValues();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());

  auto expect = [&](int cx, int cy) {
    const auto& cells = window->Grid().cellValues;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        const int x = cx - 2 + c, y = cy - 2 + r;
        const bool inside = x >= 0 && y >= 0 && x < 64 && y < 64;
        EXPECT_EQ(cells[c + 5 * r], inside ? Value(x, y) : 0) << cx << "," << cy << " " << c << r;
      }
  };
  expect(p.viewer->centreX, p.viewer->centreY);
  // A new centre refills the grid.
  p.viewer->SetCentre(1, 62);
  expect(1, 62);
  p.viewer->SetCentre(63, 0);
  expect(63, 0);

  // Opened again: a new window, filled at once.
  p.viewer->SendCommand(kCmdFrameValues);
  window = p.program.window.FrameValues();
  ASSERT_NE(window, nullptr);
  expect(63, 0);
  varnu::test::SaveWindowShot(*window->GetWidget(), "frame_values");
}

}  // namespace
