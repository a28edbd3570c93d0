#include "compute/ui/opencl_chooser_dlg.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "compute/compute_options.h"
#include "compute/opencl_devices.h"
#include "compute/opencl_selftest.h"
#include "foundation/main_settings.h"
#include "foundation/paths.h"
#include "foundation/ui/progress_main_dlg.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kPlacementVersionChooser = 0x20002;
constexpr int kTemplate = 130;
constexpr int kCpuGroup = 1684;
constexpr int kThreadLabel = 1495;
constexpr int kThreadList = 1361;
constexpr int kGpuGroup = 1685;
constexpr int kEnableGpuCheck = 1204;
constexpr int kPrivateMemoryCheck = 1356;
constexpr int kGpuPreprocessCheck = 1357;
constexpr int kDeviceLabel = 1418;
constexpr int kDeviceList = 1417;
constexpr int kProcessorNote = 1689;
constexpr int kLogPane = 1376;
constexpr int kTestButton = 1503;
constexpr int kRestartNote = 1681;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;

// Private to this window: a self-test line (text) and the end of the test (wParam passed).
constexpr unsigned kMsgSelfTestLine = platform::WM_APP + 200;
constexpr unsigned kMsgSelfTestDone = platform::WM_APP + 201;

std::string MainSettingsPath(const CSkyloomDlg* main) {
  if (main && !main->mainSettingsPath.empty()) return main->mainSettingsPath;
  return DataFolderFile("/settings.dat");
}

int ActiveProcessors() {
  return platform::UsableCpuCount();
}

}  // namespace

