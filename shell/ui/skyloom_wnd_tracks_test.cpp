// The main window's track navigator: the tracks of a run open it with the image viewer, a
// selected track centres that viewer, and a reset of the run closes both.

#include <gtest/gtest.h>

#include <QTest>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "platform/ui/controls.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kSide = 48;

TEST(TrackNavigatorOpenerUiTest, TrackResultsOpenTheNavigatorThatResetCloses) {
  for (const bool placeholder : {false, true}) {
    SCOPED_TRACE(placeholder);
    varnu::test::ScopedDataDir data;
    varnu::test::TempDir dir;
    varnu::test::MessageBoxRecorder boxes;
    const std::vector<std::uint16_t> pixels(kSide * kSide, 700);
    const auto paths = WriteFitsFrames(dir.str(), pixels, {1, kSide}, false);
    Program p;
    ComputeDevice device{nullptr};
    ASSERT_TRUE(device.Init(std::uint64_t(kSide) * kSide * 2, 1, kSide, kSide, true));
    auto frame = std::make_unique<ImgFrame>();
    frame->AttachDevice(&device);
    ASSERT_EQ(frame->LoadFits(paths[0], 0), ImgFrame::kLoaded);
    frame->placeholder = placeholder;
    for (int x : {12, 30}) {
      TrackRecord t;
      t.X = x;
      t.Y = 40;
      frame->tracks.push_back(t);
    }
    p.main.runFrames.push_back(std::move(frame));

    p.main.runMode = 3;
    p.window.SendMessage(platform::MakeMessage(MSG_VIEW_TRACKS));
    CTrackNavigatorDlg* navigator = p.window.TrackNavigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->IsWindowVisible());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(navigator->GetDlgItemText(1055), "2 Tracks (2 displayed, 0 filtered)");
    EXPECT_EQ(p.window.ImageViewer() != nullptr, !placeholder);
    // The combine and positions windows come with the images only.
    EXPECT_EQ(p.window.TrackCombine() != nullptr, !placeholder);
    EXPECT_EQ(p.window.TrackPositions() != nullptr, !placeholder);
    if (!placeholder) {
      CTrackAstrometryDlg& positions = *p.window.TrackPositions();
      EXPECT_EQ(positions.List().GetItemText(0, 1), "12");  // the first row's track
      navigator->List().SelectRow(1);
      ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.ImageViewer()->centreX == 30; }, 5000));
      EXPECT_EQ(p.window.ImageViewer()->centreY, 40);
      EXPECT_EQ(positions.List().GetItemText(0, 1), "30");
      EXPECT_EQ(p.window.TrackCombine()->Picture().width(), 256);
      EXPECT_TRUE(boxes.boxes().empty());
    }

    p.main.ResetProcessing();
    EXPECT_EQ(p.window.TrackNavigator(), nullptr);
    EXPECT_EQ(p.window.TrackCombine(), nullptr);
    EXPECT_EQ(p.window.TrackPositions(), nullptr);
    EXPECT_EQ(p.window.ImageViewer(), nullptr);
  }
}

}  // namespace
