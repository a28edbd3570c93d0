#include "review/ui/auto_run_dlg.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <QSlider>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/choosers.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell_open.h"
#include "reports/active_observatory.h"
#include "review/auto_run_log.h"
#include "review/ui/override_file_dlg.h"
#include "shell/observatory_in_force.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

std::filesystem::path SettingsFile(const ScopedDataDir& data) {
  return data.path() / "auto_run_conf.dat";
}

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  std::unique_ptr<CAutoRunDlg> dlg;

  void Open() {
    dlg = std::make_unique<CAutoRunDlg>(main, nullptr);
    ASSERT_TRUE(dlg->Create());
    EXPECT_FALSE(dlg->IsWindowVisible());
    dlg->ShowForEditing();
  }
  ~Window() {
    if (dlg && dlg->OverrideTemplate()) dlg->OverrideTemplate()->DestroyWindow();
    if (dlg) dlg->DestroyWindow();
  }
  bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
  bool Enabled(int id) const { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  void Select(int combo, int index) {
    dlg->Item<CComboBox>(combo)->SetCurSel(index);
    dlg->SendCommand(combo, CBN_SELCHANGE);
  }
};

TEST(AutoRunDlgUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(331);
  varnu::test::ExpectTemplateTextsFit(337);
}

TEST(AutoRunDlgUiTest, OpensWithTheDefaultsWithoutAFile) {
  Window w;
  w.Open();
  const std::pair<int, const char*> texts[] = {{1325, "50"},    {1324, "4.0"},   {1211, "000.2"},
                                               {1212, "000.8"}, {1205, "220.0"}, {1206, "340.0"},
                                               {1345, "67%"},   {1210, "60"},    {1180, "300"},
                                               {1182, "0"},     {1183, "0"}};
  for (const auto& [id, text] : texts) EXPECT_EQ(w.dlg->GetDlgItemText(id), text) << id;
  EXPECT_EQ(w.dlg->Item<CComboBox>(1361)->GetCurSel(), 3);
  EXPECT_EQ(w.dlg->Item<CComboBox>(1532)->GetCount(), 15);
  EXPECT_EQ(w.dlg->Item<CComboBox>(1532)->GetLBText(14), "First 30");
  EXPECT_EQ(w.dlg->Item<CSliderCtrl>(1105)->GetPos(), 67);
  for (int id : {1392, 1383, 1356, 1384, 1385, 1646, 1217, 1225}) EXPECT_TRUE(w.Checked(id)) << id;
  for (int id : {1357, 1647, 1867, 1213, 1204, 1207}) EXPECT_FALSE(w.Checked(id)) << id;
  for (int id : {1211, 1212, 1205, 1206, 1105}) EXPECT_FALSE(w.Enabled(id)) << id;
  for (int id : {1210, 1226, 1384, 1385, 1646}) EXPECT_TRUE(w.Enabled(id)) << id;
  EXPECT_FALSE(std::filesystem::exists(SettingsFile(w.data)));
}

// The thread count a fresh data folder proposes follows the CPUs this process may run on.
TEST(AutoRunDlgUiTest, AFreshDataFolderProposesTheCpusTheProcessMayUse) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &saved)) cpus.push_back(c);
  struct Case {
    std::size_t cpus;
    const char* shown;
  };
  for (const Case& c : {Case{1, "2 threads"}, Case{5, "5 threads"}, Case{12, "8 threads"}}) {
    if (c.cpus > cpus.size()) continue;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t i = 0; i < c.cpus; ++i) CPU_SET(cpus[i], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    Window w;
    w.Open();
    const CComboBox& threads = *w.dlg->Item<CComboBox>(1226);
    EXPECT_EQ(threads.GetLBText(threads.GetCurSel()), c.shown) << c.cpus;
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(w.data)));
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

