// The Action menu's "Inject Test Targets", "Shuffle Images" and "Merge Images" through the real
// main window: their windows, and the runs over the images of the image manager.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>

#include "foundation/ui/progress_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/ui/merge_images_dlg.h"
#include "improc/ui/shuffle_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/test_target_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

struct SetTools {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  std::string night = (dir.path() / "night").string();
  Program p;

  SetTools() { p.main.interactive = false; }
  void Load(int frames, int size, bool solved) {
    fs::create_directories(night);
    const std::vector<std::string> files =
        WriteFitsFrames(night, std::vector<std::uint16_t>(std::size_t(frames) * size * size, 1000),
                        {frames, size, 120.0}, solved);
    CImageManagerDlg* manager = p.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, files, true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 60000));
  }
  bool WaitForRunEnd() {
    return QTest::qWaitFor(
        [&] {
          return !p.main.runActive && !p.main.runThread.Busy() && p.main.finishThread.Started() &&
                 !p.main.finishThread.Busy();
        },
        120000);
  }
  std::string Log() {
    return p.window.ProgressLog() ? p.window.ProgressLog()->Log().GetWindowText() : std::string();
  }
  long FilesIn(const std::string& folder) {
    return fs::exists(folder) ? std::distance(fs::directory_iterator(folder), {}) : -1;
  }
  int OpenCount(int templateId) {
    return static_cast<int>(
        std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                      [&](CMyDialog* w) { return w->GetTemplateId() == templateId; }));
  }
};

TEST(OpenSetToolsUiTest, TestTargetAndMergeWindowsOpenOnceEach) {
  SetTools t;
  const struct {
    int command, templateId;
    CMyDialog* (*window)(CSkyloomWnd&);
  } cases[] = {
      {33221, 536, [](CSkyloomWnd& w) -> CMyDialog* { return w.TestTargetSettingsWindow(); }},
      {33460, 624, [](CSkyloomWnd& w) -> CMyDialog* { return w.MergeImagesWindow(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(t.p.window.GetMenu()->IsMenuItemEnabled(c.command));
    t.p.window.SendCommand(c.command);
    t.p.window.SendCommand(c.command);
    ASSERT_NE(c.window(t.p.window), nullptr);
    EXPECT_TRUE(c.window(t.p.window)->IsWindowVisible());
    EXPECT_EQ(c.window(t.p.window)->GetPlacementVersion(), 0x1ffff);
    EXPECT_EQ(t.OpenCount(c.templateId), 1);
  }
  EXPECT_TRUE(t.p.window.GetMenu()->IsMenuItemEnabled(33222));
}

TEST(OpenSetToolsUiTest, InjectTestTargetsWithTheDefaultsWritesTheTargetFolder) {
  SetTools t;
  t.Load(11, 1000, true);
  t.p.window.SendCommand(33221);
  ASSERT_NE(t.p.window.TestTargetSettingsWindow(), nullptr);
  t.p.window.TestTargetSettingsWindow()->SendCommand(1002);
  ASSERT_TRUE(t.WaitForRunEnd()) << t.Log();
  EXPECT_EQ(t.FilesIn(t.night + "_t"), 11);
  const std::string log = t.Log();
  EXPECT_NE(log.find("TestTarget: Processing image... [11/11]"), std::string::npos) << log;
  EXPECT_NE(log.find("TestTarget: Completed"), std::string::npos) << log;
}

// The command asks in the Shuffle Image Timestamps window first; Cancel starts nothing.
TEST(OpenSetToolsUiTest, ShuffleImagesWritesTheShuffledFolder) {
  SetTools t;
  t.Load(3, 32, false);
  const auto answer = [](const char* button) {
    return [button](CShuffleDlg& dlg) { varnu::test::PressModalButton(dlg, button); };
  };
  EXPECT_EQ(varnu::test::AnswerModal<CShuffleDlg>(t.p.window, 33222, answer("Cancel")), 1);
  EXPECT_FALSE(fs::exists(t.night + "_s"));
  EXPECT_EQ(varnu::test::AnswerModal<CShuffleDlg>(t.p.window, 33222, answer("OK")), 1);
  ASSERT_TRUE(t.WaitForRunEnd()) << t.Log();
  EXPECT_EQ(t.FilesIn(t.night + "_s"), 3);
  const std::string log = t.Log();
  EXPECT_NE(log.find("ShuffleImages: Swapping 2 and 3"), std::string::npos) << log;
  EXPECT_EQ(log.find("ShuffleImages: Swapping 1"), std::string::npos) << log;
  EXPECT_TRUE(t.boxes.boxes().empty());  // no review window was open: no question
}

// With review windows open the command says that the new run closes them; No keeps them and
// starts nothing.
TEST(OpenSetToolsUiTest, ShuffleImagesSaysThatItClosesTheOpenReviewWindows) {
  SetTools t;
  t.Load(3, 32, false);
  const auto ok = [](CShuffleDlg& dlg) { varnu::test::PressModalButton(dlg, "OK"); };
  ASSERT_NE(t.p.window.OpenImageViewer(), nullptr);
  t.boxes.AnswerWith(platform::IDNO);
  EXPECT_EQ(varnu::test::AnswerModal<CShuffleDlg>(t.p.window, 33222, ok), 1);
  ASSERT_EQ(t.boxes.boxes().size(), 1u);
  EXPECT_NE(t.boxes.boxes()[0].text.find("closes the open track review windows, the Image Viewer"),
            std::string::npos)
      << t.boxes.boxes()[0].text;
  EXPECT_FALSE(fs::exists(t.night + "_s"));
  ASSERT_NE(t.p.window.ImageViewer(), nullptr);
  EXPECT_TRUE(t.p.window.ImageViewer()->IsWindow());

  t.boxes.AnswerWith(platform::IDYES);
  EXPECT_EQ(varnu::test::AnswerModal<CShuffleDlg>(t.p.window, 33222, ok), 1);
  ASSERT_TRUE(t.WaitForRunEnd()) << t.Log();
  EXPECT_EQ(t.boxes.boxes().size(), 2u);
  EXPECT_EQ(t.FilesIn(t.night + "_s"), 3);
}

}  // namespace
