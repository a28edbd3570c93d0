// The viewer's Line Fix command: the main window's Line Fix window previews on the viewer's frame
// and lets go of the viewer when it closes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "improc/test_sky_images.h"
#include "improc/ui/line_fixer_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kSide = 160, kColumn = 77;
constexpr std::uint16_t kDefect = 900;

std::uint16_t ShownAt(CImgViewerDlg& viewer, int x, int y) {
  return viewer.GetDisplayedPixels().pixels[static_cast<std::size_t>(y) * kSide + x];
}

TEST(ViewerLineFixUiTest, PreviewShowsTheFixedFrameAndRevertShowsTheFrame) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::SkyImage sky = varnu::test::ScatteredSky(kSide, kSide);
  for (int y = 0; y < kSide; ++y) sky.at(kColumn, y) = kDefect;
  const auto paths = WriteFitsFrames(dir.str(), sky.pixels, {1, kSide}, false);
  Program program;
  ComputeDevice device{nullptr};
  ASSERT_TRUE(device.Init(std::uint64_t(kSide) * kSide * 2, 1, kSide, kSide, true));
  auto frame = std::make_unique<ImgFrame>();
  frame->AttachDevice(&device);
  ASSERT_EQ(frame->LoadFits(paths[0], 0), ImgFrame::kLoaded);
  program.main.runFrames.push_back(std::move(frame));

  CImgViewerDlg* viewer = program.window.OpenImageViewer();
  ASSERT_NE(viewer, nullptr);
  viewer->SendCommand(kCmdLineFix);
  CLineFixerDlg* fixer = program.window.LineFixer();
  ASSERT_NE(fixer, nullptr);
  ASSERT_TRUE(fixer->GetDlgItem(1124)->IsWindowEnabled());

  fixer->SendCommand(1124);  // "Refresh Preview": columns are fixed by default
  EXPECT_NE(ShownAt(*viewer, kColumn, kSide / 2), kDefect);
  EXPECT_EQ(ShownAt(*viewer, kColumn - 1, kSide / 2), sky.at(kColumn - 1, kSide / 2));
  EXPECT_EQ(program.main.runFrames[0]->pixels()[kSide / 2 * kSide + kColumn], kDefect);

  fixer->SendCommand(1130);  // "Revert"
  EXPECT_EQ(ShownAt(*viewer, kColumn, kSide / 2), kDefect);

  // Another result shown after a preview is not the preview's to take back.
  fixer->SendCommand(1124);
  std::vector<std::uint16_t> other(std::size_t(kSide) * kSide, 4321);
  viewer->ShowZeroMotionImage(other, kSide, kSide);
  fixer->SendCommand(1130);
  EXPECT_EQ(ShownAt(*viewer, kColumn, kSide / 2), 4321);

  program.window.CloseImageViewer();
  EXPECT_FALSE(fixer->GetDlgItem(1124)->IsWindowEnabled());
  fixer->SendCommand(1124);  // no viewer any more: nothing happens
  program.main.runFrames.clear();
}

}  // namespace