TEST(AutoRunDlgUiTest, OkWritesTheEditedRecordAndCancelLeavesTheFile) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Window w;
    AutoRunSettings saved;
    saved.tracksToVerify = 40;
    ASSERT_TRUE(SaveAutoRunSettings(saved));
    const auto before = ReadFileBytes(SettingsFile(w.data));
    w.Open();
    EXPECT_EQ(w.dlg->GetDlgItemText(1180), "40");

    w.dlg->SetDlgItemText(1180, "25");
    w.dlg->SetDlgItemText(1324, "2.5");
    w.dlg->SetDlgItemText(1211, "0.5");
    w.dlg->SetDlgItemText(1325, "65");
    w.dlg->SendCommand(1213);  // limit speed
    w.dlg->SendCommand(1647);  // F.A.S.T
    w.dlg->SendCommand(1867);  // operate in background
    w.dlg->SendCommand(1207);  // adjust granularity
    w.Select(1226, 4);
    w.Select(1361, 2);
    w.Select(1532, 10);
    auto* slider = qobject_cast<QSlider*>(w.dlg->GetDlgItem(1105)->GetWidget());
    ASSERT_NE(slider, nullptr);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.dlg->GetDlgItemText(1345), "68%");
    EXPECT_TRUE(w.Enabled(1211));
    w.dlg->SendCommand(ok ? 1002 : 1041);
    EXPECT_FALSE(w.dlg->IsWindowVisible());
    EXPECT_TRUE(w.dlg->IsWindow());  // kept for the automatic run
    EXPECT_TRUE(w.boxes.boxes().empty());

    AutoRunSettings expected = saved;
    if (ok) {
      expected.tracksToVerify = 25;
      expected.maxStreak = 2.5;
      expected.speedStart = 0.5;
      expected.sensitivity = 65;
      expected.limitSpeed = true;
      expected.bits = 1 | kAutoRunBitFast | kAutoRunBitBackground;
      expected.forceGranularity = true;
      expected.granularity = 68;
      expected.threads = 6;
      expected.minConfidence = 2;
      expected.imageSelection = 10;
      EXPECT_EQ(ReadFileBytes(SettingsFile(w.data)), EncodeAutoRunSettingsFile(expected));
    } else {
      EXPECT_EQ(ReadFileBytes(SettingsFile(w.data)), before);
    }
    EXPECT_EQ(w.main.autoRunConfig.settings, expected);
  }
}

TEST(AutoRunDlgUiTest, RefusedFieldsKeepTheWindowOpenAndWriteNothing) {
  struct Case {
    int id;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {1180, "0", "Number of tracks to verify must be at least 1"},
      {1180, "-3", "Number of tracks to verify must be at least 1"},
      {1324, "0.5", "Max object streak must be at least 1.0 pixel"},
      {1324, "abc", "Max object streak must be at least 1.0 pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Window w;
    w.Open();
    w.dlg->SetDlgItemText(1325, "77");
    w.dlg->SetDlgItemText(c.id, c.text);
    for (int command : {1002, 1398}) {
      w.boxes.clear();
      w.dlg->SendCommand(command);
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.boxes.boxes()[0].text, c.error);
      EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
      EXPECT_TRUE(w.dlg->IsWindowVisible());
    }
    EXPECT_EQ(w.dlg->OverrideTemplate(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(w.data)));
    EXPECT_EQ(w.main.autoRunConfig.settings.sensitivity, 50);
  }
}

TEST(AutoRunDlgUiTest, ChecksEnableTheirControls) {
  Window w;
  w.Open();
  w.dlg->SendCommand(1384);  // create observations off
  EXPECT_FALSE(w.Checked(1384));
  EXPECT_FALSE(w.Checked(1385));
  EXPECT_FALSE(w.Enabled(1385));
  EXPECT_TRUE(w.main.autoRunConfig.settings.skipSnapshots);
  w.dlg->SendCommand(1384);
  EXPECT_TRUE(w.Enabled(1385));
  EXPECT_FALSE(w.Checked(1385));  // snapshots stay off until chosen again

  w.dlg->SendCommand(1383);  // run tracker off
  for (int id : {1384, 1385, 1646, 1647}) EXPECT_FALSE(w.Enabled(id)) << id;
  w.dlg->SendCommand(1383);

  struct Case {
    int check;
    std::vector<int> controls;
  };
  const Case cases[] = {{1213, {1214, 1211, 1215, 1212}},
                        {1204, {1208, 1205, 1209, 1206}},
                        {1207, {1105, 1345}},
                        {1217, {1218, 1210}},
                        {1225, {1226}}};
  for (const Case& c : cases) {
    const bool before = w.Enabled(c.controls.front());
    w.dlg->SendCommand(c.check);
    for (int id : c.controls) EXPECT_NE(w.Enabled(id), before) << c.check << " " << id;
    EXPECT_EQ(w.Checked(c.check), !before);
  }
}

