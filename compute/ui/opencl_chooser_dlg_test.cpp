#include "compute/ui/opencl_chooser_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compute/opencl_devices.h"
#include "compute/opencl_test_support.h"
#include "foundation/main_settings.h"
#include "foundation/paths.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

bool Enabled(CDialog& dlg, int id) {
  return dlg.GetDlgItem(id)->IsWindowEnabled();
}

CComboBox& Combo(CDialog& dlg, int id) {
  return *dlg.Item<CComboBox>(id);
}

std::string LogFileText(const std::filesystem::path& data) {
  const Bytes bytes = ReadFileBytes(data / "log_opencl_test.txt");
  return {bytes.begin(), bytes.end()};
}

// The line texts of the log file, stamps removed.
std::vector<std::string> LogTexts(const std::filesystem::path& data) {
  const std::string text = LogFileText(data);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at + 23, end - at - 23));
  return lines;
}

// Keeps the window's event loop turning until the self-test has reported its end.
bool WaitForSelfTest(COpenCLChooserDlg& dlg) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (dlg.SelfTestRunning() && std::chrono::steady_clock::now() < give_up) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  QApplication::processEvents();
  return !dlg.SelfTestRunning();
}

TEST(OpenCLChooserUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(130);
}

TEST(OpenCLChooserUiTest, FreshFolderOpensInCpuOnlyModeAndTheThreadChoiceIsKeptOnCancel) {
  ScopedDataDir data;
  CSkyloomDlg main;
  std::unique_ptr<COpenCLChooserDlg> slot;
  COpenCLChooserDlg* dlg = OpenOpenCLChooser(slot, &main);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetWindowText(), "GPU Acceleration");
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->IsDlgButtonChecked(1204), BST_UNCHECKED);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1356), BST_CHECKED);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1357), BST_CHECKED);
  EXPECT_EQ(Combo(*dlg, 1417).GetCount(), 0);
  for (int id : {1356, 1357, 1418, 1417}) EXPECT_FALSE(Enabled(*dlg, id)) << id;
  for (int id : {1495, 1361}) EXPECT_TRUE(Enabled(*dlg, id)) << id;
  const int processors = platform::UsableCpuCount();
  ASSERT_EQ(Combo(*dlg, 1361).GetCount(), processors);
  EXPECT_EQ(Combo(*dlg, 1361).GetLBText(Combo(*dlg, 1361).GetCurSel()), "1");
  EXPECT_EQ(LogTexts(data.path()), std::vector<std::string>{"Ready."});

  const int chosen = std::min(8, processors);
  Combo(*dlg, 1361).SetCurSel(chosen - 1);
  dlg->SendCommand(1361, CBN_SELCHANGE);
  dlg->SendCommand(1041);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(ReadFileBytes(data.path() / "cpu_only_num_threads.conf"),
            (Bytes{static_cast<unsigned char>(chosen), 0, 0, 0}));
  for (const char* name : {"cpu_only.conf", "gpu_use_private_memory.conf",
                           "gpu_use_cpu_preprocess.conf", "settings.dat"})
    EXPECT_FALSE(std::filesystem::exists(data.path() / name)) << name;

  // A saved count above the processor count selects the last entry.
  WriteFileBytes(data.path() / "cpu_only_num_threads.conf", {0xE8, 0x03, 0, 0});
  dlg = OpenOpenCLChooser(slot, &main);
  EXPECT_EQ(Combo(*dlg, 1361).GetCurSel(), processors - 1);
}

