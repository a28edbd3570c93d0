#include "review/ui/monitor_queue_dlg.h"

#include <ctime>
#include <string>

#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "review/unattended_run_settings.h"
#include "tracker/auto_run_settings.h"

using namespace platform::ui;
using review::MonitorQueueEntry;

namespace {

constexpr int kFolderEdit = 1132, kBrowse = 1133, kList = 1544;
constexpr int kExit = 32771, kStart = 33912, kStop = 33913, kConfigure = 33915, kRemove = 33916;
constexpr std::size_t kPathMax = 4094;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"No", 40}, {"Path", 80}, {"State", 300}, {"NumImg", 110}};

std::int64_t SystemSeconds() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

bool LoadAutoRunSettingsFile() {
  AutoRunSettings settings;
  return LoadAutoRunSettings(settings);
}

}  // namespace

CMonitorQueueDlg::CMonitorQueueDlg(CWnd* parent, std::unique_ptr<review::DatasetLauncher> launcher,
                                   review::MonitorQueue::Clock clock)
    : CResizingDialog(kPlacementVersion, kTemplate, parent),
      launcher_(launcher ? std::move(launcher) : std::make_unique<review::ProgramLauncher>()),
      queue_(*launcher_, clock ? std::move(clock) : SystemSeconds) {
  AddCommandHandler(kStart, [this] { OnStart(); });
  AddCommandHandler(kStop, [this] { OnStop(); });
  AddCommandHandler(kExit, [this] { OnExit(); });
  AddCommandHandler(kRemove, [this] { OnRemove(); });
  AddCommandHandler(kBrowse, [this] { OnBrowse(); });
  AddCommandHandler(kConfigure, [this] {
    if (openSettings) openSettings();
  });
}

CMonitorQueueDlg::~CMonitorQueueDlg() = default;

void CMonitorQueueDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CMonitorQueueDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  review::LoadMonitorQueueSettings(settings_);
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.SetOwnerWindow(this);
  SetDlgItemText(kFolderEdit, settings_.watchedFolder);
  AddControl(kList, kStretch, kStretch, true);
  UpdateMonitorControls();
  return true;
}

void CMonitorQueueDlg::OnTimer(int id) {
  if (id == kTimerMonitor) {
    OnMonitorTick();
    return;
  }
  CResizingDialog::OnTimer(id);
}

void CMonitorQueueDlg::OnDestroy() {
  KillTimer(kTimerMonitor);
  monitoring_ = false;
  queue_.StopRuns();
  CResizingDialog::OnDestroy();
}

void CMonitorQueueDlg::EndModeless() {
  ShowWindow(SW_HIDE);
}

void CMonitorQueueDlg::OnOK() {
  if (!GetDlgItem(kFolderEdit)->HasFocus()) return;
  settings_.watchedFolder = GetDlgItemText(kFolderEdit).substr(0, kPathMax);
  review::SaveMonitorQueueSettings(settings_);
}

void CMonitorQueueDlg::OnStart() {
  settings_.watchedFolder = GetDlgItemText(kFolderEdit).substr(0, kPathMax);
  if (settings_.watchedFolder.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a path", "Error", platform::MB_OK);
    return;
  }
  review::SaveMonitorQueueSettings(settings_);
  const bool autoRunReadable =
      autoRunSettingsLoad ? autoRunSettingsLoad() : LoadAutoRunSettingsFile();
  if (!autoRunReadable) {
    platform::MessageBox(GetSafeHwnd(), "Please specify Auto Run settings.\r\nSettings->Auto Run",
                         "Error", platform::MB_OK);
    return;
  }
  SetTimer(kTimerMonitor, settings_.timerPeriod);
  monitoring_ = true;
  queue_.SetRunTimeLimit(review::LoadUnattendedRunSettings().runTimeLimitSeconds);
  queue_.Start();
  UpdateMonitorControls();
}

void CMonitorQueueDlg::OnStop() {
  KillTimer(kTimerMonitor);
  monitoring_ = false;
  UpdateMonitorControls();
}

void CMonitorQueueDlg::OnExit() {
  OnStop();
  DestroyWindow();
}

void CMonitorQueueDlg::OnBrowse() {
  BrowseForFolder(GetDlgItem(kFolderEdit), nullptr);
}

void CMonitorQueueDlg::UpdateMonitorControls() {
  if (CMenu* menu = GetMenu()) {
    menu->CheckMenuItem(kStart, monitoring_);
    menu->CheckMenuItem(kStop, !monitoring_);
  }
  GetDlgItem(kFolderEdit)->EnableWindow(!monitoring_);
  GetDlgItem(kBrowse)->EnableWindow(!monitoring_);
}

void CMonitorQueueDlg::OnMonitorTick() {
  const review::MonitorTickResult result = queue_.Tick(settings_);
  if (result.rebuildList)
    RebuildList();
  else
    ShowEntries();
  if (!result.launchError) return;
  OnStop();
  ShowEntries();
  platform::MessageBox(GetSafeHwnd(), *result.launchError, "Error", platform::MB_OK);
}

void CMonitorQueueDlg::OnRemove() {
  const std::vector<int> rows = list_.SelectedRows();
  queue_.Remove(rows);
  RebuildList();
}

void CMonitorQueueDlg::RebuildList() {
  list_.DeleteAllItems();
  ShowEntries();
}

// Rows the queue added are appended; the cells of every row show its entry.
void CMonitorQueueDlg::ShowEntries() {
  for (const MonitorQueueEntry& e : queue_.Entries()) {
    if (!review::HasRow(e) || e.row < 0) continue;
    while (list_.GetItemCount() <= e.row)
      list_.InsertItem(list_.GetItemCount(), std::to_string(list_.GetItemCount() + 1));
    list_.SetItemText(e.row, 1, e.folder);
    list_.SetItemText(e.row, 2, e.stateText);
    list_.SetItemText(e.row, 3, review::ImageCountText(e));
  }
}