TEST(AutoRunDlgUiTest, TheSavedOverrideTemplateLoadsWithTheEnteredSettings) {
  Window w;
  w.Open();
  w.dlg->SetDlgItemText(1180, "25");
  w.dlg->SendCommand(1647);
  w.dlg->SendCommand(1398);
  COverrideFileDlg* tmpl = w.dlg->OverrideTemplate();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->IsWindowVisible());
  const std::string text = tmpl->Text();
  EXPECT_NE(text.find("NUM_TRACKS_TO_VERIFY=25"), std::string::npos);
  EXPECT_NE(text.find("TRACKER_TYPE_FAST=TRUE"), std::string::npos);
  EXPECT_NE(text.find("RESIZE_CROP_HORIZONTAL=CURRENT_VALUE"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile(w.data)));  // stored, not saved

  varnu::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "obs");
  std::vector<ChooserRequest> asked;
  std::string answer = (dir.path() / "override").string();
  const ChooserHandler previous = SetChooserHandler([&](const ChooserRequest& r) {
    asked.push_back(r);
    return std::optional<std::string>(answer);
  });
  tmpl->SendCommand(1042);
  answer = (dir.path() / "missing" / "override.txt").string();
  tmpl->SendCommand(1042);
  SetChooserHandler(previous);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, ChooserRequest::Kind::SaveFile);
  EXPECT_EQ(asked[0].initial, "override.txt");
  EXPECT_EQ(asked[0].filter, "Override files (*.txt)|*.txt|All Files (*.*)|*.*||");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to open file for writing");

  const auto bytes = ReadFileBytes(dir.path() / "override.txt");
  const std::string saved(bytes.begin(), bytes.end());
  EXPECT_EQ(saved.substr(0, 34), "################################\r\n");
  EXPECT_EQ(saved.substr(saved.size() - 4), "\r\n\r\n");

  AutoRunConfig run;
  std::vector<std::string> log;
  OverrideFileRequest request;
  const std::string input = (dir.path() / "obs").string();
  request.inputFolder = input;
  request.logger = [&](std::string_view line) { log.emplace_back(line); };
  ASSERT_TRUE(LoadOverrideFile(run, request));
  EXPECT_EQ(log.back(), "Configuration file processed OK");
  EXPECT_EQ(run.settings.tracksToVerify, 25);
  EXPECT_FALSE(UsesSyntheticTracker(run.settings));
}

TEST(AutoRunDlgUiTest, OverrideFileNames) {
  const std::pair<const char*, const char*> cases[] = {{"a", "a.txt"},
                                                       {"a.txt", "a.txt"},
                                                       {"a.TXT", "a.TXT.txt"},
                                                       {"a.txt.bak", "a.txt.bak.txt"},
                                                       {"a.txt.txt", "a.txt.txt.txt"}};
  for (const auto& [chosen, written] : cases) EXPECT_EQ(WithOverrideExtension(chosen), written);
}

// With the desktop's program for it, else in the program's own text window.
TEST(AutoRunDlgUiTest, ViewLogFileOpensTheDataFolderLog) {
  Window w;
  w.Open();
  std::vector<std::string> opened;
  bool desktop = true;
  const ShellOpenHandler previous = SetShellOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return desktop;
  });
  std::vector<std::string> shown;
  w.dlg->showLogText = [&](std::string_view text) { shown.emplace_back(text); };
  ASSERT_TRUE(review::WriteAutoRunLog("a line", {}));
  w.dlg->SendCommand(1415);
  desktop = false;
  w.dlg->SendCommand(1415);
  SetShellOpenHandler(previous);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(std::filesystem::path(opened[0]), w.data.path() / "auto_run" / "log_varnu.txt");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].ends_with("]: a line\r\n")) << shown[0];
}

TEST(AutoRunDlgUiTest, OverrideValuesOnlyDuringARun) {
  Window w;
  w.Open();
  varnu::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "obs");
  w.main.autoRunConfig.BuildOverrideConfig({});
  std::ofstream(dir.path() / "override.txt")
      << FormatOverrideTemplate(*w.main.autoRunConfig.OverrideConfig())
      << "OBJ_MATCH_SPEED=0.25\nOBSERVATORY_ID=1500\n";
  w.main.autoRunActive = true;
  ASSERT_TRUE(w.dlg->LoadOverrideFile((dir.path() / "obs").string()));
  EXPECT_EQ(w.dlg->GetOverrideValue("OBJ_MATCH_SPEED"), "0.25");
  EXPECT_TRUE(w.main.autoRunConfig.objectMatch.speedGiven);
  EXPECT_EQ(w.dlg->GetOverrideValue("OBJ_MATCH_PA"), std::nullopt);
  EXPECT_NE(w.main.AutoRunOverrides(), nullptr);
  EXPECT_EQ(shell::GetDatasetObservatoryId(), 1500);
  w.main.autoRunActive = false;
  EXPECT_EQ(w.dlg->GetOverrideValue("OBJ_MATCH_SPEED"), std::nullopt);
  EXPECT_EQ(w.main.AutoRunOverrides(), nullptr);
  EXPECT_TRUE(w.boxes.boxes().empty());  // the run's texts went to the log
}

}  // namespace
