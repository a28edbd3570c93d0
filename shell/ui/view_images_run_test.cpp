// A View Images run as a user starts it: two FITS frames in the image manager, the run loads
// them, and the viewer opens on them and pictures their pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <vector>

#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

// Planes of 40 x 40 in files of 56 x 40: a star that moves between the two frames.
constexpr int kPlane = 40, kWidth = 56, kHeight = 40;
constexpr int kStarX[2] = {12, 36}, kStarY[2] = {10, 31};

std::vector<std::uint16_t> MovingStar() {
  std::vector<std::uint16_t> pixels(2 * kPlane * kPlane);
  for (int k = 0; k < 2; ++k)
    for (int y = 0; y < kPlane; ++y)
      for (int x = 0; x < kPlane; ++x) {
        const double r2 = (x - kStarX[k]) * (x - kStarX[k]) + (y - kStarY[k]) * (y - kStarY[k]);
        pixels[(std::size_t(k) * kPlane + y) * kPlane + x] =
            static_cast<std::uint16_t>(1000 + (x + y) % 7 + 8000 * std::exp(-r2 / 3.0));
      }
  return pixels;
}

bool WhiteAt(CImgViewerDlg& viewer, int x, int y) {
  const CImgViewCtrl& view = viewer.View();
  const QRgb p = view.ViewImage().pixel(view.ViewWidth() / 2 + x - viewer.centreX,
                                        view.ViewHeight() / 2 + y - viewer.centreY);
  return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250;
}

TEST(ViewImagesRunUiTest, TheRunOpensTheViewerOnItsFrames) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program program;
  const auto paths =
      WriteFitsFrames(dir.str(), MovingStar(), {2, kPlane, 120.0, kWidth, kHeight}, false);
  CImageManagerDlg* manager = program.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == 2 && !manager->IsAdding(); }, 60000));

  program.window.SendCommand(32806);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return program.window.ImageViewer() != nullptr || !boxes.boxes().empty(); }, 60000));
  ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  CImgViewerDlg& viewer = *program.window.ImageViewer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !program.main.IsBusy(); }, 60000));
  EXPECT_TRUE(viewer.IsWindowVisible());
  EXPECT_EQ(program.main.runFrames.size(), 2u);
  EXPECT_EQ(viewer.frameWidth, kWidth);
  EXPECT_EQ(viewer.frameHeight, kHeight);
  EXPECT_EQ(viewer.centreX, kWidth / 2);
  EXPECT_EQ(viewer.centreY, kHeight / 2);
  EXPECT_EQ(viewer.firstIndex, 0);
  EXPECT_TRUE(WhiteAt(viewer, kStarX[0], kStarY[0]));
  EXPECT_FALSE(WhiteAt(viewer, kStarX[1], kStarY[1]));

  manager->SelectRange(1, 1, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 1; }, 60000));
  EXPECT_FALSE(WhiteAt(viewer, kStarX[0], kStarY[0]));
  EXPECT_TRUE(WhiteAt(viewer, kStarX[1], kStarY[1]));
}

}  // namespace