TEST(OpenCLChooserUiTest, DeviceIsListedChosenAndOkWritesEveryFileByteExact) {
  DeviceTestContext ctx;
  CSkyloomDlg main;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  const std::filesystem::path data(DataFolder());
  // A saved index beyond the list, and recognisable bytes in the rest of the record.
  MainSettings stored;
  stored.openClDeviceIndex = 7;
  stored.alignmentRadius = 321;
  stored.reserved83[100] = 0x5A;
  const Bytes before = EncodeMainSettings(stored);
  WriteFileBytes(data / "settings.dat", before);
  main.LoadMainSettings();

  std::unique_ptr<COpenCLChooserDlg> slot;
  COpenCLChooserDlg* dlg = OpenOpenCLChooser(slot, &main);
  int count = 0;
  ASSERT_TRUE(CountOpenCLGpuDevices(count));
  ASSERT_EQ(Combo(*dlg, 1417).GetCount(), count);
  OpenCLDeviceInfo info;
  ASSERT_TRUE(GetOpenCLDeviceInfo(0, info));
  EXPECT_EQ(Combo(*dlg, 1417).GetLBText(0), "[0] [" + info.name + "] [" + info.globalMemory +
                                                "] [" + info.vendor + "] [" + info.version + "]");
  EXPECT_EQ(Combo(*dlg, 1417).GetCurSel(), 0);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1204), BST_CHECKED);
  for (int id : {1356, 1357, 1418, 1417}) EXPECT_TRUE(Enabled(*dlg, id)) << id;
  for (int id : {1495, 1361}) EXPECT_FALSE(Enabled(*dlg, id)) << id;

  const int last = count - 1;
  Combo(*dlg, 1417).SetCurSel(last);
  dlg->SendCommand(1356);  // private memory off
  dlg->SendCommand(1357);  // preprocessing on the CPU
  EXPECT_EQ(dlg->IsDlgButtonChecked(1356), BST_UNCHECKED);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1357), BST_UNCHECKED);
  dlg->SendCommand(1002);
  EXPECT_FALSE(dlg->IsWindowVisible());
  Bytes expected = before;
  expected[0] = static_cast<unsigned char>(last);
  EXPECT_EQ(ReadFileBytes(data / "settings.dat"), expected);
  EXPECT_EQ(ReadFileBytes(data / "cpu_only.conf"), Bytes{0});
  EXPECT_EQ(ReadFileBytes(data / "gpu_use_private_memory.conf"), Bytes{0});
  EXPECT_EQ(ReadFileBytes(data / "gpu_use_cpu_preprocess.conf"), Bytes{1});
  EXPECT_EQ(main.mainSettings.openClDeviceIndex, last);

  // Reopened, the window shows what was saved.
  dlg = OpenOpenCLChooser(slot, &main);
  EXPECT_EQ(Combo(*dlg, 1417).GetCurSel(), last);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1356), BST_UNCHECKED);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1357), BST_UNCHECKED);
}

TEST(OpenCLChooserUiTest, CpuOnlyModeGreysTheDeviceListAndSwitchingBackRefillsIt) {
  DeviceTestContext ctx;
  CSkyloomDlg main;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  const std::filesystem::path data(DataFolder());
  COpenCLChooserDlg dlg(&main);
  ASSERT_TRUE(dlg.Create());
  ASSERT_GT(Combo(dlg, 1417).GetCount(), 0);
  dlg.SendCommand(1204);
  EXPECT_TRUE(dlg.CpuOnly());
  EXPECT_EQ(dlg.IsDlgButtonChecked(1204), BST_UNCHECKED);
  for (int id : {1356, 1357, 1418, 1417}) EXPECT_FALSE(Enabled(dlg, id)) << id;
  for (int id : {1495, 1361}) EXPECT_TRUE(Enabled(dlg, id)) << id;
  dlg.SendCommand(1002);
  EXPECT_EQ(ReadFileBytes(data / "cpu_only.conf"), Bytes{1});

  // Opened in CPU-only mode: the list fills when GPU acceleration is switched on.
  COpenCLChooserDlg second(&main);
  ASSERT_TRUE(second.Create());
  EXPECT_EQ(Combo(second, 1417).GetCount(), 0);
  second.SendCommand(1204);
  EXPECT_GT(Combo(second, 1417).GetCount(), 0);
  EXPECT_EQ(Combo(second, 1417).GetCurSel(), 0);
  EXPECT_TRUE(Enabled(second, 1417));
}

