// "Square View" with its sizing rule, the sky position at the view centre against astropy,
// "Calibrated Magnitudes" and the menu entries of the viewer's second command group.

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "platform/ui/menu.h"
#include "tests/python_oracle.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/ui/square_view.h"

namespace {

using namespace platform::ui;
using varnu::test::Viewer;

TEST(SquareViewTest, EachEdgeMovesTheSideItsRuleNames) {
  const Rect proposed{100, 100, 400, 300};  // 300 x 200; at 1.25, 250 wide or 240 high
  const struct {
    int edge;
    Rect expected;
  } cases[] = {
      {WMSZ_LEFT, {100, 60, 400, 300}},        {WMSZ_RIGHT, {100, 100, 400, 340}},
      {WMSZ_TOP, {150, 100, 400, 300}},        {WMSZ_BOTTOM, {100, 100, 350, 300}},
      {WMSZ_TOPLEFT, {100, 100, 350, 300}},    {WMSZ_TOPRIGHT, {100, 100, 350, 300}},
      {WMSZ_BOTTOMLEFT, {100, 100, 350, 300}}, {WMSZ_BOTTOMRIGHT, {100, 100, 350, 300}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeepAspectRatio(c.edge, proposed, 1.25), c.expected) << c.edge;
  // Truncation after adding a half: 202 / 1.5 = 134.67, 135 * 1.5 = 202.5.
  EXPECT_EQ(KeepAspectRatio(WMSZ_RIGHT, {0, 0, 202, 10}, 1.5), (Rect{0, 0, 202, 135}));
  EXPECT_EQ(KeepAspectRatio(WMSZ_BOTTOM, {0, 0, 10, 135}, 1.5), (Rect{0, 0, 203, 135}));
  for (const Rect empty : {Rect{5, 5, 5, 50}, Rect{5, 5, 50, 5}})
    EXPECT_EQ(KeepAspectRatio(WMSZ_RIGHT, empty, 1.25), empty);
  EXPECT_EQ(KeepAspectRatio(WMSZ_RIGHT, proposed, 0.0), proposed);
}

// A drag of the window's border as the window system reports it.
Rect Drag(CImgViewerDlg& dlg, const Rect& from, int dLeft, int dTop, int dRight, int dBottom) {
  dlg.SetWindowPos(ZOrder::Keep, from.left, from.top, from.Width(), from.Height(), SWP_NOZORDER);
  dlg.GetWidget()->setGeometry(from.left + dLeft, from.top + dTop, from.Width() - dLeft + dRight,
                               from.Height() - dTop + dBottom);
  return dlg.GetWindowRect();
}

TEST(ImgViewerSquareViewUiTest, DragsKeepTheRatioTheWindowOpenedWith) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  const double r = d.windowAspect;
  ASSERT_GT(std::abs(r - 1.0), 0.05);  // the opening ratio, not a square
  ASSERT_TRUE(d.GetMenu()->IsMenuItemChecked(kCmdSquareView));
  const Rect from = d.GetWindowRect();
  const int grow = 60;
  const auto near = [](int value, double wanted) { return std::abs(value - wanted) <= 1.0; };
  const struct {
    const char* name;
    int dLeft, dTop, dRight, dBottom;
  } drags[] = {
      {"left", -grow, 0, 0, 0},
      {"right", 0, 0, grow, 0},
      {"top", 0, -grow, 0, 0},
      {"bottom", 0, 0, 0, grow},
      {"top-left", -grow, -grow, 0, 0},
      {"top-right", 0, -grow, grow, 0},
      {"bottom-left", -grow, 0, 0, grow},
      {"bottom-right", 0, 0, grow, grow},
  };
  for (const auto& g : drags) {
    SCOPED_TRACE(g.name);
    const Rect got = Drag(d, from, g.dLeft, g.dTop, g.dRight, g.dBottom);
    const bool horizontalOnly = g.dTop == 0 && g.dBottom == 0;
    const bool top = g.name == std::string("top");
    if (horizontalOnly) {
      // The width as dragged; the height follows, moving the top for the left edge.
      EXPECT_EQ(got.Width(), from.Width() + grow);
      EXPECT_TRUE(near(got.Height(), got.Width() / r)) << got.Height();
      EXPECT_EQ(g.dLeft != 0 ? got.bottom : got.top, g.dLeft != 0 ? from.bottom : from.top);
    } else {
      // The height as dragged; the width follows, moving the left side for the top edge, else
      // the right side.
      EXPECT_EQ(got.Height(), from.Height() + grow);
      EXPECT_TRUE(near(got.Width(), got.Height() * r)) << got.Width();
      EXPECT_EQ(top ? got.right : got.left, top ? from.right : from.left + g.dLeft);
      EXPECT_EQ(got.top, from.top + g.dTop);
    }
  }

  // Off: a drag keeps what it was given and nothing else moves.
  d.SendCommand(kCmdSquareView);
  EXPECT_EQ(d.settings.layoutFlags & 1, 1);
  EXPECT_EQ(v.Stored().layoutFlags & 1, 1);
  EXPECT_FALSE(d.GetMenu()->IsMenuItemChecked(kCmdSquareView));
  const Rect free = Drag(d, from, 0, 0, grow, 0);
  EXPECT_EQ(free, (Rect{from.left, from.top, from.right + grow, from.bottom}));
  // On again: the window takes the ratio at once, its height kept.
  d.SendCommand(kCmdSquareView);
  EXPECT_EQ(v.Stored().layoutFlags & 1, 0);
  const Rect square = d.GetWindowRect();
  EXPECT_EQ(square.Height(), free.Height());
  EXPECT_EQ(square.left, free.left);
  EXPECT_TRUE(near(square.Width(), square.Height() * r)) << square.Width();
}

TEST(ImgViewerCenterSkyUiTest, WithoutAPlateSolutionThereIsNoSkyPosition) {
  Viewer v;
  double ra = 5.0, dec = 5.0;
  EXPECT_FALSE(v.dlg->GetCenterSky(ra, dec));
  EXPECT_EQ(ra, 0.0);
  EXPECT_EQ(dec, 0.0);
}

TEST(ImgViewerCenterSkyUiTest, TheCentrePixelsSkyAgreesWithAstropy) {
  Viewer v(nullptr, true);
  CImgViewerDlg& d = *v.dlg;
  const int last = varnu::test::kSide - 1;
  const struct {
    bool flipH, flipV;
    FramePixel centre;  // display
    FramePixel image;   // the image pixel shown there
  } cases[] = {
      {false, false, {32, 32}, {32, 32}},
      {false, false, {5, 50}, {5, 50}},
      {true, false, {5, 50}, {last - 5, 50}},
      {true, true, {10, 3}, {last - 10, last - 3}},
  };
  std::vector<std::string> args = {d.FrameAt(0)->path()};
  std::vector<double> ours;
  for (const auto& c : cases) {
    TransformDisplaySettings t;
    t.flipHorizontal = c.flipH ? 1 : 0;
    t.flipVertical = c.flipV ? 1 : 0;
    d.ApplyTransformSettings(t);
    d.SetCentre(c.centre.x, c.centre.y);
    double ra = 0.0, dec = 0.0;
    ASSERT_TRUE(d.GetCenterSky(ra, dec));
    ours.insert(ours.end(), {ra, dec});
    args.insert(args.end(), {std::to_string(c.image.x), std::to_string(c.image.y)});
  }
  const auto theirs = varnu::test::PythonOutput(
      "import sys\nfrom astropy.io import fits\nfrom astropy.wcs import WCS", R"(
wcs = WCS(fits.getheader(sys.argv[1]))
v = sys.argv[2:]
for i in range(0, len(v), 2):
    sky = wcs.pixel_to_world(int(v[i]), int(v[i + 1]))
    print('%.9f %.9f' % (sky.ra.deg, sky.dec.deg))
)",
      args);
  if (!theirs) GTEST_SKIP() << "python3-astropy is not installed";
  std::istringstream in(*theirs);
  for (std::size_t i = 0; i < ours.size(); ++i) {
    double value = 0.0;
    ASSERT_TRUE(in >> value) << *theirs;
    EXPECT_NEAR(ours[i], value, 1e-7) << "case " << i / 2 << (i % 2 ? " dec" : " ra");
  }
}

