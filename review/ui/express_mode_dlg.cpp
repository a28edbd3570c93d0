#include "review/ui/express_mode_dlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "astrometry/plate_solve_state.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "review/express_clean_up.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/express_mode_loader.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/fast_track_linking.h"
#include "tracker/ui/eval_images_dlg.h"

using namespace platform::ui;
using platform::LRESULT;
using platform::Message;

namespace {

constexpr int kTemplate = 347;
constexpr int kPlacementVersionExpress = 0x20002;
constexpr int kStartButton = 1412, kSaveChanges = 1041;
constexpr int kReloadCode = 14;
constexpr platform::WPARAM kAutoRunStartTracker = 1, kAutoRunFinished = 9;
constexpr unsigned kMsgClearList = 32857;

using S = ExpressModeSettings;
struct Switch {
  int id;
  bool S::*flag;
};
constexpr Switch kSwitches[] = {
    {1209, &S::calibrate},  {1210, &S::debayer},
    {1205, &S::resize},     {1208, &S::plateSolve},
    {1206, &S::align},      {1212, &S::drizzle},
    {1211, &S::evalImages}, {1204, &S::injectTestTargets},
    {1383, &S::shuffle},    {1356, &S::cleanUp},
};

// The "Settings..." buttons of the steps.
constexpr int kCalibrateSettings = 1411, kResizeSettings = 1618, kPlateSolveSettings = 1014,
              kAlignSettings = 1012, kDebayerSettings = 1413, kDrizzleSettings = 1016,
              kEvalImagesSettings = 1015, kTestTargetSettings = 1568, kShuffleSettings = 1582;

}  // namespace

CExpressModeDlg::CExpressModeDlg(CSkyloomDlg& main, CWnd* parent)
    : CMyDialog(kPlacementVersionExpress, kTemplate, parent), main_(main) {
  for (const Switch& s : kSwitches) AddCommandHandler(s.id, [this, s] { OnSwitch(s.flag); });
  for (int id :
       {kCalibrateSettings, kResizeSettings, kPlateSolveSettings, kAlignSettings, kDebayerSettings,
        kDrizzleSettings, kEvalImagesSettings, kTestTargetSettings, kShuffleSettings})
    AddCommandHandler(id, [this, id] { OnOpenSettings(id); });
  AddCommandHandler(kSaveChanges, [this] { CMyDialog::OnCancel(); });
  AddCommandHandler(kStartButton, [this] { OnStart(); });
  main_.expressMode = this;
  main_.EnsurePlateSolveState().expressModeAborted = [this] { return abortRequested_.load(); };
}

CExpressModeDlg::~CExpressModeDlg() {
  platform::WaitUntil([this] { return !stepBusy_.load(); });
  if (stepThread_.joinable()) stepThread_.join();
  if (main_.expressMode == this) main_.expressMode = nullptr;
  if (main_.plateSolveState) main_.plateSolveState->expressModeAborted = nullptr;
}

bool CExpressModeDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadSettings();
  ShowSwitches();
  return true;
}

void CExpressModeDlg::LoadSettings() {
  LoadExpressModeSettings(settings_);
  if (!AutoRunActive()) return;
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  if (!window) return;
  CAutoRunDlg* autoRun = window->AutoRun();
  ApplyExpressModeOverrides(
      settings_, [autoRun](std::string_view key) { return autoRun->GetOverrideValue(key); });
}

void CExpressModeDlg::SaveSettings() {
  SaveExpressModeSettings(settings_);
}

void CExpressModeDlg::ShowSwitches() {
  for (const Switch& s : kSwitches) CheckDlgButton(s.id, settings_.*s.flag ? 1 : 0);
}

void CExpressModeDlg::OnSwitch(bool S::*flag) {
  settings_.*flag = !(settings_.*flag);
  ShowSwitches();
  SaveSettings();
}

void CExpressModeDlg::OnOpenSettings(int buttonId) {
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  if (!window) return;
  switch (buttonId) {
    case kCalibrateSettings:
      return window->OpenCalibrate();
    case kResizeSettings:
      return window->OpenResizeImages(true, true);
    case kPlateSolveSettings:
      return window->OpenPlateSolve();
    case kAlignSettings:
      return window->OpenAlignImages(true);
    case kDebayerSettings:
      return window->OpenDebayer(true);
    case kDrizzleSettings:
      return window->OpenDrizzleImages(true);
    case kEvalImagesSettings:
      window->OpenEvalImages()->SetSettingsOnly(true);
      return;
    case kTestTargetSettings:
      return window->OpenTestTargetSettings(true);
    case kShuffleSettings:
      window->ShowShuffle(true);
      return;
    default:
      return;
  }
}

