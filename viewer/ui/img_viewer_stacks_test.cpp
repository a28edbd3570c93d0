#include <gtest/gtest.h>

#include <QGroupBox>
#include <memory>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "platform/ui/controls.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

namespace {

constexpr int kSide = 48;
constexpr int kFrames = 3;
constexpr std::uint16_t kStar = 20000;
struct Spot {
  int x, y;
};
constexpr Spot kFixedStar = {36, 36};
// The moving star of frames 0, 1 and 2.
constexpr Spot kMoving[kFrames] = {{10, 10}, {24, 12}, {10, 30}};

std::uint16_t Background(int x, int y) {
  return static_cast<std::uint16_t>(1000 + (x * 7 + y * 3) % 20);
}

void PutStar(std::vector<std::uint16_t>& pixels, int frame, Spot at) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      pixels[static_cast<std::size_t>(frame * kSide * kSide + (at.y + dy) * kSide + at.x + dx)] =
          kStar;
}

// Three frames with a fixed star and a moving one, written as FITS files and loaded.
struct StarSet {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  CSkyloomDlg main;
  ComputeDevice device{nullptr};
  std::unique_ptr<CImgViewerDlg> dlg;

  explicit StarSet(std::int32_t stackMode = 3, bool starMask = false) {
    std::vector<std::uint16_t> pixels(kFrames * kSide * kSide);
    for (int f = 0; f < kFrames; ++f) {
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
          pixels[static_cast<std::size_t>(f * kSide * kSide + y * kSide + x)] = Background(x, y);
      PutStar(pixels, f, kFixedStar);
      PutStar(pixels, f, kMoving[f]);
    }
    const auto paths = WriteFitsFrames(dir.str(), pixels, {kFrames, kSide}, false);
    EXPECT_TRUE(
        device.Init(std::uint64_t(kFrames) * kSide * kSide * 2, kFrames, kSide, kSide, true));
    for (int k = 0; k < kFrames; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      main.runFrames.push_back(std::move(frame));
    }
    ImgViewerSettings stored;
    stored.stackMode = stackMode;
    stored.starMask = starMask ? 1 : 0;
    WriteImgViewerSettings(stored);
    dlg = std::make_unique<CImgViewerDlg>(&main, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
  }
  ~StarSet() {
    dlg.reset();
    main.runFrames.clear();
  }

  static std::uint16_t At(std::span<const std::uint16_t> pixels, Spot s) {
    return pixels[static_cast<std::size_t>(s.y * kSide + s.x)];
  }
  // The view colour at an image pixel.
  QRgb ViewColourAt(Spot s) {
    CImgViewCtrl& view = dlg->View();
    const ViewPlacement placement{
        view.ViewWidth(), view.ViewHeight(), dlg->settings.zoom, {dlg->centreX, dlg->centreY}};
    for (int y = 0; y < view.ViewHeight(); ++y)
      for (int x = 0; x < view.ViewWidth(); ++x) {
        const PixelPosition p = CursorToImage(dlg->Transform(), placement, x, y);
        if (static_cast<int>(p.x) == s.x && static_cast<int>(p.y) == s.y)
          return view.ViewImage().pixel(x, y);
      }
    ADD_FAILURE() << "no view pixel at " << s.x << ", " << s.y;
    return 0;
  }
};

TEST(ImgViewerStacksTest, SelectingSeveralFramesShowsTheirZeroMotionStackByTheStackMode) {
  const int selected[] = {0, 1};
  const std::uint16_t bg0 = Background(kMoving[0].x, kMoving[0].y);
  const std::uint16_t bg1 = Background(kMoving[1].x, kMoving[1].y);
  const struct {
    std::int32_t mode;
    std::uint16_t atFirst, atSecond;  // where the moving star lies in frames 0 and 1
  } cases[] = {
      {3, kStar, kStar},  // the upper of two values
      {1, static_cast<std::uint16_t>((kStar + bg0) / 2),
       static_cast<std::uint16_t>((kStar + bg1) / 2)},
      {2, kStar, kStar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    StarSet set(c.mode);
    CImgViewerDlg& d = *set.dlg;
    d.stackSource = 7;
    d.ShowSelection(selected);
    EXPECT_TRUE(d.layers.hasStacks);
    EXPECT_EQ(d.firstIndex, 0);
    EXPECT_EQ(d.lastIndex, 1);
    EXPECT_EQ(d.stackSource, 0);
    EXPECT_FALSE(d.levels.forceLevels);  // taken by the redraw
    EXPECT_EQ(d.layers.layers[kTrackedLayer], d.layers.layers[kZeroMotionLayer]);
    EXPECT_EQ(d.layers.layers[kAboveBackgroundLayer].size(), std::size_t(kSide * kSide));
    const ShownPixels shown = d.GetDisplayedPixels();
    EXPECT_FALSE(shown.plainFrame);
    ASSERT_EQ(shown.pixels.size(), std::size_t(kSide * kSide));
    EXPECT_NEAR(StarSet::At(shown.pixels, kMoving[0]), c.atFirst, 1);
    EXPECT_NEAR(StarSet::At(shown.pixels, kMoving[1]), c.atSecond, 1);
    // Frame 2 was not selected.
    EXPECT_EQ(StarSet::At(shown.pixels, kMoving[2]), Background(kMoving[2].x, kMoving[2].y));
    EXPECT_EQ(StarSet::At(shown.pixels, kFixedStar), kStar);

    const int one[] = {2};
    d.ShowSelection(one);
    EXPECT_FALSE(d.layers.hasStacks);
    EXPECT_EQ(d.firstIndex, 2);
    EXPECT_TRUE(d.GetDisplayedPixels().plainFrame);
  }
}

TEST(ImgViewerStacksTest, TheStarMaskMarksTheStarsOfTheMedianStackBlue) {
  StarSet set(3, true);
  set.dlg->Redraw();
  const QRgb star = set.ViewColourAt(kFixedStar);
  EXPECT_EQ(qBlue(star), 255);
  EXPECT_LT(qRed(star), 64);  // bright, so dark in the inverted grey
  // The moving star is in frame 0 only: not a star of the median stack.
  const QRgb moving = set.ViewColourAt(kMoving[0]);
  EXPECT_EQ(qBlue(moving), 0);
  EXPECT_LT(qRed(moving), 64);
  EXPECT_EQ(qBlue(set.ViewColourAt({20, 40})), 0);
}

TEST(ImgViewerStacksTest, ViewerSettersMoveTheSlidersAndTheLayers) {
  StarSet set;
  CImgViewerDlg& d = *set.dlg;
  const struct {
    bool contrast;
    std::int32_t value, stored, position;
    const char* caption;
  } cases[] = {
      {true, 1500, 1000, 2000, "Contrast (1000)"},
      {true, -20, -20, 980, "Contrast (-20)"},
      {false, -5000, -1000, 0, "Intensity (-1000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    if (c.contrast)
      d.SetContrast(c.value);
    else
      d.SetIntensity(c.value);
    EXPECT_EQ(c.contrast ? d.settings.contrast : d.settings.intensity, c.stored);
    const int slider = c.contrast ? kContrastSlider : kIntensitySlider;
    EXPECT_EQ(d.Item<platform::ui::CSliderCtrl>(slider)->GetPos(), c.position);
    EXPECT_EQ(d.GetDlgItemText(c.contrast ? kContrastGroup : kIntensityGroup), c.caption);
  }
  EXPECT_EQ(ReadImgViewerSettings().contrast, 0);  // not saved

  const std::vector<std::uint16_t> tracked(kSide * kSide, 7), secondary(kSide * kSide, 9);
  const StackMotion motion{100.0, 200.0, 300.0, 400.0};
  d.SetSecondaryStack(secondary, motion);
  EXPECT_EQ(d.layers.layers[kAboveBackgroundLayer], secondary);
  EXPECT_EQ(d.layers.layers[kTrackedLayer], std::vector<std::uint16_t>(kSide * kSide, 0));
  d.SetMotionStack(tracked, motion);
  EXPECT_EQ(d.layers.layers[kTrackedLayer], tracked);
  EXPECT_EQ(d.layers.layers[kAboveBackgroundLayer], secondary);
  EXPECT_EQ(d.layers.motion.yRateLast, 400.0);

  std::vector<std::uint16_t> result(kSide * kSide, 3000);
  d.settings.viewLayer = 1;
  d.ShowZeroMotionImage(result, kSide, kSide);
  EXPECT_TRUE(d.layers.hasStacks);
  EXPECT_EQ(d.settings.viewLayer, kZeroMotionLayer);
  EXPECT_EQ(d.layers.layers[kZeroMotionLayer], result);
  EXPECT_NEAR(d.levels.levelMid, 3000.0, 1e-9);
  EXPECT_EQ(d.GetDisplayedPixels().pixels.data(), d.layers.layers[kZeroMotionLayer].data());
}

}  // namespace
