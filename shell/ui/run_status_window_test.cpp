// The status window while a run is under way: "Ready" is the idle state, never what the window
// reads while the run's Pause or Cancel can be pressed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ui/progress_main_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/ui/shuffle_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/min_threshold_dlg.h"

namespace {

constexpr int kStatusText = 1011, kPause = 1345, kCancel = 1041;

// What the window shows when it shows "Ready" with a live run button; empty when it does not.
std::string ReadyWithLiveButtons(const CProgressMainDlg& status) {
  const std::string text = status.GetDlgItemText(kStatusText);
  const bool live =
      status.GetDlgItem(kCancel)->IsWindowEnabled() || status.GetDlgItem(kPause)->IsWindowEnabled();
  return text == "Ready" && live ? "\"Ready\" with Pause or Cancel live" : "";
}

struct LoadedProgram {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program p;

  void Load(const std::vector<std::string>& files) {
    CImageManagerDlg* manager = p.window.ImageManager();
    // Step 1, as the window's own Add: its completion's notice back to the window resets nothing.
    ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 1, files, true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 60000));
  }
  bool Idle() {
    const CProgressMainDlg& status = *p.window.StatusWindow();
    return QTest::qWaitFor(
        [&] {
          return !p.main.runActive && !p.main.runThread.Busy() && !p.main.finishThread.Busy() &&
                 status.GetDlgItemText(kStatusText) == "Ready" &&
                 !status.GetDlgItem(kCancel)->IsWindowEnabled();
        },
        120000);
  }
};

// At the moment OK of the Shuffle window has started the run, the window says it started.
TEST(RunStatusWindowUiTest, ARunSaysItStartedOnceItsButtonsAreLive) {
  LoadedProgram t;
  const std::string night = (t.dir.path() / "night").string();
  std::filesystem::create_directories(night);
  t.Load(
      WriteFitsFrames(night, std::vector<std::uint16_t>(2 * 32 * 32, 1000), {2, 32, 120.0}, false));
  CProgressMainDlg* status = t.p.window.StatusWindow();
  ASSERT_NE(status, nullptr);
  varnu::test::ModalAnswers answers;
  answers.Next<CShuffleDlg>([](CShuffleDlg& d) { varnu::test::PressModalButton(d, "OK"); });
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Shuffle Images");
  EXPECT_TRUE(status->GetDlgItem(kCancel)->IsWindowEnabled());
  EXPECT_EQ(ReadyWithLiveButtons(*status), "") << status->GetDlgItemText(kStatusText);
  EXPECT_TRUE(t.Idle()) << status->GetDlgItemText(kStatusText);
}

// The tracker's sensitivity question comes up while Cancel is live: the window tells the stage.
TEST(RunStatusWindowUiTest, TheTrackersQuestionIsNotShownAsReady) {
  LoadedProgram t;
  SyntheticSetSpec spec;
  spec.size = 64;
  t.Load(WriteSyntheticFits(t.dir.str(), spec));
  const CProgressMainDlg* status = t.p.window.StatusWindow();
  ASSERT_NE(status, nullptr);
  std::string seen;
  bool asked = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = dynamic_cast<CMinThresholdDlg*>(platform::ui::CWnd::FromWidget(w));
      if (!dlg || !dlg->IsModal() || std::exchange(asked, true)) continue;
      seen = status->GetDlgItemText(kStatusText) + " " + ReadyWithLiveButtons(*status);
      dlg->EndDialog(platform::IDCANCEL);
    }
  });
  timer.start(20);
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Synthetic Tracker\tF6");
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !t.p.main.runActive; }, 60000));
  EXPECT_EQ(seen.find("Ready"), std::string::npos) << seen;
  EXPECT_TRUE(t.Idle()) << status->GetDlgItemText(kStatusText);
}

}  // namespace
