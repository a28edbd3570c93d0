#include "tracker/ui/config_tracker_fast_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <utility>

#include "foundation/obs_data_path.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

std::filesystem::path SharedFile() {
  return GetObsDataPath(kFastTrackerSettingsFile, false);
}
std::filesystem::path ObservatoryFile() {
  return GetObsDataPath(kFastTrackerSettingsFile, true);
}

void Click(CDialog& dlg, int id, int state) {
  dlg.CheckDlgButton(id, state);
  dlg.SendCommand(id);
}

struct Shown {
  std::string speedStart, speedStop, paStart, paStop;
  int limitSpeed, limitPA, standard, maximum;
  bool speedEnabled, paEnabled;
  bool operator==(const Shown&) const = default;
};

Shown Read(CDialog& dlg) {
  return {dlg.GetDlgItemText(1211),
          dlg.GetDlgItemText(1212),
          dlg.GetDlgItemText(1205),
          dlg.GetDlgItemText(1206),
          dlg.IsDlgButtonChecked(1213),
          dlg.IsDlgButtonChecked(1204),
          dlg.IsDlgButtonChecked(1646),
          dlg.IsDlgButtonChecked(1647),
          dlg.GetDlgItem(1211)->IsWindowEnabled() && dlg.GetDlgItem(1212)->IsWindowEnabled(),
          dlg.GetDlgItem(1205)->IsWindowEnabled() && dlg.GetDlgItem(1206)->IsWindowEnabled()};
}

const Shown kDefaultsShown{"840.00",      "960.00",    "80.0",        "100.0", BST_UNCHECKED,
                           BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, false,   false};

TEST(ConfigTrackerFastUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(774);
}

TEST(ConfigTrackerFastUiTest, OpensOnTheDefaultsWithoutAUsableFile) {
  FastTrackerSettings stored;
  stored.LimitSpeed = 1;
  stored.SpeedStart = 1.0;
  auto foreign = EncodeFastTrackerSettingsFile(stored);
  foreign[0] = 0xfe;  // version word 0x1fffe
  for (bool withForeignFile : {false, true}) {
    SCOPED_TRACE(withForeignFile);
    ScopedDataDir data;
    if (withForeignFile) WriteFileBytes(SharedFile(), foreign);
    CConfigTrackerFastDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), "Fast Tracker Configuration");
    EXPECT_EQ(Read(dlg), kDefaultsShown);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1911), BST_UNCHECKED);
    if (!withForeignFile) {
      dlg.ShowWindow(SW_SHOW);
      varnu::test::SaveWindowShot(*dlg.GetWidget(), "config_tracker_fast");
    }
  }
}

TEST(ConfigTrackerFastUiTest, OpensOnTheStoredRecord) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveFastTrackerSettings(0, {1, 1, 12.345, 30.0, 350.04, 10.06, 1}));
  CConfigTrackerFastDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(Read(dlg), (Shown{"12.35", "30.00", "350.0", "10.1", BST_CHECKED, BST_CHECKED,
                              BST_UNCHECKED, BST_CHECKED, true, true}));
}

TEST(ConfigTrackerFastUiTest, OkWritesTheSameRecordToBothFiles) {
  ScopedDataDir data;
  CConfigTrackerFastDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  Click(dlg, 1213, BST_CHECKED);
  EXPECT_TRUE(Read(dlg).speedEnabled);
  EXPECT_FALSE(Read(dlg).paEnabled);
  Click(dlg, 1204, BST_CHECKED);
  Click(dlg, 1204, BST_UNCHECKED);
  Click(dlg, 1204, BST_CHECKED);
  EXPECT_TRUE(Read(dlg).paEnabled);
  dlg.SetDlgItemText(1211, "12.5");
  dlg.SetDlgItemText(1212, "not a number");
  dlg.SetDlgItemText(1205, "350");
  dlg.SetDlgItemText(1206, "10");
  dlg.CheckRadioButton(1646, 1647, 1647);
  dlg.SendCommand(1647);
  dlg.SendCommand(1002);

  const auto shared = ReadFileBytes(SharedFile());
  EXPECT_EQ(shared.size(), 100u);
  EXPECT_EQ(ReadFileBytes(ObservatoryFile()), shared);
  EXPECT_EQ(DecodeFastTrackerSettingsFile(shared),
            (FastTrackerSettings{1, 1, 12.5, 0.0, 350.0, 10.0, 1}));
}

TEST(ConfigTrackerFastUiTest, ObservatoryFlagIsWrittenAtOnceAndCancelKeepsTheRecord) {
  ScopedDataDir data;
  CConfigTrackerFastDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  Click(dlg, 1911, BST_CHECKED);
  EXPECT_EQ(ReadObsFlag(kFastTrackerSettingsFile), 1);
  Click(dlg, 1213, BST_CHECKED);
  dlg.SendCommand(1041);
  EXPECT_FALSE(std::filesystem::exists(SharedFile()));
  EXPECT_FALSE(std::filesystem::exists(ObservatoryFile()));

  CConfigTrackerFastDlg again(nullptr);
  ASSERT_TRUE(again.Create());
  EXPECT_EQ(again.IsDlgButtonChecked(1911), BST_CHECKED);
  Click(again, 1911, BST_UNCHECKED);
  EXPECT_EQ(ReadObsFlag(kFastTrackerSettingsFile), 0);
}

// F8 through the main window: the configuration comes up modally from the run thread before
// anything is tracked; Cancel ends the run there, OK lets it go on to the tracking phase.
TEST(ConfigTrackerFastUiTest, FastTrackerRunWaitsForTheConfiguration) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    ScopedDataDir data;
    TempDir dir;
    MessageBoxRecorder boxes;
    Program program;
    SyntheticSetSpec spec;
    spec.size = 64;
    CImageManagerDlg* manager = program.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0,
                                  WriteSyntheticFits(dir.str(), spec), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
    int answered = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<CConfigTrackerFastDlg*>(CWnd::FromWidget(w));
            dlg && dlg->IsModal() && answered == 0) {
          ++answered;
          EXPECT_EQ(program.main.trackingStartMicros, 0);
          dlg->SendCommand(ok ? 1002 : 1041);
        }
    });
    timer.start(20);
    program.window.SendCommand(33895);
    CSkyloomDlg& main = program.main;
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 1 && !main.runActive; }, 60000))
        << answered << " " << main.runActive << " "
        << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
    QTest::qWait(100);
    EXPECT_EQ(main.trackingStartMicros != 0, ok);  // the tracking phase began
    EXPECT_EQ(std::filesystem::exists(SharedFile()), ok);
    EXPECT_EQ(main.runFrames.size(), 11u);
  }
}

}  // namespace
