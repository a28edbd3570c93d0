// The main window's part of batch mode and the monitor queue: their windows and settings
// windows, each started on the program of this window.
#include "review/ui/batch_mode_dlg.h"
#include "review/ui/monitor_queue_dlg.h"
#include "review/ui/settings_batch_mode_dlg.h"
#include "review/ui/settings_monitor_queue_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kBatchModeCommand = 33142, kMonitorQueueCommand = 33910;

template <class Window>
Window* Live(const std::unique_ptr<Window>& window) {
  return window && window->IsWindow() ? window.get() : nullptr;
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
  auto launcher = datasetProgram_.empty()
                      ? std::make_unique<review::ProgramLauncher>()
                      : std::make_unique<review::ProgramLauncher>(datasetProgram_);
  batchMode_ = std::make_unique<CBatchModeDlg>(this, std::move(launcher));
  batchMode_->openSettings = [this] { OpenBatchModeSettings(); };
  if (!batchMode_->Create()) return nullptr;
  batchMode_->ShowWindow(SW_SHOW);
  return batchMode_.get();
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
  monitorQueue_.reset();
  auto launcher = datasetProgram_.empty()
                      ? std::make_unique<review::ProgramLauncher>()
                      : std::make_unique<review::ProgramLauncher>(datasetProgram_);
  monitorQueue_ = std::make_unique<CMonitorQueueDlg>(this, std::move(launcher));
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
