// The main window's part of batch mode and the monitor queue: their windows and settings
// windows, each started on the program of this window, which hands its runs the plate-solve
// password given this session.
#include "astrometry/plate_solve_password_handoff.h"
#include "astrometry/plate_solve_state.h"
#include "review/ui/batch_mode_dlg.h"
#include "review/ui/monitor_queue_dlg.h"
#include "review/ui/settings_batch_mode_dlg.h"
#include "review/ui/settings_monitor_queue_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kBatchModeCommand = 33142, kMonitorQueueCommand = 33910;

template <class Window>
Window* Live(const OwnedPtr<Window>& window) {
  return window && window->IsWindow() ? window.get() : nullptr;
}

// Asked at each start: the password may be given or forgotten meanwhile.
review::RunInputSource RunInputOf(const CSkyloomDlg& main) {
  return [&main] {
    review::RunInput input;
    const std::optional<SessionPassword> none;
    const std::optional<PasswordHandoff> handoff =
        HandOffSessionPassword(main.plateSolveState ? main.plateSolveState->servicePassword : none);
    if (handoff) {
      input.environment.push_back(handoff->environmentEntry);
      input.standardInput = handoff->standardInput;
    }
    return input;
  };
}

}  // namespace

void CSkyloomWnd::RegisterBatchModeCommands() {
  AddCommandHandler(kBatchModeCommand, [this] { OpenBatchMode(); });
  AddCommandHandler(kMonitorQueueCommand, [this] { OpenMonitorQueue(); });
}

CBatchModeDlg* CSkyloomWnd::OpenBatchMode() {
  if (CBatchModeDlg* open = Live(batchMode_); open && open->RunsActive()) {
    open->ShowWindow(SW_SHOW);
    return open;
  }
  batchMode_.reset();
  batchMode_ = std::make_unique<CBatchModeDlg>(this, MakeDatasetLauncher());
  batchMode_->openSettings = [this] { OpenBatchModeSettings(); };
  batchMode_->showLogText = [this](std::string_view text) { ShowLogText(text); };
  if (!batchMode_->Create()) return nullptr;
  batchMode_->ShowWindow(SW_SHOW);
  return batchMode_.get();
}

std::unique_ptr<review::DatasetLauncher> CSkyloomWnd::MakeDatasetLauncher() {
  return std::make_unique<review::ProgramLauncher>(
      datasetProgram_.empty() ? review::ThisProgram() : std::filesystem::path(datasetProgram_),
      RunInputOf(main_));
}

CSettingsBatchModeDlg* CSkyloomWnd::OpenBatchModeSettings() {
  batchModeSettings_.reset();
  batchModeSettings_ = std::make_unique<CSettingsBatchModeDlg>(this);
  batchModeSettings_->openAutoRunSettings = [this] { OpenAutoRun(); };
  if (!batchModeSettings_->Create()) return nullptr;
  batchModeSettings_->ShowWindow(SW_SHOW);
  return batchModeSettings_.get();
}

CMonitorQueueDlg* CSkyloomWnd::OpenMonitorQueue() {
  // Its destruction would end the night it is running.
  if (CMonitorQueueDlg* open = Live(monitorQueue_); open && open->Queue().RunsActive()) {
    open->ShowWindow(SW_SHOW);
    return open;
  }
  monitorQueue_.reset();
  monitorQueue_ = std::make_unique<CMonitorQueueDlg>(this, MakeDatasetLauncher());
  monitorQueue_->openSettings = [this] { OpenMonitorQueueSettings(true); };
  monitorQueue_->autoRunSettingsLoad = [this] { return main_.autoRunConfig.LoadSettings(); };
  if (!monitorQueue_->Create()) return nullptr;
  monitorQueue_->ShowWindow(SW_SHOW);
  return monitorQueue_.get();
}

CSettingsMonitorQueueDlg* CSkyloomWnd::OpenMonitorQueueSettings(bool show) {
  monitorQueueSettings_.reset();
  if (!show) return nullptr;
  monitorQueueSettings_ = std::make_unique<CSettingsMonitorQueueDlg>(this);
  monitorQueueSettings_->monitorRecord = [this]() -> review::MonitorQueueSettings* {
    CMonitorQueueDlg* monitor = Live(monitorQueue_);
    return monitor ? &monitor->Settings() : nullptr;
  };
  if (!monitorQueueSettings_->Create()) return nullptr;
  monitorQueueSettings_->ShowWindow(SW_SHOW);
  return monitorQueueSettings_.get();
}

CBatchModeDlg* CSkyloomWnd::BatchMode() const {
  return Live(batchMode_);
}

CSettingsBatchModeDlg* CSkyloomWnd::BatchModeSettings() const {
  return Live(batchModeSettings_);
}

CMonitorQueueDlg* CSkyloomWnd::MonitorQueue() const {
  return Live(monitorQueue_);
}

CSettingsMonitorQueueDlg* CSkyloomWnd::MonitorQueueSettings() const {
  return Live(monitorQueueSettings_);
}