// An OpenCL device that is the processor itself runs the tracker far slower than CPU-only mode;
// the window says so while such a device is chosen.
TEST(OpenCLChooserUiTest, AProcessorDeviceIsSaidToBeSlowerThanCpuOnlyMode) {
  DeviceTestContext ctx;
  CSkyloomDlg main;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  COpenCLChooserDlg dlg(&main);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  const auto noteShown = [&] { return dlg.GetDlgItem(1689)->IsWindowVisible(); };
  if (!dlg.CpuOnly()) dlg.SendCommand(1204);
  EXPECT_FALSE(noteShown());  // CPU-only mode
  dlg.SendCommand(1204);
  const int count = Combo(dlg, 1417).GetCount();
  ASSERT_GT(count, 0);
  for (int i = count - 1; i >= 0; --i) {
    OpenCLDeviceInfo info;
    ASSERT_TRUE(GetOpenCLDeviceInfo(i, info));
    // PoCL's devices are the processor.
    if (info.vendor.find("pocl") != std::string::npos) {
      EXPECT_TRUE(info.processor) << info.name;
    }
    Combo(dlg, 1417).SetCurSel(i);
    dlg.SendCommand(1417, CBN_SELCHANGE);
    EXPECT_EQ(noteShown(), info.processor) << info.name;
  }
  EXPECT_EQ(dlg.GetDlgItemText(1689),
            "This device is the processor itself: the tracker runs much slower on it than in "
            "CPU-only mode.");
  dlg.SendCommand(1204);
  EXPECT_FALSE(noteShown());
}

TEST(OpenCLChooserUiTest, SelfTestOnTheDeviceRunsBesideTheWindowAndPasses) {
  DeviceTestContext ctx;
  CSkyloomDlg main;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  const std::filesystem::path data(DataFolder());
  COpenCLChooserDlg dlg(&main);
  dlg.SetSelfTestFrameStackLimit(80ull * 128 * 128 * 2);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  dlg.SendCommand(1503);
  EXPECT_FALSE(Enabled(dlg, 1503));  // one test at a time
  ASSERT_TRUE(WaitForSelfTest(dlg));
  EXPECT_EQ(dlg.LastSelfTestResult(), std::optional<bool>(true));
  EXPECT_TRUE(Enabled(dlg, 1503));
  const std::vector<std::string> lines = LogTexts(data);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines.front(), "Beginning test...");
  EXPECT_EQ(lines[1], "Retrieving device identifier...");
  EXPECT_EQ(lines.back(), "[PASSED]");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ready."), 0);  // the test starts a new file
  // The pane shows what the file holds.
  std::string pane = dlg.GetDlgItemText(1376);
  std::erase(pane, '\r');
  std::string file = LogFileText(data);
  std::erase(file, '\r');
  EXPECT_NE(pane.find(file.substr(0, file.size() - 1)), std::string::npos);
}

TEST(OpenCLChooserUiTest, CpuOnlySelfTestWritesItsThreeLines) {
  ScopedDataDir data;
  CSkyloomDlg main;
  COpenCLChooserDlg dlg(&main);
  ASSERT_TRUE(dlg.Create());
  dlg.SendCommand(1503);
  ASSERT_TRUE(WaitForSelfTest(dlg));
  EXPECT_EQ(dlg.LastSelfTestResult(), std::optional<bool>(true));
  EXPECT_EQ(
      LogTexts(data.path()),
      (std::vector<std::string>{"Beginning test...", "CPU-only mode enabled [OK]", "[PASSED]"}));
  // Test Device saved the settings first.
  EXPECT_EQ(ReadFileBytes(data.path() / "cpu_only.conf"), Bytes{1});
  EXPECT_EQ(ReadFileBytes(data.path() / "settings.dat").size(), kMainSettingsSize);
}

}  // namespace