TEST(ImgViewerCommandsSecondGroupUiTest, CalibratedMagnitudesSwitchesAndTheMenuCarriesTheTable) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  ASSERT_TRUE(d.GetMenu()->IsMenuItemChecked(kCmdCalibratedMagnitudes));
  d.SendCommand(kCmdCalibratedMagnitudes);
  EXPECT_EQ(d.settings.rawMagnitudes, 1);
  // Saved, though a load always comes back calibrated: the byte after the version word.
  EXPECT_EQ(varnu::test::ReadFileBytes(v.SettingsFile()).at(4 + 58), 1);
  EXPECT_FALSE(d.GetMenu()->IsMenuItemChecked(kCmdCalibratedMagnitudes));
  d.SendCommand(kCmdCalibratedMagnitudes);
  EXPECT_EQ(d.settings.rawMagnitudes, 0);
  EXPECT_TRUE(d.GetMenu()->IsMenuItemChecked(kCmdCalibratedMagnitudes));

  const struct {
    int id;
    const char* text;
  } items[] = {{33589, "Modify Sky Computation"},
               {33736, "Standard Fields..."},
               {33737, "Generate Transforms..."},
               {33776, "Download AAVSO chart..."},
               {33909, "Track - Satellite ID"},
               {33999, "Add to Favorites"},
               {34000, "View Favorites"},
               {34036, "Comet Photometry"},
               {34061, "Zero Aperture..."},
               {34081, "Create Animated GIF..."},
               {34113, "PHEMU Photometry"},
               {34128, "Save FITS Sequence..."},
               {34082, "Square View"},
               {33713, "Calibrated Magnitudes"}};
  for (const auto& item : items) EXPECT_EQ(d.GetMenu()->GetMenuStringById(item.id), item.text);
}

}  // namespace
