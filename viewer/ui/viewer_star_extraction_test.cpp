// The viewer's "Extracted Sources" window over the real view: Update lists the stars of the
// shown frame, the view marks them while the switch is on, and a chosen row centres the view.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astrometry/test_star_field.h"
#include "astrometry/ui/star_extraction_dlg.h"
#include "platform/ui/menu.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;
using varnu::test::TestStar;

constexpr int kFieldSide = 160;  // the fixture's 64 x 64 ramp has no stars to extract
constexpr int kCmdExtractedSources = 33365;
constexpr int kStarList = 1544;
constexpr int kUpdateButton = 1472;
constexpr QRgb kSourceMark = qRgb(200, 0, 0);  // 0xC80000 in the view buffer

std::vector<std::uint16_t> TwoStarFields() {
  const std::vector<TestStar> stars[] = {{{50.2, 40.7, 3000}, {120.6, 110.1, 1500}},
                                         {{90.3, 70.4, 2800}, {35.7, 125.2, 1400}}};
  std::vector<std::uint16_t> pixels;
  for (unsigned k = 0; k < 2; ++k) {
    const auto frame = varnu::test::StarField(kFieldSide, kFieldSide, stars[k], 7 + k);
    const PixelFrame view = frame.view();
    pixels.insert(pixels.end(), view.pixels.begin(), view.pixels.end());
  }
  return pixels;
}

// Two star fields with different stars as the run's frames, and the viewer over them.
struct ViewedStars {
  varnu::test::LoadedSet set{TwoStarFields(), kFieldSide};
  std::unique_ptr<CImgViewerDlg> viewer;

  ViewedStars() {
    viewer = std::make_unique<CImgViewerDlg>(&set.main, nullptr);
    EXPECT_TRUE(viewer->Create());
    viewer->ShowWindow(SW_SHOW);
  }
  ~ViewedStars() { viewer.reset(); }
  CListCtrl& List() { return *viewer->StarExtractionWindow()->Item<CListCtrl>(kStarList); }
  double Cell(int row, int column) { return std::stod(List().GetItemText(row, column)); }
  int RowNear(double x, double y) {
    for (int row = 0; row < List().GetItemCount(); ++row)
      if (std::hypot(Cell(row, 5) - x, Cell(row, 6) - y) <= 0.5) return row;
    return -1;
  }
  // Source marks in the view within reach of (x, y) of the view image.
  int MarksNear(int x, int y, int reach) {
    const QImage& image = viewer->View().ViewImage();
    int count = 0;
    for (int j = std::max(0, y - reach); j <= std::min(image.height() - 1, y + reach); ++j)
      for (int i = std::max(0, x - reach); i <= std::min(image.width() - 1, x + reach); ++i)
        if ((image.pixel(i, j) & 0xFFFFFF) == (kSourceMark & 0xFFFFFF)) ++count;
    return count;
  }
  int Marks() {
    const QImage& image = viewer->View().ViewImage();
    return MarksNear(0, 0, std::max(image.width(), image.height()));
  }
};

// Lets the window's timer run; bounded by a count, not by time.
void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000000 && !done(); ++i) QCoreApplication::processEvents();
}

TEST(ViewerStarExtractionUiTest, UpdateMarksTheShownFramesStarsAndARowCentresTheView) {
  ViewedStars v;
  CImgViewerDlg& d = *v.viewer;
  d.ShowFrame(1);
  d.SendCommand(kCmdExtractedSources);
  CStarExtractionDlg* window = d.StarExtractionWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(v.Marks(), 0);

  window->SendCommand(kUpdateButton);
  // The second frame's stars, in the pixel-centre convention; none of the first frame's.
  ASSERT_EQ(v.List().GetItemCount(), 2);
  const int bright = v.RowNear(90.8, 70.9);
  const int faint = v.RowNear(36.2, 125.7);
  EXPECT_EQ(bright, 0);
  EXPECT_EQ(faint, 1);
  ASSERT_GE(faint, 0);
  const int marks = v.Marks();
  EXPECT_GT(marks, 0);

  // The switch hides the marks and brings back the same ones, from the same window.
  d.SendCommand(kCmdExtractedSources);
  EXPECT_EQ(v.Marks(), 0);
  d.SendCommand(kCmdExtractedSources);
  EXPECT_EQ(d.StarExtractionWindow(), window);
  EXPECT_EQ(v.Marks(), marks);

  // Choosing the faint star's row centres the view on its pixel, where its mark now is.
  const CImgViewCtrl& view = d.View();
  EXPECT_EQ(v.MarksNear(view.ViewWidth() / 2, view.ViewHeight() / 2, 5), 0);
  v.List().SetItemState(faint, LVIS_SELECTED, LVIS_SELECTED);
  WaitFor([&] { return d.centreX == 36; });
  EXPECT_EQ(d.centreX, 36);
  EXPECT_EQ(d.centreY, 125);
  EXPECT_GT(v.MarksNear(view.ViewWidth() / 2, view.ViewHeight() / 2, 5), 0);
}

}  // namespace