void CExpressModeDlg::OnStart() {
  if (GetDlgItemText(kStartButton) != "Start") {
    Send("Aborting Express mode... please wait.");
    abortRequested_ = true;
    // With nothing left to report back, the abort takes effect now.
    if (!OperationRunning()) PostMessage(MSG_EXPRESS_STEP, 0);
    return;
  }
  if (stepBusy_) return;
  main_.ResetProcessing();
  if (!main_.imageSet || main_.imageSet->RunEntries().empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please load one or more images to perform Express mode",
                         "Error", platform::MB_OK);
    return;
  }
  SetDlgItemText(kStartButton, "Cancel");
  abortRequested_ = false;
  RunStep(0);
}

bool CExpressModeDlg::OperationRunning() const {
  if (stepBusy_ || main_.runActive.load()) return true;
  if (main_.runThread.Busy() || main_.finishThread.Busy()) return true;
  if (main_.plateSolveState && main_.plateSolveState->busy) return true;
  return main_.imageSet && main_.imageSet->IsAdding();
}

bool CExpressModeDlg::ChainInStep() const {
  const int step = step_.load();
  return step >= 1 && step <= 12;
}

void CExpressModeDlg::RunStep(int step) {
  if (stepBusy_) {
    platform::MessageBox(GetSafeHwnd(), "Express mode already in progress -- please wait", "Error",
                         platform::MB_OK);
    return;
  }
  if (step == 0) startingFolder_ = FirstImageFolder();
  previousFolder_ = FirstImageFolder();
  const int mode = CommandLineMode();
  if (step == 0 && (mode == 101 || mode == 201)) step = 5;
  step_ = step;
  if (step < kExpressFinishStep) {
    StartStepThread();
    return;
  }
  FinishChain();
}

void CExpressModeDlg::StartStepThread() {
  if (stepThread_.joinable()) stepThread_.join();
  stepBusy_ = true;
  postNext_ = false;
  stepSettings_ = settings_;
  stepThread_ = std::thread([this] {
    HandlePlateSolve();
    const bool next = postNext_;
    const platform::WindowHandle self = GetSafeHwnd();
    stepBusy_ = false;
    if (next) platform::PostMessage(self, platform::MakeMessage(MSG_EXPRESS_STEP, 0));
  });
}

void CExpressModeDlg::FinishChain() {
  if (std::optional<std::string> shortfall = TrackerShortfall()) return FailChain(*shortfall);
  startingFolder_.clear();
  previousFolder_.clear();
  Send("Express mode finished");
  stepBusy_ = false;
  SetDlgItemText(kStartButton, "Start");
  abortRequested_ = false;
  const bool autoRun = AutoRunActive();
  bool loadStarted = false;
  const std::string folder = FirstImageFolder();
  if (main_.imageSet && !main_.imageSet->RunEntries().empty()) {
    Send("Output located in '" + folder + "'");
    if (!autoRun) {
      ResetAndClear();
      loadStarted = StartExpressOnNewFolder(main_.GetSafeHwnd(), kExpressStepFromExpressWindow,
                                            folder, &main_, main_.expressModeEntry);
    }
  }
  ShowWindow(SW_HIDE);
  if (loadStarted) return;
  const int mode = CommandLineMode();
  if (autoRun && (mode == 1 || mode == 101)) {
    CSkyloomWnd* window = SkyloomWndOf(&main_);
    const bool tracker = window && window->AutoRun()->Settings().runTracker;
    if (tracker) Send("Starting tracker...");
    PostToAutoRun(tracker ? kAutoRunStartTracker : kAutoRunFinished);
    return;
  }
  ResetAndClear();
  if (mode == 201)
    if (CSkyloomWnd* window = SkyloomWndOf(&main_)) window->EndCommandLineJob(0);
}

std::optional<std::string> CExpressModeDlg::TrackerShortfall() const {
  const int mode = CommandLineMode();
  if (!AutoRunActive() || (mode != 1 && mode != 101)) return std::nullopt;
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  if (!window || !window->AutoRun()->Settings().runTracker) return std::nullopt;
  std::vector<double> times;
  if (main_.imageSet)
    for (const RunImageEntry& e : main_.imageSet->RunEntries()) times.push_back(e.obsTime);
  const std::size_t images = times.size();
  std::sort(times.begin(), times.end());
  const auto distinct = static_cast<std::size_t>(
      std::distance(times.begin(), std::unique(times.begin(), times.end())));
  if (distinct >= static_cast<std::size_t>(kFewestTrackedFrames)) return std::nullopt;
  return PrintfText(
      "Express mode stopped: the chain left %zu image(s) taken at %zu time(s); the tracker needs "
      "images taken at %i or more times",
      images, distinct, kFewestTrackedFrames);
}

