// The image viewer of the main window: View Images opens it on the loaded frames, the image
// manager's selection drives it, and a reset of the run closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kSide = 48;

// The frames added to the main window's image manager.
void AddFrames(Program& program, const std::vector<std::string>& paths) {
  CImageManagerDlg* manager = program.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == paths.size() && !manager->IsAdding(); }, 60000));
}

void CtrlWheel(CImgViewerDlg& viewer) {
  QWidget* view = viewer.View().GetWidget();
  QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
}

struct OpenViewer {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program program;
  std::vector<std::string> paths;
  CImgViewerDlg* viewer = nullptr;

  OpenViewer() {
    const std::vector<std::uint16_t> pixels(2 * kSide * kSide, 700);
    paths = WriteFitsFrames(dir.str(), pixels, {2, kSide}, false);
    AddFrames(program, paths);
    EXPECT_EQ(program.window.ImageViewer(), nullptr);
    program.window.SendCommand(32806);  // View Images (F3)
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.window.ImageViewer() != nullptr || !boxes.boxes().empty(); }, 60000));
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    viewer = program.window.ImageViewer();
  }
};

TEST(ImageViewerOpenerUiTest, ViewImagesOpensTheViewerThatTheSelectionDrivesAndResetCloses) {
  OpenViewer open;
  ASSERT_NE(open.viewer, nullptr);
  CImgViewerDlg& viewer = *open.viewer;
  CImageManagerDlg* manager = open.program.window.ImageManager();
  EXPECT_TRUE(viewer.IsWindowVisible());
  EXPECT_EQ(viewer.frameWidth, kSide);
  EXPECT_EQ(viewer.centreX, kSide / 2);

  // One image selected stops a running blink.
  CBlinkStacksDlg* blink = open.program.window.OpenBlinkStacks();
  ASSERT_NE(blink, nullptr);
  blink->AddStack(std::vector<std::uint16_t>(kSide * kSide, 900), 0, 2, 10, 10);
  blink->StartBlinking();
  ASSERT_TRUE(blink->Blinking());
  manager->SelectRange(1, 1, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 1; }, 60000));
  EXPECT_FALSE(blink->Blinking());
  EXPECT_EQ(blink->GetDlgItemText(1130), "Resume");
  EXPECT_FALSE(viewer.layers.blinking);
  // Ctrl + wheel on the last row moves the selection to the first.
  CtrlWheel(viewer);
  EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 0; }, 60000));
  EXPECT_EQ(viewer.settings.zoom, 32);
  // Message 32799 with lParam 1 goes back to the first frame.
  manager->SelectRange(1, 1, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 1; }, 60000));
  viewer.SendMessage(MSG_VIEWER_SHOW_BUFFER, 0, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 0; }, 60000));

  open.program.main.ResetProcessing();
  EXPECT_EQ(open.program.window.ImageViewer(), nullptr);
}

TEST(ImageViewerOpenerUiTest, TheViewerFollowsAReplacedImageManager) {
  OpenViewer open;
  ASSERT_NE(open.viewer, nullptr);
  CImgViewerDlg& viewer = *open.viewer;
  open.program.window.CreateImageManager();
  ASSERT_EQ(open.program.window.ImageViewer(), &viewer);
  AddFrames(open.program, open.paths);
  open.program.window.ImageManager()->SelectRange(1, 1, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 1; }, 60000));
  CtrlWheel(viewer);
  EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.firstIndex == 0; }, 60000));
}

}  // namespace