COpenCLChooserDlg::COpenCLChooserDlg(CSkyloomDlg* main)
    : CBaseDialog(kPlacementVersionChooser, kTemplate, MainWindowOf(main)),
      main_(main),
      frameStackLimit_(kSelfTestFrameStackBytes) {
  AddCommandHandler(kEnableGpuCheck, [this] { OnEnableGpu(); });
  AddCommandHandler(kPrivateMemoryCheck, [this] {
    privateMemory_ = !privateMemory_;
    UpdateControls();
  });
  AddCommandHandler(kGpuPreprocessCheck, [this] {
    preprocessOnCpu_ = !preprocessOnCpu_;
    UpdateControls();
  });
  AddNotifyHandler(kThreadList, CBN_SELCHANGE, [this] { OnThreadSelected(); });
  AddNotifyHandler(kDeviceList, CBN_SELCHANGE, [this] { ShowDeviceNote(); });
  AddCommandHandler(kTestButton, [this] { RunSelfTest(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddMessageHandler(kMsgSelfTestLine, [this](platform::Message& m) -> platform::LRESULT {
    if (m.text) {
      AppendRichEditText(&log_, *m.text);
      log_.ScrollToBottom();
    }
    return 0;
  });
  AddMessageHandler(kMsgSelfTestDone, [this](platform::Message& m) -> platform::LRESULT {
    OnSelfTestDone(m.wParam != 0);
    return 0;
  });
}

COpenCLChooserDlg::~COpenCLChooserDlg() {
  stopTest_ = true;
  JoinSelfTest();
}

void COpenCLChooserDlg::DoDataExchange() {
  BindControl(kLogPane, log_);
}

bool COpenCLChooserDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  for (int id : {kCpuGroup, kGpuGroup}) AddAnchor(id, 0, 0, 100, 0);
  for (int id : {kTestButton, kRestartNote}) AddAnchor(id, 0, 100, 0, 0);
  AddAnchor(kLogPane, 0, 0, 100, 100);
  // A drop-down keeps its height; it only widens.
  AddAnchor(kDeviceList, 0, 0, 100, 0);
  for (int id : {kOkButton, kCancelButton}) AddAnchor(id, 100, 100, 0, 0);

  ReadGpuPrivateMemorySetting(privateMemory_);
  ReadGpuCpuPreprocessSetting(preprocessOnCpu_);
  ReadCpuOnlySetting(cpuOnly_);
  ReadCpuThreadCountSetting(threadCount_);
  FillThreadList(threadCount_);
  if (!cpuOnly_) {
    deviceListFilled_ = 1;
    FillDeviceList();
    const int index = LoadMainSettings(MainSettingsPath(main_)).openClDeviceIndex;
    auto* devices = Item<CComboBox>(kDeviceList);
    if (devices && index >= 0 && index < devices->GetCount()) devices->SetCurSel(index);
  }
  UpdateControls();
  Log("Ready.");
  return true;
}

void COpenCLChooserDlg::AppendLog(std::string_view text) {
  AppendOpenCLTestLog(text);
  AppendRichEditText(&log_, text);
}

void COpenCLChooserDlg::Log(std::string_view text) {
  AppendLog(StampOpenCLLogLine(text, std::time(nullptr)));
  log_.ScrollToBottom();
}

void COpenCLChooserDlg::FillThreadList(int count) {
  auto* list = Item<CComboBox>(kThreadList);
  if (!list) return;
  list->ResetContent();
  const int processors = ActiveProcessors();
  for (int n = 1; n <= processors; ++n) list->AddString(std::to_string(n));
  const int chosen = count < processors ? count : processors;
  list->SetCurSel(chosen <= 0 ? 0 : chosen - 1);
}

void COpenCLChooserDlg::FillDeviceList() {
  auto* list = Item<CComboBox>(kDeviceList);
  if (!list) return;
  list->ResetContent();
  processorDevices_.clear();
  int count = 0;
  if (!CountOpenCLGpuDevices(count)) {
    Log("Unable to determine OpenCL device count");
    PrintOpenCLTroubleshooting([this](std::string_view line) { Log(line); }, false);
    return;
  }
  for (int i = 0; i < count; ++i) {
    OpenCLDeviceInfo info;
    GetOpenCLDeviceInfo(i, info);
    char text[1200];
    std::snprintf(text, sizeof text, "[%i] [%s] [%s] [%s] [%s]", i, info.name.c_str(),
                  info.globalMemory.c_str(), info.vendor.c_str(), info.version.c_str());
    list->AddString(text);
    processorDevices_.push_back(info.processor);
  }
  if (count > 0) list->SetCurSel(0);
  ShowDeviceNote();
}

void COpenCLChooserDlg::ShowDeviceNote() {
  auto* list = Item<CComboBox>(kDeviceList);
  CWnd* note = GetDlgItem(kProcessorNote);
  if (!list || !note) return;
  const int chosen = list->GetCurSel();
  const bool processor = chosen >= 0 && chosen < static_cast<int>(processorDevices_.size()) &&
                         processorDevices_[static_cast<std::size_t>(chosen)];
  note->ShowWindow(!cpuOnly_ && processor ? SW_SHOW : SW_HIDE);
}

void COpenCLChooserDlg::UpdateControls() {
  const bool gpu = cpuOnly_ == 0;
  for (int id : {kPrivateMemoryCheck, kGpuPreprocessCheck, kDeviceLabel, kDeviceList})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(gpu);
  for (int id : {kThreadLabel, kThreadList})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(!gpu);
  FillThreadList(threadCount_);
  CheckDlgButton(kEnableGpuCheck, gpu ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kPrivateMemoryCheck, privateMemory_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kGpuPreprocessCheck, preprocessOnCpu_ ? BST_UNCHECKED : BST_CHECKED);
  ShowDeviceNote();
}

void COpenCLChooserDlg::OnEnableGpu() {
  cpuOnly_ = !cpuOnly_;
  UpdateControls();
  if (!cpuOnly_ && !deviceListFilled_) FillDeviceList();
}

void COpenCLChooserDlg::OnThreadSelected() {
  auto* list = Item<CComboBox>(kThreadList);
  const int index = list ? list->GetCurSel() : -1;
  if (index < 0) return;
  threadCount_ = index + 1;
  WriteCpuThreadCountSetting(threadCount_);
}

void COpenCLChooserDlg::SaveSettings() {
  auto* devices = Item<CComboBox>(kDeviceList);
  const int selected = devices ? devices->GetCurSel() : -1;
  const int index = selected < 0 ? 0 : selected;
  const std::string path = MainSettingsPath(main_);
  if (main_) {
    main_->mainSettings.openClDeviceIndex = index;
    SaveMainSettings(main_->mainSettings, path);
  } else if (!path.empty()) {
    MainSettings settings = LoadMainSettings(path);
    settings.openClDeviceIndex = index;
    SaveMainSettings(settings, path);
  }
  WriteGpuPrivateMemorySetting(privateMemory_);
  WriteGpuCpuPreprocessSetting(preprocessOnCpu_);
  WriteCpuOnlySetting(cpuOnly_);
  auto* window = main_ ? dynamic_cast<CSkyloomWnd*>(main_->GetWindow()) : nullptr;
  if (window && window->StatusWindow()) window->StatusWindow()->ShowComputeDevice();
}

void COpenCLChooserDlg::OnOK() {
  SaveSettings();
  CBaseDialog::OnOK();
}

void COpenCLChooserDlg::RunSelfTest() {
  if (SelfTestRunning()) return;
  SaveSettings();
  JoinSelfTest();
  OpenCLSelfTestOptions options;
  int threads = 1;
  if (main_) {
    options.cpuOnly = main_->UseCpuOnly(threads);
    options.deviceIndex = main_->mainSettings.openClDeviceIndex;
    if (main_->computeNode && main_->nodeDevice >= 0) options.deviceIndex = main_->nodeDevice;
  } else {
    std::uint8_t cpuOnly = 1;
    ReadCpuOnlySetting(cpuOnly);
    options.cpuOnly = cpuOnly != 0;
    options.deviceIndex = LoadMainSettings(MainSettingsPath(nullptr)).openClDeviceIndex;
  }
  std::uint8_t privateMemory = 1;
  ReadGpuPrivateMemorySetting(privateMemory);
  options.privateMemory = privateMemory != 0;
  options.frameStackLimit = frameStackLimit_;
  if (CWnd* button = GetDlgItem(kTestButton)) button->EnableWindow(false);
  stopTest_ = false;
  testDone_ = false;
  const platform::WindowHandle self = GetSafeHwnd();
  testThread_ = std::thread([self, options, this] {
    const SelfTestLog log = [self](std::string_view text) {
      const std::string line = StampOpenCLLogLine(text, std::time(nullptr));
      AppendOpenCLTestLog(line);
      platform::PostMessage(self, platform::MakeTextMessage(kMsgSelfTestLine, line));
    };
    const bool passed = RunOpenCLSelfTest(options, log, &stopTest_);
    platform::PostMessage(self, platform::MakeMessage(kMsgSelfTestDone, passed ? 1 : 0));
  });
}

void COpenCLChooserDlg::OnSelfTestDone(bool passed) {
  JoinSelfTest();
  testDone_ = true;
  lastResult_ = passed;
  if (CWnd* button = GetDlgItem(kTestButton)) button->EnableWindow(true);
}

void COpenCLChooserDlg::JoinSelfTest() {
  if (testThread_.joinable()) testThread_.join();
}

COpenCLChooserDlg* OpenOpenCLChooser(std::unique_ptr<COpenCLChooserDlg>& slot, CSkyloomDlg* main) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace,
                        [main] { return std::make_unique<COpenCLChooserDlg>(main); });
}