LRESULT CExpressModeDlg::WindowProc(Message& m) {
  switch (m.id) {
    case MSG_EXPRESS_STEP:
      OnStepMessage(m);
      return 0;
    case MSG_FILES_ADDED:
      if (m.wParam == kReloadCode) OnImagesLoaded();
      return 0;
    default:
      if (std::optional<LRESULT> result = OnChainMessage(m)) return *result;
      return CMyDialog::WindowProc(m);
  }
}

void CExpressModeDlg::OnStepMessage(Message& m) {
  if (abortRequested_) return Abort();
  if (StopsAfterPlateSolve()) return;
  switch (m.wParam) {
    case 0:
      return RunStep(step_ + 1);
    case 1: {
      const std::string folder = m.text.value_or(std::string());
      if (!ExpressMode(GetSafeHwnd(), kReloadCode, folder, &main_, true, false))
        FailChain("Failed to load from output directory");
      return;
    }
    case 2:
      return RunStep(kExpressFinishStep);
    case 3:
      return FailOperation();
    default:
      return;
  }
}

void CExpressModeDlg::OnImagesLoaded() {
  if (!ChainInStep()) return;
  if (logImageCount_) {
    const std::size_t n = main_.imageSet ? main_.imageSet->RunEntries().size() : 0;
    Send("LoadImages: " + std::to_string(n) + " images identified [OK]");
  }
  if (settings_.cleanUp && !previousFolder_.empty()) CleanUpPreviousFolder();
  RunStep(step_ + 1);
}

void CExpressModeDlg::CleanUpPreviousFolder() {
  const int mode = CommandLineMode();
  const bool subsetInstance = mode == 101 || mode == 201;
  const char* folder = previousFolder_.c_str();
  if (auto why = ExpressCleanUpRefusal(previousFolder_, startingFolder_, subsetInstance))
    return Send(PrintfText("Clean-up: Kept '%s': %s", folder, why->c_str()));
  std::vector<std::string> current;
  if (main_.imageSet)
    for (const RunImageEntry& e : main_.imageSet->RunEntries())
      current.push_back(GetDirectoryPart(e.path));
  std::error_code error;
  if (DeleteFolderContents(previousFolder_, true, current) &&
      !std::filesystem::exists(std::filesystem::symlink_status(previousFolder_, error)))
    Send(PrintfText("Clean-up: Removed '%s'", folder));
  else
    Send(PrintfText("Clean-up: '%s' not removed", folder));
}

void CExpressModeDlg::Abort() {
  Send("Express mode aborted");
  ReturnToIdle();
  ResetAndClear();
}

void CExpressModeDlg::ReturnToIdle() {
  startingFolder_.clear();
  previousFolder_.clear();
  plateSolveStarted_ = false;
  step_ = -1;
  SetDlgItemText(kStartButton, "Start");
  abortRequested_ = false;
}

void CExpressModeDlg::Send(std::string_view text, int level) const {
  platform::SendMessage(main_.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::string(text), 0, level));
}

void CExpressModeDlg::PostToAutoRun(platform::WPARAM stage) const {
  if (postToAutoRun)
    postToAutoRun(stage, 0);
  else if (MainWindowPort* port = main_.GetWindow())
    port->PostToAutoRun(stage, 0);
}

void CExpressModeDlg::ResetAndClear() const {
  platform::SendMessage(main_.GetSafeHwnd(), platform::MakeMessage(MSG_RESET_RUN));
  platform::SendMessage(main_.GetSafeHwnd(), platform::MakeMessage(kMsgClearList));
}

std::string CExpressModeDlg::FirstImageFolder() const {
  if (!main_.imageSet) return {};
  const std::vector<RunImageEntry> entries = main_.imageSet->RunEntries();
  return entries.empty() ? std::string() : GetDirectoryPart(entries.front().path);
}

bool CExpressModeDlg::AutoRunActive() const {
  return main_.autoRunActive;
}

int CExpressModeDlg::CommandLineMode() const {
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  if (!window || !main_.autoRunActive) return -1;
  return window->AutoRun()->State().commandLineMode;
}
