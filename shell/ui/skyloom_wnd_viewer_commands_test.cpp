// The viewer's second command group in the running program: a new stack mode stacks the image
// manager's selection again, a caller's image ends the blink, and the windows of the main window
// that the viewer's menu opens.

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/ui/sky_bkgnd_dlg.h"
#include "platform/ui/controls.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kSide = 32;
constexpr std::uint16_t kFirst = 600, kSecond = 1400;

// Two flat frames of different values in the image manager, shown in the viewer.
struct Session {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program program;
  CImgViewerDlg* viewer = nullptr;
  CImageManagerDlg* manager = nullptr;

  Session() {
    std::vector<std::uint16_t> pixels(2 * kSide * kSide, kFirst);
    std::fill(pixels.begin() + kSide * kSide, pixels.end(), kSecond);
    const auto paths = WriteFitsFrames(dir.str(), pixels, {2, kSide}, false);
    manager = program.window.ImageManager();
    EXPECT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == 2 && !manager->IsAdding(); }, 60000));
    program.window.SendCommand(32806);  // View Images
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.window.ImageViewer() != nullptr || !boxes.boxes().empty(); }, 60000));
    viewer = program.window.ImageViewer();
  }
  std::uint16_t ShownValue() { return viewer->GetDisplayedPixels().pixels[5]; }
  void ChooseMode(int row) {
    viewer->Item<platform::ui::CComboBox>(kStackModeCombo)->SetCurSel(row);
    viewer->SendCommand(kStackModeCombo, platform::ui::CBN_SELCHANGE);
  }
};

TEST(ViewerCommandsProgramUiTest, ANewStackModeStacksTheSelectionAgain) {
  Session s;
  ASSERT_NE(s.viewer, nullptr);
  s.manager->SelectRange(0, 2, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.viewer->layers.hasStacks; }, 60000));
  ASSERT_EQ(s.viewer->stackSource, 0);
  const struct {
    int row;
    std::uint16_t value;
  } modes[] = {{1, (kFirst + kSecond) / 2}, {2, kSecond}, {1, (kFirst + kSecond) / 2}};
  for (const auto& m : modes) {
    s.ChooseMode(m.row);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.ShownValue() == m.value; }, 60000))
        << "mode " << m.row << " shows " << s.ShownValue();
  }
}

TEST(ViewerCommandsProgramUiTest, ACallersImageEndsTheBlinkAndTheMenuOpensItsWindows) {
  Session s;
  ASSERT_NE(s.viewer, nullptr);
  CBlinkStacksDlg* blink = s.program.window.OpenBlinkStacks();
  ASSERT_NE(blink, nullptr);
  blink->AddStack(std::vector<std::uint16_t>(kSide * kSide, 900), 0, 2, 10, 10);
  blink->StartBlinking();
  ASSERT_TRUE(blink->Blinking());
  ASSERT_TRUE(s.viewer->layers.blinking);

  const std::vector<std::uint16_t> image(kSide * kSide, 2500);
  const std::span<const std::uint16_t> sent(image);
  s.viewer->SendMessage(MSG_VIEWER_SHOW_BUFFER, reinterpret_cast<platform::WPARAM>(&sent), 0);
  EXPECT_FALSE(blink->Blinking());
  EXPECT_EQ(blink->GetDlgItemText(1130), "Resume");
  EXPECT_FALSE(s.viewer->layers.blinking);
  EXPECT_EQ(s.ShownValue(), 2500);

  s.viewer->SendCommand(kCmdModifySkyComputation);
  CSkyBkgndDlg* sky = s.program.window.SkyBackground();
  ASSERT_NE(sky, nullptr);
  EXPECT_TRUE(sky->IsWindowVisible());
  EXPECT_EQ(sky->GetParent(), &s.program.window);

  // The menu's satellite track is the view's: without markers it asks for them.
  s.viewer->SendCommand(kCmdTrackSatelliteId);
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Marker 1 is not set");
}

}  // namespace
